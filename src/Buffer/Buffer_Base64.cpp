// Buffers as standard base64 text.
#include "Buffer/Buffer_Interface.h"

#include <cstring>

#include "Platform/MemoryManager.h"
#include "Support/Support_Base64.h"

bool IBuffer::Base64Encode(ScriptValue* out, int32_t offset, int32_t size)
{
    int32_t length = 0;
    uint8_t* bytes = ExtractRange(offset, size, &length);
    // Checked before anything is allocated for the text, and *out is still untouched on this
    // refusal. An empty range does not fail: it goes on with a length of 0.
    if (Base64_EncodedSize(static_cast<size_t>(length)) > VALUE_TEXT_LIMIT + 1) {
        MEM_FREE(bytes);
        return false;
    }
    auto* text = static_cast<char*>(MEM_ALLOC(Base64_EncodedSize(static_cast<size_t>(length))));
    Base64_Encode(bytes, static_cast<size_t>(length), text);
    MEM_FREE(bytes);
    ScriptValue::Free(out);
    out->text = text;
    out->kind = VALUE_STRING;
    return true;
}

bool IBuffer::Base64Decode(const char* text, int32_t destinationOffset, int32_t size)
{
    if (text == nullptr)
        return false;
    // Four characters carry three bytes, and the extra 4 covers the rounding: 10 characters give 7
    // + 4 = 11 bytes.
    const size_t blockSize = std::strlen(text) * 3 / 4 + 4;
    if (blockSize > static_cast<size_t>(kBufferMaxSize))
        return false;
    auto* block = static_cast<uint8_t*>(MEM_ALLOC_CLEAR(blockSize));
    // The block is only an upper bound; the decoded count is what limits the bytes inserted.
    const size_t decoded = Base64_Decode(text, blockSize, block, false);
    InsertBytes(block, static_cast<int32_t>(decoded), 0, size, destinationOffset);
    MEM_FREE(block);
    return true;
}
