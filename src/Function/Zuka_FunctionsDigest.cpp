// The MD5 and SHA-1 builtins of texts (UTF-8 or UTF-16LE) and files (save folder, then game
// folder). A wrong count, a non-string or a missing file gives "".
#include "Function/Zuka_FunctionsService.h"

#include "Support/Support_Digest.h"

namespace {

using DigestOf = std::string (*)(DigestKind kind, const char* text);

void AnswerDigest(ScriptValue* result, int32_t argc, const ScriptValue* args, DigestKind kind, DigestOf digest)
{
    Function_SetText(result, "");
    if (argc != 1 || args[0].Kind() != VALUE_STRING)
        return;
    Function_SetText(result, digest(kind, Function_TextOf(&args[0])));
}

}  // namespace

FUNCTION_BUILTIN(F_Md5StringUtf8)
{
    AnswerDigest(result, argc, args, DigestKind::MD5, Digest_Utf8Hex);
}

FUNCTION_BUILTIN(F_Md5StringUnicode)
{
    AnswerDigest(result, argc, args, DigestKind::MD5, Digest_UnicodeHex);
}

FUNCTION_BUILTIN(F_Md5File)
{
    AnswerDigest(result, argc, args, DigestKind::MD5, Digest_FileHex);
}

FUNCTION_BUILTIN(F_Sha1StringUtf8)
{
    AnswerDigest(result, argc, args, DigestKind::SHA1, Digest_Utf8Hex);
}

FUNCTION_BUILTIN(F_Sha1StringUnicode)
{
    AnswerDigest(result, argc, args, DigestKind::SHA1, Digest_UnicodeHex);
}

FUNCTION_BUILTIN(F_Sha1File)
{
    AnswerDigest(result, argc, args, DigestKind::SHA1, Digest_FileHex);
}
