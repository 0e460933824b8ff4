// The file-name builtins: texts taken apart and put together, the disk never asked. "\" and "/"
// both separate folders.
#include "Function/Function_FileSystemBuiltins.h"

#include <memory>
#include <string>
#include <string_view>

#include "Platform/MemoryManager.h"
#include "Support/Support_Files.h"

namespace {

using PathPart = char* (*)(const char* path);

// The result is the text a Support_Files helper makes of the path argument.
void SetPathPart(ScriptValue* result, int32_t argc, const ScriptValue* args, PathPart part, bool dropSeparator = false)
{
    // Without a usable text at index 0 the function stops here, and `result` stays as the caller
    // handed it over.
    const char* path = File_TextArg(argc, 1, args, 0);
    if (path == nullptr)
        return;
    // The helper's buffer belongs to this function: MemFree releases it on return, once
    // Function_SetText is done with it.
    std::unique_ptr<char, MemFree> text(part(path));
    // Only F_FilenameDir asks for this, which is all that sets it apart from F_FilenamePath. The
    // buffer is edited in place.
    if (dropSeparator)
        Support_ExcludeTrailingBackslash(text.get());
    Function_SetText(result, text.get());
}

// Where the extension of the last part of `path` starts (its dot), or npos when it has none.
size_t ExtensionDot(std::string_view path)
{
    const size_t separator = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    // A dot before the last separator belongs to a folder name: in "a.b/c" the dot is at 1 and the
    // separator at 3, so the answer is npos. In ".ini" the dot at 0 counts, making the whole name
    // an extension.
    return dot != std::string_view::npos && (separator == std::string_view::npos || dot > separator)
               ? dot
               : std::string_view::npos;
}

}  // namespace

std::string File_ChangeExtension(std::string_view path, std::string_view extension)
{
    const size_t dot = ExtensionDot(path);
    // With npos as the length substr keeps the whole path; otherwise the cut falls just before the
    // dot, so "a.txt" leaves "a".
    std::string out(path.substr(0, dot));
    // A path without a dot gets one unless the extension brings its own: "a" becomes "a.txt" with
    // either "txt" or ".txt".
    if (dot == std::string_view::npos && !extension.empty() && extension[0] != '.')
        out += '.';
    out += extension;
    return out;
}

void F_FilenameName(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    SetPathPart(result, argc, args, Support_ExtractFileName);
}

void F_FilenamePath(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    SetPathPart(result, argc, args, Support_ExtractFileDir);
}

void F_FilenameDir(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    SetPathPart(result, argc, args, Support_ExtractFileDir, true);
}

void F_FilenameDrive(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    SetPathPart(result, argc, args, Support_ExtractFileDrive);
}

void F_FilenameExt(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    SetPathPart(result, argc, args, Support_ExtractFileExt);
}

void F_FilenameChangeExt(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 2))
        return;
    const char* path = Function_TextOf(&args[0]);
    const char* extension = Function_TextOf(&args[1]);
    Function_SetText(result, path != nullptr && extension != nullptr ? File_ChangeExtension(path, extension) : "");
}
