#include "VM/VM_StringBuffer.h"

#include <cstddef>
#include <cstring>

#include "Code/Code_Error.h"
#include "Platform/MemoryManager.h"
#include "Value/Code_Value.h"

StringBuffer::~StringBuffer()
{
    StringBuffer_Free(this);
}

namespace {

// The capacity that holds `needed` bytes: 3/2 of the old one (or of `fallback` when empty), or 3/2
// of the need when that is still too small.
size_t GrownCapacity(size_t capacity, size_t fallback, size_t needed)
{
    const size_t base = capacity != 0 ? capacity : fallback;
    const size_t grown = (3 * base) / 2;
    return grown < needed ? (3 * needed) / 2 : grown;
}

}  // namespace

StringBuffer* StringBuffer_Append(StringBuffer* buffer, const char* text)
{
    if (buffer == nullptr || text == nullptr)
        return buffer;
    const size_t n = strlen(text);
    const size_t length = buffer->length;
    const size_t needed = length + n + 1;
    if (needed > VALUE_TEXT_LIMIT) {
        Error_RuntimeFatal("StringBuffer_Append :: the built string would be too long");
        return buffer;
    }
    // The block keeps one byte beyond the text and its terminator free (sizes, not a difference of
    // unsigned fields, so an empty block always grows).
    if (needed + 1 > buffer->capacity) {
        const size_t capacity = GrownCapacity(buffer->capacity, n + 1, needed);
        auto* block = static_cast<char*>(MEM_ALLOC(capacity));
        if (buffer->data != nullptr) {
            std::memcpy(block, buffer->data, buffer->capacity);
            MEM_FREE(buffer->data);
        }
        buffer->data = block;
        buffer->capacity = static_cast<uint32_t>(capacity);
    }
    std::memcpy(buffer->data + length, text, n + 1);
    buffer->length = static_cast<uint32_t>(length + n);
    return buffer;
}

void StringBuffer_Clear(StringBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    buffer->length = 0;
    if (buffer->data != nullptr)
        buffer->data[0] = '\0';
}

void StringBuffer_Free(StringBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    MEM_FREE(buffer->data);
    buffer->data = nullptr;
    buffer->capacity = 0;
    buffer->length = 0;
}
