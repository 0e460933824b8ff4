// Typed records in a buffer with a sticky failure flag.
#include "Buffer/Buffer_Record.h"

#include "Buffer/Buffer_Interface.h"
#include "Platform/MemoryManager.h"

namespace {

// Each number travels as a double, which holds every int32_t, uint32_t and float value exactly.
void Put(IBuffer* buffer, int32_t type, double number)
{
    const ScriptValue value = ScriptValue::Real(number);
    buffer->Write(type, &value);
}

}  // namespace

int64_t Buffer_BytesLeft(const IBuffer* buffer)
{
    if (buffer == nullptr)
        return 0;
    // Reads in a wrap buffer go round its end: one lap at most.
    const int64_t left = buffer->kind == BUFFER_WRAP ? buffer->size : int64_t{buffer->size} - buffer->position;
    // The position of a grow buffer can lie past its size after a seek, which makes the difference
    // negative.
    return left > 0 ? left : 0;
}

void BufferRecordWriter::Int(int32_t number)
{
    Put(buffer, BUFFER_S32, number);
}

void BufferRecordWriter::U32(uint32_t number)
{
    Put(buffer, BUFFER_U32, number);
}

void BufferRecordWriter::Float(float number)
{
    Put(buffer, BUFFER_F32, number);
}

void BufferRecordWriter::Double(double number)
{
    Put(buffer, BUFFER_F64, number);
}

void BufferRecordWriter::Text(const char* text)
{
    buffer->WriteString(text);
}

namespace {

// After one failure no further read is made, so the position stays put and each later field
// answers 0. A caller can read a whole record and test ok once at the end.
double Get(BufferRecordReader* reader, int32_t type)
{
    if (!reader->ok)
        return 0;
    ScriptValue value = ScriptValue::Undefined();
    // The code has to be checked as well as the kind, because a read at the end also yields a
    // real, -3.
    const bool read = reader->buffer->Read(type, &value) == kBufferOk && value.Kind() == VALUE_REAL;
    const double number = read ? value.real : 0;
    ScriptValue::Free(&value);
    reader->ok = read;
    return number;
}

}  // namespace

int32_t BufferRecordReader::Int()
{
    return static_cast<int32_t>(Get(this, BUFFER_S32));
}

uint8_t BufferRecordReader::Flag()
{
    // A flag occupies a full 32-bit element, and any nonzero number counts as set.
    return Int() != 0 ? 1 : 0;
}

uint32_t BufferRecordReader::U32()
{
    return static_cast<uint32_t>(Get(this, BUFFER_U32));
}

float BufferRecordReader::Float()
{
    return static_cast<float>(Get(this, BUFFER_F32));
}

double BufferRecordReader::Double()
{
    return Get(this, BUFFER_F64);
}

std::string BufferRecordReader::Text(bool* present)
{
    if (present != nullptr)
        *present = false;
    if (!ok)
        return {};
    bool read = false;
    char* text = buffer->ReadString(&read);
    // A stored missing text is a successful read: ok stays true, present becomes false and the
    // result is empty, just as for a stored empty text, which sets present.
    ok = read;
    std::string out = text != nullptr ? text : "";
    if (present != nullptr)
        *present = text != nullptr;
    MEM_FREE(text);
    return out;
}

int32_t BufferRecordReader::Count(int64_t bytesEach)
{
    const int32_t count = Int();
    // Rejects a count whose items could not fit in what remains after the count itself, before a
    // caller loops or allocates by it. With 20 bytes left and 8 each, 2 passes and 3 fails. The
    // product is 64-bit because bytesEach is.
    if (!ok || count < 0 || count * bytesEach > Buffer_BytesLeft(buffer)) {
        ok = false;
        return 0;
    }
    return count;
}
