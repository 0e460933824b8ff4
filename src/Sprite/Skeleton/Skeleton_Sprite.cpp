/*
 * Builds a skeleton sprite's contents from an atlas text, a JSON text and PNG pages. LoadFromFile
 * derives the two sibling paths from one path, holds both files in memory and passes them to Load.
 * Load reads the atlas first, then turns its pages into texture slots, then reads the skeleton
 * data against that atlas. The sprite owns the page slots: they are released on destruction,
 * before a reload and when the skeleton data does not read.
 */
#include "Sprite/Skeleton/Skeleton_Sprite.h"

#include <cstring>

#include "Base/Base_Console.h"
#include "Platform/MemoryManager.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/Image_PNG.h"
#include "LoadSave/LoadSave.h"
#include "Sprite/Sprite_Class.h"
#include "Support/Support_ShownText.h"

namespace {

uint64_t s_skeletonSerial = 0;

// A page a game loads from a file is one texture, held to the largest side of any image it loads
// as a sprite; its header's size is judged before any pixel is decoded, and a page refused there
// is said on the console and left without a texture.
ImageSizeCheck FilePageFits(const std::string& name)
{
    // The name is captured by copy because the check is called after this function has returned.
    return [name](int32_t w, int32_t h) {
        constexpr int32_t kLargest = CSprite::kLargestFrame;
        // The limit itself passes: 4096 x 4096 is accepted, 4097 x 10 is refused.
        if (w <= kLargest && h <= kLargest)
            return true;
        DebugConsole.Output("Skeleton atlas page %s of %d x %d pixels cannot be made (1 to %d)\n",
                            Support_ShownText(name).c_str(), w, h, kLargest);
        return false;
    };
}

// A texture slot for an encoded PNG page; -1 when it does not decode or `check` refuses its size.
int32_t SpritePageTexture(const uint8_t* png, size_t length, const ImageSizeCheck& check)
{
    int32_t width = 0, height = 0;
    uint32_t* pixels = PNG_Decode(png, length, &width, &height, false, check);
    if (pixels == nullptr)
        return -1;
    // Four bytes a pixel; both sides are widened before the multiplication so that the product is
    // not formed in 32 bits.
    const int32_t slot = GR_Texture_CreateFromPixels(width, height, pixels,
                                                     static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    PNG_FreeDecoder(pixels);
    return slot;
}

// A whole file from the save folder or the program's folder, freed by the holder.
struct SpriteFileText {
    void* bytes = nullptr;
    size_t size = 0;
    explicit SpriteFileText(const std::string& path) { bytes = LoadSave_ReadSaveOrBundleFile(path.c_str(), &size); }
    ~SpriteFileText() { MEM_FREE(bytes); }
    // Two holders of the same bytes would free them twice, so copying is ruled out.
    SpriteFileText(const SpriteFileText&) = delete;
    SpriteFileText& operator=(const SpriteFileText&) = delete;
    const char* Text() const { return static_cast<const char*>(bytes); }
};

}  // namespace

CSkeletonSprite::CSkeletonSprite() : serial(++s_skeletonSerial) {}

CSkeletonSprite::~CSkeletonSprite()
{
    FreePages();
}

// Each id is set to -1 once freed, so a later call, such as the destructor's after a failed Load,
// does not free a slot that may have been handed out again.
void CSkeletonSprite::FreePages()
{
    for (SkeletonAtlasPage& page : atlas.pages) {
        GR_Texture_Free(page.texture);
        page.texture = -1;
    }
}

bool CSkeletonSprite::Load(const char* json, size_t jsonLength, const char* atlasText, size_t atlasLength,
                           const SkeletonPageImage* page, const std::string& folder)
{
    // Must come before the atlas is read again, while the old pages still hold their slot ids.
    FreePages();
    // Stays false until the last step, so an early return leaves IsLoaded() false.
    m_loaded = false;
    std::string error;
    if (!atlas.Read(atlasText, atlasLength, error)) {
        DebugConsole.Output("Error: %s\n", error.c_str());
        return false;
    }
    if (!atlas.regions.empty()) {
        const SkeletonAtlasRegion& first = atlas.regions.front();
        DebugConsole.Output("First region name: %s, x: %d, y: %d\n", Support_ShownText(first.name).c_str(), first.x,
                            first.y);
    }
    for (size_t i = 0; i < atlas.pages.size(); ++i) {
        SkeletonAtlasPage& p = atlas.pages[i];
        // An embedded image serves page 0 only and sets that page's size; it passes an empty size
        // check. Pages from files keep the size they have from the atlas.
        if (page != nullptr) {
            if (i == 0) {
                p.texture = SpritePageTexture(page->png, page->length, {});
                p.width = page->width;
                p.height = page->height;
            }
        } else {
            // The holder lives for one pass of the loop, so one page's encoded bytes are freed
            // before the next page is read. A missing file does not fail the load.
            const SpriteFileText file(folder + p.name);
            if (file.bytes != nullptr)
                p.texture = SpritePageTexture(static_cast<const uint8_t*>(file.bytes), file.size, FilePageFits(p.name));
        }
        if (i == 0)
            DebugConsole.Output("First page name: %s, size: %d, %d\n", Support_ShownText(p.name).c_str(), p.width,
                                p.height);
    }
    // Needs the atlas already read, as it is given a pointer to it. On failure the textures made
    // above are given back.
    if (!data.Read(json, jsonLength, &atlas, error)) {
        DebugConsole.Output("Error: %s\n", error.c_str());
        FreePages();
        return false;
    }
    for (const std::string& kind : data.ignored)
        DebugConsole.Output("Skeleton: %s are not supported and show nothing\n", Support_ShownText(kind).c_str());
    DebugConsole.Output(
        "Default skin name: %s\n",
        Support_ShownText(data.defaultSkin >= 0 ? data.skins[static_cast<size_t>(data.defaultSkin)].name : "").c_str());
    m_loaded = true;
    return true;
}

bool CSkeletonSprite::LoadFromFile(const char* path)
{
    const std::string full(path != nullptr ? path : "");
    // "a/b/hero.json" splits into folder "a/b/", file "hero.json" and base "hero". The dot is
    // looked for in the file part alone, so "v1.2/hero" keeps its folder whole and gives base
    // "hero".
    const size_t slash = full.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
    const std::string file = full.substr(folder.size());
    const std::string base = file.substr(0, file.rfind('.'));
    // Both holders stay alive until Load returns, which keeps the text pointers passed to it
    // valid.
    const SpriteFileText atlasFile(folder + base + ".atlas");
    const SpriteFileText jsonFile(folder + base + ".json");
    if (jsonFile.bytes == nullptr || atlasFile.bytes == nullptr) {
        // When both files are missing, only the .json is named.
        DebugConsole.Output(
            "Error: cannot read %s\n",
            Support_ShownText(folder + base + (jsonFile.bytes == nullptr ? ".json" : ".atlas")).c_str());
        return false;
    }
    return Load(jsonFile.Text(), jsonFile.size, atlasFile.Text(), atlasFile.size, nullptr, folder);
}
