// The texture chunks: "TPAG" lists the texture-page entries that sprites, backgrounds and fonts
// point at; "TXTR" lists the texture images. Loading makes one texture per image and writes its
// id into every page entry that names that image.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "Base/Base_Console.h"
#include "Runner/Runner_Load.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics/Graphics_Interface.h"

namespace {

RunnerTextureCreator s_createTexture = GR_Texture_CreateFromPage;

constexpr size_t kPageEntrySize = sizeof(TexturePageEntry);
constexpr size_t kPageTextureField = offsetof(TexturePageEntry, texture);
constexpr size_t kTextureEntrySize = 8;  // u32 flags, u32 image offset

struct TextureImage {
    uint32_t flags = 0;
    uint32_t data = 0;  // image offset, 0: none
    bool present = false;
};

// Each image runs up to the next image's start, or to the end of the chunk (of the file when it
// lies past the chunk).
size_t ImageLength(const std::vector<uint32_t>& starts, uint32_t data, uint64_t chunkEnd, size_t imageSize)
{
    uint64_t limit = data < chunkEnd ? chunkEnd : imageSize;
    const auto next = std::upper_bound(starts.begin(), starts.end(), data);
    if (next != starts.end() && *next < limit)
        limit = *next;
    return static_cast<size_t>(limit - data);
}

// Writes the texture id made for each page entry's image index.
void LinkTexturePages(const std::vector<int32_t>& ids)
{
    if (g_RunnerImage.texturePages == nullptr)
        return;
    const CImageReader reader = Runner_ImageReader();
    const size_t list = reader.OffsetOf(g_RunnerImage.texturePages);
    const uint32_t count = reader.U32At(list);
    std::vector<TexturePageEntry*> entries;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t entry = reader.U32At(list + 4 + 4 * static_cast<size_t>(i));
        if (entry == 0)
            continue;
        entries.push_back(reinterpret_cast<TexturePageEntry*>(reader.Base() + entry));
        uint8_t* field = reader.Base() + entry + kPageTextureField;
        int16_t index;
        std::memcpy(&index, field, sizeof index);
        if (index < 0 || static_cast<size_t>(index) >= ids.size()) {
            DebugConsole.Output("what!!!!\n");
            continue;
        }
        const auto id = static_cast<int16_t>(ids[static_cast<size_t>(index)]);
        std::memcpy(field, &id, sizeof id);
    }
    // Scripts name these entries by handle; only the registered ones can be named.
    GR_Texture_SetDataPageEntries(entries.data(), entries.size());
}

}  // namespace

void Runner_SetTextureCreator(RunnerTextureCreator creator)
{
    s_createTexture = creator != nullptr ? creator : GR_Texture_CreateFromPage;
}

bool Runner_ReadTexturePages(uint8_t* payload, size_t size, uint8_t*)
{
    CImageReader reader = Runner_ImageReader();
    reader.SetChunk(ChunkId("TPAG"));
    const size_t first = reader.OffsetOf(payload);
    const uint64_t end = static_cast<uint64_t>(first) + size;
    uint32_t count = 0;
    if (!reader.Check(first, size, "texture pages") || !reader.List(first, end, 4, &count, "texture-page list"))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        reader.SetEntry(i);
        const uint32_t entry = reader.U32At(first + 4 + 4 * static_cast<size_t>(i));
        if (entry != 0 && !reader.CheckWithin(entry, kPageEntrySize, first, end, "texture-page entry"))
            return false;
    }
    g_RunnerImage.texturePages = payload;
    g_RunnerImage.texturePagesSize = static_cast<uint32_t>(size);
    return true;
}

bool Runner_LoadTextures(uint8_t* payload, size_t size, uint8_t*)
{
    CImageReader reader = Runner_ImageReader();
    reader.SetChunk(ChunkId("TXTR"));
    const size_t first = reader.OffsetOf(payload);
    const uint64_t end = static_cast<uint64_t>(first) + size;
    uint32_t count = 0;
    if (!reader.Check(first, size, "textures") || !reader.List(first, end, 4, &count, "texture list"))
        return false;

    std::vector<TextureImage> images(count);
    std::vector<uint32_t> starts;
    for (uint32_t i = 0; i < count; ++i) {
        reader.SetEntry(i);
        const uint32_t entry = reader.U32At(first + 4 + 4 * static_cast<size_t>(i));
        if (entry == 0)
            continue;
        if (!reader.CheckWithin(entry, kTextureEntrySize, first, end, "texture entry"))
            return false;
        TextureImage& image = images[i];
        image.present = true;
        image.flags = reader.U32At(entry);
        image.data = reader.U32At(entry + 4);
        if (image.data != 0 && !reader.Check(image.data, 1, "texture image"))
            return false;
        if (image.data != 0)
            starts.push_back(image.data);
    }
    std::sort(starts.begin(), starts.end());

    std::vector<int32_t> ids(count, -1);
    for (uint32_t i = 0; i < count; ++i) {
        const TextureImage& image = images[i];
        if (!image.present)
            continue;
        const uint8_t* data = Runner_FixOffset(image.data, reader.Base());
        const size_t length = data != nullptr ? ImageLength(starts, image.data, end, reader.Size()) : 0;
        ids[i] = s_createTexture(data, length, 0, image.flags & 1);
    }
    LinkTexturePages(ids);
    g_RunnerImage.textureIds = std::move(ids);
    return true;
}
