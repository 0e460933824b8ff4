// The map text form: the entries in iteration order, separated by ",", each "F:key:value" where the
// flag digit F has bit 0 set for a string key and bit 1 for a string value (kind word exactly 1).
// A string is two upper-case hexadecimal digits per byte of its text. Anything else is the 8 bytes
// of a real from the most significant down, stopping once the remaining lower bytes are all zero
// (the real 0 is nothing, 1.0 is "3FF0"). Integers are written as the reals they equal; arrays,
// pointers and undefined values, which mean nothing in another run, as the real 0 (their payload
// would be an address).
//
// Reading accepts any text and never runs past its end: a field ends at ":", "," or the end, a
// pair that is not two hexadecimal digits is skipped, lower-case digits read as upper-case ones, an
// odd last digit is dropped, and a real keeps only its first eight pairs.
#include <cstring>
#include <string>

#include "Platform/MemoryManager.h"
#include "Support/Support_DSMap.h"
#include "Support/Support_Stream.h"

namespace {

constexpr int kPayloadBytes = 8;

// The text of `count` bytes in hexadecimal digits, appended.
void AppendHex(std::string* out, const void* bytes, int64_t count)
{
    CStream stream;
    stream.WriteBytes(bytes, count);
    char* hex = nullptr;
    stream.ToHexText(&hex);
    if (hex != nullptr)
        out->append(hex);
    MEM_FREE(hex);
}

// The 8 payload bits a value that is not a string is written as.
uint64_t PayloadOf(const ScriptValue* value)
{
    double real = 0.0;
    switch (value->Kind()) {
    case VALUE_REAL:
        return value->bits;  // tagged reals too: their id
    case VALUE_INT64:
        real = static_cast<double>(value->i64);
        break;
    case VALUE_INT32:
        real = value->i32;
        break;
    default:
        return 0;
    }
    uint64_t bits = 0;
    std::memcpy(&bits, &real, sizeof bits);
    return bits;
}

void AppendField(std::string* out, const ScriptValue* value)
{
    if (value->kind == VALUE_STRING) {
        if (value->text != nullptr)
            AppendHex(out, value->text, static_cast<int64_t>(std::strlen(value->text)));
        return;
    }
    const uint64_t bits = PayloadOf(value);
    uint8_t bytes[kPayloadBytes];
    int count = 0;
    // Most significant first, up to the last byte that is not zero.
    for (int i = 0; i < kPayloadBytes && (bits << (8 * i)) != 0; ++i)
        bytes[count++] = static_cast<uint8_t>(bits >> (8 * (kPayloadBytes - 1 - i)));
    AppendHex(out, bytes, count);
}

// Reads the field at *cursor (up to ":", "," or the end, where *cursor is left) as a string or a
// real into a fresh value.
ScriptValue ReadField(const char** cursor, bool isString)
{
    const char* start = *cursor;
    const size_t length = std::strcspn(start, ":,");
    *cursor = start + length;
    CStream bytes;
    bytes.FromHexText(std::string(start, length).c_str());
    const uint8_t* data = bytes.GetData();
    const int32_t size = data != nullptr ? bytes.GetSize() : 0;
    if (isString) {
        ScriptValue value = ScriptValue::String(nullptr);
        value.text = static_cast<char*>(MEM_ALLOC(static_cast<size_t>(size) + 1));
        if (size > 0)
            std::memcpy(value.text, data, static_cast<size_t>(size));
        value.text[size] = '\0';
        return value;
    }
    uint64_t bits = 0;
    for (int32_t i = 0; i < size && i < kPayloadBytes; ++i)
        bits |= static_cast<uint64_t>(data[i]) << (8 * (kPayloadBytes - 1 - i));
    ScriptValue value = ScriptValue::Real(0.0);
    value.bits = bits;
    return value;
}

// Steps over one separator, never over the end.
void SkipOne(const char** cursor)
{
    if (**cursor != '\0')
        ++*cursor;
}

}  // namespace

char* CDS_Map::WriteToText() const
{
    std::string text;
    CHashIterator<CDS_MapEntry> walk;
    for (const CDS_MapEntry* entry = walk.Begin(&m_table); entry != nullptr; entry = walk.Next()) {
        if (!text.empty())
            text += ',';
        const int flags = (entry->key.kind == VALUE_STRING ? 1 : 0) | (entry->value.kind == VALUE_STRING ? 2 : 0);
        text += static_cast<char>('0' + flags);
        text += ':';
        AppendField(&text, &entry->key);
        text += ':';
        AppendField(&text, &entry->value);
        if (text.size() > VALUE_TEXT_LIMIT)
            return nullptr;
    }
    return MEM_STRDUP(text.c_str());
}

bool CDS_Map::ReadFromText(const char* text)
{
    // A private copy: the text may be one of this map's own values, which Clear frees.
    const std::string source(text != nullptr ? text : "");
    Clear();
    const char* cursor = source.c_str();
    while (*cursor != '\0') {
        const int flags = static_cast<unsigned char>(*cursor) - '0';
        ++cursor;
        SkipOne(&cursor);  // ":"
        ScriptValue key = ReadField(&cursor, (flags & 1) != 0);
        SkipOne(&cursor);  // ":"
        ScriptValue value = ReadField(&cursor, (flags & 2) != 0);
        AppendEntry(&key, &value);
        ScriptValue::Free(&key);
        ScriptValue::Free(&value);
        SkipOne(&cursor);  // ","
    }
    return true;
}
