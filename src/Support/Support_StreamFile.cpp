// The file-backed parts of CStream: saving the written bytes and loading a whole file.
#include "Support/Support_Stream.h"

#include <cstdio>
#include <cstring>

#include "LoadSave/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_Files.h"

bool CStream::SaveToFile(const char* name) const
{
    if (name == nullptr || m_data == nullptr || m_position <= 0)
        return false;
    FILE* file = std::fopen(Support_LocalPath(name).c_str(), "wb");
    if (file == nullptr)
        return false;
    const size_t count = static_cast<size_t>(m_position);
    const bool written = std::fwrite(m_data, 1, count, file) == count;
    return std::fclose(file) == 0 && written;
}

bool CStream::LoadFromFile(const char* name, int64_t start)
{
    const int64_t position = m_position;
    Clear();
    size_t length = 0;
    auto* bytes = static_cast<uint8_t*>(LoadSave_ReadSaveFile(name, &length));
    if (bytes == nullptr)
        bytes = static_cast<uint8_t*>(LoadSave_ReadBundleFile(name, &length));
    if (bytes == nullptr)
        return false;
    const int64_t size = static_cast<int64_t>(length);
    const int64_t first = start < 0 ? 0 : (start > size ? size : start);
    if (first > 0) {
        // The block stays larger than the stream; its tail is zeroed for later growth.
        std::memmove(bytes, bytes + first, static_cast<size_t>(size - first));
        std::memset(bytes + size - first, 0, static_cast<size_t>(first));
    }
    SetData(bytes, size - first);
    SetPosition(position);
    return true;
}
