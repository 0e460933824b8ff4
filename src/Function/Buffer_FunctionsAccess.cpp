// The buffer builtins that read, write and move bytes inside buffers.
#include "Buffer/Buffer_Interface.h"
#include "Buffer/Buffer_Table.h"
#include "Function/Buffer_Functions.h"

// buffer_write(buffer, type, value): the Write code; the value is a string for texts (type 11)
// and a real for every other type.
void F_BufferWrite(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CBufferCall call(result, argc, args, -1);
    if (!call.Check(3, 0, BufferArg(2)))
        return;
    const uint32_t wanted = call.Int(1) == BUFFER_TEXT ? VALUE_STRING : VALUE_REAL;
    if (call.Value(2)->kind != wanted) {
        call.Report("Wrong cvl type for buffer type");
        return;
    }
    if (IBuffer* buffer = call.Buffer(0))
        call.SetReal(buffer->Write(call.Int(1), call.Value(2)));
}

void F_BufferRead(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CBufferCall call(result, argc, args, 0);
    if (!call.Check(2))
        return;
    if (IBuffer* buffer = call.Buffer(0))
        buffer->Read(call.Int(1), call.Result());
}

// buffer_poke(buffer, offset, type, value): the value must be a real.
void F_BufferPoke(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CBufferCall call(result, argc, args, 0);
    if (!call.Check(4))
        return;
    if (IBuffer* buffer = call.Buffer(0))
        buffer->Poke(call.Int(1), call.Int(2), call.Value(3));
}

void F_BufferPeek(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CBufferCall call(result, argc, args, 0);
    if (!call.Check(3))
        return;
    if (IBuffer* buffer = call.Buffer(0))
        buffer->Peek(call.Int(1), call.Int(2), call.Result());
}

// buffer_seek(buffer, base, offset): the new position.
void F_BufferSeek(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CBufferCall call(result, argc, args, -1);
    if (!call.Check(3))
        return;
    if (IBuffer* buffer = call.Buffer(0))
        call.SetReal(buffer->Seek(call.Int(1), call.Int(2)));
}

// buffer_copy(source, source offset, size, destination, destination offset): two different buffers.
void F_BufferCopy(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CBufferCall call(result, argc, args, 0);
    if (!call.Check(5))
        return;
    IBuffer* source = Buffer_Get(call.Int(0));
    IBuffer* destination = Buffer_Get(call.Int(3));
    if (source == nullptr || destination == nullptr)
        call.Report("Illegal Source Buffer Index");
    else if (source == destination)
        call.Report("Source and Destination buffers can't be the same");
    else
        source->Copy(call.Int(1), call.Int(2), destination, call.Int(4));
}

// buffer_fill(buffer, offset, type, value, size): elements aligned to the buffer's alignment, the
// gaps zeroed; the value must be a real.
void F_BufferFill(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CBufferCall call(result, argc, args, 0);
    if (!call.Check(5))
        return;
    if (IBuffer* buffer = call.Buffer(0))
        buffer->Fill(call.Int(1), call.Int(4), call.Int(2), call.Value(3), -1, true);
}

void F_BufferGetSize(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CBufferCall call(result, argc, args, -1);
    if (!call.Check(1))
        return;
    if (const IBuffer* buffer = call.Buffer(0))
        call.SetReal(buffer->size);
}

void F_BufferTell(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CBufferCall call(result, argc, args, -1);
    if (!call.Check(1))
        return;
    if (const IBuffer* buffer = call.Buffer(0))
        call.SetReal(buffer->position);
}

// buffer_resize(buffer, size): a size the buffer cannot take leaves it unchanged.
void F_BufferResize(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CBufferCall call(result, argc, args, 0);
    if (!call.Check(2))
        return;
    if (IBuffer* buffer = call.Buffer(0))
        buffer->Resize(call.Int(1));
}

// buffer_sizeof(type): the element size; 0 for texts and unknown types.
void F_BufferSizeof(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CBufferCall call(result, argc, args, -1);
    if (call.Check(1))
        call.SetReal(Buffer_TypeSize(call.Int(0)));
}

// buffer_get_address(buffer): the address of byte 0 as a pointer value.
void F_BufferGetAddress(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CBufferCall call(result, argc, args, 0, "buffer_get_address: ");
    if (!call.Check(1))
        return;
    if (const IBuffer* buffer = call.Buffer(0)) {
        result->ptr = buffer->data;
        result->kind = VALUE_PTR;
    }
}
