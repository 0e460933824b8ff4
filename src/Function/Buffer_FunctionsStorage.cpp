// The buffer builtins that make and delete buffers, move them to and from files and texts, and
// digest them.
#include <string>

#include "Buffer/Buffer_Interface.h"
#include "Buffer/Buffer_Standard.h"
#include "Buffer/Buffer_Table.h"
#include "Function/Buffer_Functions.h"

namespace {

// A default buffer (grow, alignment 1, empty) filled by `fill`: entered in the table on success,
// else destroyed with the failure's message (headed by the builtin's name when `named`). Answers
// the id or -1.
template <typename Fill>
int32_t NewFilledBuffer(const CBufferCall& call, Fill fill, const char* failure = "Cannot load buffer file",
                        bool named = false)
{
    auto* buffer = new Buffer_Standard();
    if (!fill(buffer)) {
        delete buffer;
        call.Report(failure, named);
        return -1;
    }
    return Buffer_Add(buffer);
}

// The shared form of buffer_md5, buffer_sha1 and buffer_base64_encode (buffer, offset, size).
template <void (IBuffer::*Digest)(ScriptValue*, int32_t, int32_t)>
void F_BufferText(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CBufferCall call(result, argc, args, -1);
    if (!call.Check(3))
        return;
    if (IBuffer* buffer = call.Buffer(0))
        (buffer->*Digest)(call.Result(), call.Int(1), call.Int(2));
}

void NotYetImplemented(ScriptValue* result, int32_t argc, ScriptValue* args, const char* message)
{
    CBufferCall call(result, argc, args, -1);
    if (call.Check(5))
        call.Report(message);
}

}  // namespace

// buffer_create(size, kind, alignment): kind 3 a fast buffer, any other a standard buffer of that
// kind; size 1 to kBufferMaxSize, alignment 1 to 1024.
void F_BufferCreate(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CBufferCall call(result, argc, args, -1, "buffer_create: ");
    if (!call.Check(3))
        return;
    const int32_t size = call.Int(0);
    const int32_t alignment = call.Int(2);
    if (size < 1 || size > kBufferMaxSize)
        call.Report("Illegal size", true);
    else if (alignment < 1 || alignment > 1024)
        call.Report("Illegal alignment size", true);
    else
        call.SetReal(Buffer_Create(size, call.Int(1), alignment));
}

// buffer_delete(buffer): an id out of range or empty is ignored without a message.
void F_BufferDelete(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CBufferCall call(result, argc, args, 0);
    if (call.Check(1))
        Buffer_Delete(call.Int(0));
}

void F_BufferSave(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CBufferCall call(result, argc, args, 0);
    if (!call.Check(2, BufferArg(1)))
        return;
    if (IBuffer* buffer = call.Buffer(0))
        buffer->Save(call.Text(1), 0, buffer->size);
}

void F_BufferSaveExt(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CBufferCall call(result, argc, args, 0);
    if (!call.Check(4, BufferArg(1)))
        return;
    if (IBuffer* buffer = call.Buffer(0))
        buffer->Save(call.Text(1), call.Int(2), call.Int(3));
}

// buffer_load(name): a new grow buffer holding the whole file.
void F_BufferLoad(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CBufferCall call(result, argc, args, -1);
    if (!call.Check(1, BufferArg(0)))
        return;
    const char* name = call.Text(0);
    call.SetReal(NewFilledBuffer(call, [&](IBuffer* buffer) { return buffer->Load(name, 0, -1, 0); }));
}

// buffer_load_ext(buffer, name, offset): the whole file into the buffer from the offset on.
void F_BufferLoadExt(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CBufferCall call(result, argc, args, 0);
    if (!call.Check(3, BufferArg(1)))
        return;
    if (IBuffer* buffer = call.Buffer(0))
        buffer->Load(call.Text(1), 0, -1, call.Int(2));
}

void F_BufferMd5(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args)
{
    F_BufferText<&IBuffer::MD5>(result, self, other, argc, args);
}

void F_BufferSha1(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args)
{
    F_BufferText<&IBuffer::SHA1>(result, self, other, argc, args);
}

void F_BufferBase64Encode(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CBufferCall call(result, argc, args, -1);
    if (!call.Check(3))
        return;
    IBuffer* buffer = call.Buffer(0);
    if (buffer != nullptr && !buffer->Base64Encode(call.Result(), call.Int(1), call.Int(2))) {
        const std::string limit = std::to_string(VALUE_TEXT_LIMIT);
        call.Report(("the resulting string would be longer than " + limit + " bytes").c_str(), true);
    }
}

// buffer_base64_decode(text): a new grow buffer holding the decoded bytes; an empty text (with or
// without a text block) is refused.
void F_BufferBase64Decode(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CBufferCall call(result, argc, args, -1);
    if (!call.Check(1, BufferArg(0)))
        return;
    const char* text = call.Text(0);
    const bool empty = text == nullptr || *text == '\0';
    call.SetReal(NewFilledBuffer(
        call, [&](IBuffer* buffer) { return !empty && buffer->Base64Decode(text, 0, -1); },
        empty ? "Cannot decode an empty base64 text" : "the decoded bytes would not fit in a buffer", true));
}

void F_BufferBase64DecodeExt(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CBufferCall call(result, argc, args, 0);
    if (!call.Check(3, BufferArg(1)))
        return;
    if (IBuffer* buffer = call.Buffer(0))
        buffer->Base64Decode(call.Text(1), call.Int(2), -1);
}

void F_BufferGetSurface(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    NotYetImplemented(result, argc, args, "Error in buffer_get_surface(): Not yet implemented.");
}

void F_BufferSetSurface(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    NotYetImplemented(result, argc, args, "Error in buffer_set_surface(): Not yet implemented.");
}
