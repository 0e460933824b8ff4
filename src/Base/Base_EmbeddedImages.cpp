/*
 * Looks up images in one table kept in file-level state, and can build such a table from the drawn
 * shapes. EmbeddedImages_SetTable checks the directory and keeps the pointer without copying, so
 * the bytes must outlive their use; the lookups then go through FindImage, which checks the single
 * entry. EmbeddedImages_RunnerTable only returns its table, and it takes effect once passed to
 * EmbeddedImages_SetTable.
 */
#include "Base/Base_EmbeddedImages.h"

#include "Base/Base_EmbeddedShapes.h"
#include "Base/Base_GraphicsHost.h"

#include <vector>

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
    // The offset is tested first so that the subtraction cannot wrap. In a table of 100 bytes,
    // offset 90 with size 10 passes and size 11 is refused.
    if (offset > g_Table.size || size > g_Table.size - offset)
        return {nullptr, 0};
    return {g_Table.data + offset, size};
}

}  // namespace

bool EmbeddedImages_SetTable(const uint8_t* table, size_t tableSize)
{
    // The old table is dropped before the checks, so after a refusal the count is 0 and lookups
    // find nothing.
    g_Table = {nullptr, 0};
    g_Count = 0;
    if (table == nullptr || tableSize < kHeaderSize)
        return false;
    uint32_t count = ReadU32(table);
    // Dividing avoids the overflow that multiplying a huge count could cause: 20 bytes leave room
    // for (20 - 4) / 8 = 2 entries, so a count of 3 is refused.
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
    return g_BaseGraphicsHost->createTextureFromMemory(image.data, image.size, 0, true);
}

EmbeddedImageTable EmbeddedImages_RunnerTable()
{
    // Images 0 to 13 are the particle shapes, made once; the overlay font (image 15) is not built
    // in, so the table ends before it.
    static const std::vector<uint8_t> table = [] {
        std::vector<uint8_t> bytes(kHeaderSize + kEntrySize * kEmbeddedShapeCount, 0);
        auto put = [&bytes](size_t at, uint32_t value) {
            for (int32_t i = 0; i < 4; ++i)
                bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        };
        put(0, kEmbeddedShapeCount);
        for (int32_t shape = 0; shape < kEmbeddedShapeCount; ++shape) {
            const std::vector<uint8_t> block = EmbeddedShapes_RawBlock(shape);
            put(kHeaderSize + kEntrySize * shape, static_cast<uint32_t>(block.size()));
            // The offset must be read before the block is appended. The directory takes 4 + 8 * 14
            // = 116 bytes and each block 16400, so shape 0 starts at 116 and shape 1 at 16516.
            put(kHeaderSize + kEntrySize * shape + 4, static_cast<uint32_t>(bytes.size()));
            bytes.insert(bytes.end(), block.begin(), block.end());
        }
        return bytes;
    }();
    return {table.data(), table.size()};
}
