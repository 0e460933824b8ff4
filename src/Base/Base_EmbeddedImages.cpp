#include "Base/Base_EmbeddedImages.h"

#include "Services/Graphics.h"

namespace {

constexpr size_t kHeaderSize = 4;
constexpr size_t kEntrySize = 8;

EmbeddedImageTable g_Table{nullptr, 0};
uint32_t g_Count = 0;

uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

struct ImageSpan {
    const uint8_t* data;
    uint32_t size;
};

ImageSpan FindImage(int i)
{
    if (i < 0 || static_cast<uint32_t>(i) >= g_Count)
        return {nullptr, 0};
    const uint8_t* entry = g_Table.data + kHeaderSize + static_cast<size_t>(i) * kEntrySize;
    uint32_t size = ReadU32(entry);
    uint32_t offset = ReadU32(entry + 4);
    if (offset > g_Table.size || size > g_Table.size - offset)
        return {nullptr, 0};
    return {g_Table.data + offset, size};
}

}  // namespace

bool EmbeddedImages_SetTable(const uint8_t* table, size_t tableSize)
{
    g_Table = {nullptr, 0};
    g_Count = 0;
    if (table == nullptr || tableSize < kHeaderSize)
        return false;
    uint32_t count = ReadU32(table);
    if (count > (tableSize - kHeaderSize) / kEntrySize)
        return false;
    g_Table = {table, tableSize};
    g_Count = count;
    return true;
}

uint32_t EmbeddedImages_GetCount()
{
    return g_Count;
}

const uint8_t* EmbeddedImages_GetImage(int i)
{
    return FindImage(i).data;
}

uint32_t EmbeddedImages_GetSize(int i)
{
    return FindImage(i).size;
}

int EmbeddedImages_LoadTexture(int i)
{
    ImageSpan image = FindImage(i);
    return Graphics::CreateTextureFromMemory(image.data, image.size, 0, true);
}

EmbeddedImageTable EmbeddedImages_RunnerTable()
{
    // No images are built in yet: a valid table of zero entries.
    static constexpr uint8_t kRunnerTable[kHeaderSize] = {0, 0, 0, 0};
    return {kRunnerTable, sizeof kRunnerTable};
}
