/*
 * Gives the buffer script functions common argument checks, error messages and results, and
 * registers those functions by name. A CBufferCall writes a default result as soon as it is made,
 * so a call that stops early still answers something. Check has to come before Int and Buffer,
 * which read arguments without testing their number or kind. Failures go through Report, which
 * shows a message and leaves the result alone, so the caller has to stop by itself.
 */
#include "Function/Buffer_Functions.h"

#include <string>

#include "Buffer/Buffer_Table.h"
#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Code/Code_Operator.h"

CBufferCall::CBufferCall(ScriptValue* result, int32_t argc, ScriptValue* args, double defaultResult, const char* prefix)
    : m_result(result), m_argc(argc), m_args(args), m_prefix(prefix)
{
    SetReal(defaultResult);
}

// Each argument must be a number unless its bit is set in texts, which asks for a string, or in
// free, which accepts any kind and wins over texts. With texts = BufferArg(1) and free = 0,
// argument 1 must be a string and the others numbers.
bool CBufferCall::Check(int32_t count, uint32_t texts, uint32_t free)
{
    // The count comes first because the loop below reads m_args up to count.
    if (m_argc != count) {
        Report("Illegal argument count", true);
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        if ((free & BufferArg(i)) != 0)
            continue;
        const uint32_t wanted = (texts & BufferArg(i)) != 0 ? VALUE_STRING : VALUE_REAL;
        if (m_args[i].kind != wanted) {
            Report("Illegal argument type", true);
            return false;
        }
    }
    return true;
}

int32_t CBufferCall::Int(int32_t i) const
{
    return Code_TruncateToInt32(m_args[i].real);
}

IBuffer* CBufferCall::Buffer(int32_t i)
{
    // The number is truncated to an integer, so 2.7 looks up buffer 2. A null answer has already
    // been reported, so the caller should return without a second message.
    IBuffer* buffer = Buffer_Get(Int(i));
    if (buffer == nullptr)
        Report("Illegal Buffer Index", true);
    return buffer;
}

void CBufferCall::Report(const char* message, bool prefixed) const
{
    // Builtins without a prefix of their own are named by the builtin being called.
    std::string prefix = prefixed ? m_prefix : "";
    // With an empty prefix, a wrong type in buffer_seek reads "buffer_seek: Illegal argument
    // type". A prefix given to the constructor takes precedence, and an unprefixed message is
    // shown as it is.
    if (prefixed && prefix.empty() && g_CurrentBuiltin != nullptr)
        prefix = std::string(g_CurrentBuiltin->name) + ": ";
    const std::string text = prefix + message;
    Error_ShowAction(text.c_str(), false);
}

void CBufferCall::SetReal(double x)
{
    // The old value is released before it is overwritten, so the result must already hold a valid
    // value when the constructor first calls this.
    ScriptValue::Free(m_result);
    *m_result = ScriptValue::Real(x);
}

void Buffer_RegisterFunctions()
{
    static constexpr struct {
        const char* name;
        BuiltinHandler handler;
        int32_t argCount;
    } kRows[] = {
        {"buffer_create", F_BufferCreate, 3},
        {"buffer_delete", F_BufferDelete, 1},
        {"buffer_write", F_BufferWrite, 3},
        {"buffer_read", F_BufferRead, 2},
        {"buffer_poke", F_BufferPoke, 4},
        {"buffer_peek", F_BufferPeek, 3},
        {"buffer_seek", F_BufferSeek, 3},
        {"buffer_save", F_BufferSave, 2},
        {"buffer_save_ext", F_BufferSaveExt, 4},
        {"buffer_load", F_BufferLoad, 1},
        {"buffer_load_ext", F_BufferLoadExt, 3},
        {"buffer_copy", F_BufferCopy, 5},
        {"buffer_fill", F_BufferFill, 5},
        {"buffer_get_size", F_BufferGetSize, 1},
        {"buffer_tell", F_BufferTell, 1},
        {"buffer_resize", F_BufferResize, 2},
        {"buffer_md5", F_BufferMd5, 3},
        {"buffer_sha1", F_BufferSha1, 3},
        {"buffer_base64_encode", F_BufferBase64Encode, 3},
        {"buffer_base64_decode", F_BufferBase64Decode, 1},
        {"buffer_base64_decode_ext", F_BufferBase64DecodeExt, 3},
        {"buffer_sizeof", F_BufferSizeof, 1},
        {"buffer_get_address", F_BufferGetAddress, 1},
        {"buffer_get_surface", F_BufferGetSurface, 5},
        {"buffer_set_surface", F_BufferSetSurface, 5},
    };
    // The names are string literals, so the pointers passed on stay valid after this function
    // returns.
    for (const auto& row : kRows)
        Code_Function_Add(row.name, row.handler, row.argCount);
}
