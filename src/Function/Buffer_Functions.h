// The buffer builtins ("Buffers.." family): scripts reach the binary buffers of the buffer table
// by id. Every argument is checked (count, kinds, buffer ids) and every problem is a non-fatal
// run-time error after which the builtin answers its default result.
#pragma once

#include <cstdint>

#include "Value/Code_Value.h"

class CGameInstance;
class IBuffer;

// Registers the 25 buffer builtins, once, while the builtin table is built.
void Buffer_RegisterFunctions();

// One call of a buffer builtin. The result starts as the builtin's default result.
class CBufferCall {
public:
    // `prefix` heads the argument messages of the builtins that name themselves ("" for none).
    CBufferCall(ScriptValue* result, int32_t argc, ScriptValue* args, double defaultResult, const char* prefix = "");
    CBufferCall(const CBufferCall&) = delete;
    CBufferCall& operator=(const CBufferCall&) = delete;

    // The argument count must be `count`, and every argument a real except those whose bit is set
    // in `texts` (strings) or in `free` (checked by the builtin itself). False after the report.
    bool Check(int32_t count, uint32_t texts = 0, uint32_t free = 0);
    // Argument i truncated toward zero (a checked real).
    int32_t Int(int32_t i) const;
    // The text of string argument i; nullptr for a string without text.
    const char* Text(int32_t i) const { return m_args[i].text; }
    const ScriptValue* Value(int32_t i) const { return &m_args[i]; }
    // The buffer named by argument i; nullptr after "Illegal Buffer Index".
    IBuffer* Buffer(int32_t i);

    // Reports a non-fatal run-time error; when `prefixed`, headed by the prefix, or by the
    // builtin's name and ": " when the prefix is empty.
    void Report(const char* message, bool prefixed = false) const;
    void SetReal(double x);
    ScriptValue* Result() { return m_result; }

private:
    ScriptValue* m_result;
    int32_t m_argc;
    ScriptValue* m_args;
    const char* m_prefix;
};

// Bits of CBufferCall::Check's masks.
constexpr uint32_t BufferArg(int32_t i)
{
    return 1u << i;
}

// The handlers (the builtin handler signature).
void F_BufferCreate(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args);
void F_BufferDelete(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args);
void F_BufferWrite(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args);
void F_BufferRead(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args);
void F_BufferPoke(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args);
void F_BufferPeek(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args);
void F_BufferSeek(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args);
void F_BufferSave(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args);
void F_BufferSaveExt(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args);
void F_BufferLoad(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args);
void F_BufferLoadExt(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args);
void F_BufferCopy(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args);
void F_BufferFill(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args);
void F_BufferGetSize(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args);
void F_BufferTell(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args);
void F_BufferResize(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args);
void F_BufferMd5(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args);
void F_BufferSha1(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args);
void F_BufferBase64Encode(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc,
                          ScriptValue* args);
void F_BufferBase64Decode(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc,
                          ScriptValue* args);
void F_BufferBase64DecodeExt(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc,
                             ScriptValue* args);
void F_BufferSizeof(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args);
void F_BufferGetAddress(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc,
                        ScriptValue* args);
void F_BufferGetSurface(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc,
                        ScriptValue* args);
void F_BufferSetSurface(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc,
                        ScriptValue* args);
