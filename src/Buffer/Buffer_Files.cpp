// Buffers saved to and loaded from files: raw bytes, no header.
#include "Buffer/Buffer_Interface.h"

#include <strings.h>

#include "LoadSave/LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

bool IsWebAddress(const char* name)
{
    return strncasecmp(name, "http://", 7) == 0 || strncasecmp(name, "https://", 8) == 0;
}

}  // namespace

bool IBuffer::Save(const char* name, int32_t offset, int32_t size)
{
    if (name == nullptr)
        return false;
    int32_t length = 0;
    // An empty range gives nullptr and length 0, and the write is still requested with zero bytes.
    uint8_t* bytes = ExtractRange(offset, size, &length);
    const bool written = LoadSave_WriteSaveFile(name, bytes, static_cast<size_t>(length));
    MEM_FREE(bytes);
    return written;
}

bool IBuffer::Load(const char* name, int32_t sourceOffset, int32_t size, int32_t destinationOffset)
{
    if (name == nullptr || IsWebAddress(name))
        return false;
    size_t length = 0;
    void* bytes = LoadSave_ReadSaveOrBundleFile(name, &length);
    if (bytes == nullptr)
        return false;
    // The limit is tested on the size_t before the cast to int32_t below, which a larger length
    // would not survive. From here on each exit has to free the block that was read.
    if (length > static_cast<size_t>(kBufferMaxSize)) {
        MEM_FREE(bytes);
        return false;
    }
    InsertBytes(static_cast<const uint8_t*>(bytes), static_cast<int32_t>(length), sourceOffset, size,
                destinationOffset);
    MEM_FREE(bytes);
    return true;
}
