// Run-time sprite frames: frame bitmaps with their texture slots and own page entries, made from
// pixels, encoded images, files and platform bitmaps, and read back from texture pages.
#include "Sprite/Sprite_Class.h"

#include <strings.h>

#include <cstring>

#include "Base/Base_Bitmap.h"
#include "Base/Base_BitmapLoader.h"
#include "Base/Base_Console.h"
#include "Graphics/Graphics_Bitmap32.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/Graphics_Device.h"
#include "Graphics_API/Image_Decode.h"
#include "LoadSave/LoadSave.h"
#include "Platform/MemoryManager.h"

// Gives back the texture slots but keeps the list's length; until InitTexture refills it,
// GetTexture answers -1 for these frames.
void CSprite::FreeTextures()
{
    for (int32_t& slot : textureSlots) {
        GR_Texture_Free(slot);
        slot = -1;
    }
}

// Each entry is unregistered by its address, so this has to happen before the vector that holds it
// is cleared.
void CSprite::FreeLocalEntries()
{
    for (const TexturePageEntry& entry : localEntries)
        GR_Texture_UnregisterEntry(&entry);
    // With local entries present, pageEntries points into them and would dangle. Without any, its
    // pointers belong to the data file and must stay.
    if (!localEntries.empty())
        pageEntries.clear();
    localEntries.clear();
}

// Makes one texture slot per frame bitmap. The old slots are freed first, so it can be called
// again whenever frames change. A sprite that draws from data-file entries ends up with no new
// slots.
void CSprite::InitTexture()
{
    FreeTextures();
    if (UsesDataFileEntries())
        return;
    textureSlots.assign(frameBitmaps.size(), -1);
    for (size_t i = 0; i < frameBitmaps.size(); ++i) {
        textureSlots[i] = GR_Texture_CreateFromBitmap32(frameBitmaps[i].get());
        if (preload)
            GR_Texture_Preload(textureSlots[i]);
    }
}

// Builds a page entry for each run-time frame so that it can be drawn like a data-file frame. Call
// it after InitTexture, because it copies the slot numbers and would otherwise keep stale ones.
void CSprite::InitLocalTPE()
{
    if (UsesDataFileEntries())
        return;
    FreeLocalEntries();
    // Sized once before the loop: growing the vector later would move entries whose addresses are
    // already in pageEntries and registered.
    localEntries.resize(frameBitmaps.size());
    pageEntries.resize(frameBitmaps.size());
    for (size_t i = 0; i < frameBitmaps.size(); ++i) {
        const auto w = static_cast<int16_t>(frameBitmaps[i]->GetWidth());
        const auto h = static_cast<int16_t>(frameBitmaps[i]->GetHeight());
        TexturePageEntry& entry = localEntries[i];
        // The frame fills its texture with no offset, so a 16 x 8 frame gives {0, 0, 16, 8, 0, 0,
        // 16, 8, 16, 8}.
        entry = TexturePageEntry{{0, 0, w, h, 0, 0, w, h, w, h}, -1};
        entry.texture = static_cast<int16_t>(i < textureSlots.size() ? textureSlots[i] : -1);
        pageEntries[i] = &entry;
        GR_Texture_RegisterEntry(&entry);
    }
}

// Returns an entry handle for data-file frames and a plain slot number for run-time frames; -1
// means the sprite has no texture to give.
int64_t CSprite::GetTexture(int32_t frame) const
{
    if (kind != kKindBitmap || frameCount <= 0)
        return -1;
    // WrapFrame needs a positive count, which the test above ensures.
    const int32_t at = WrapFrame(frame, frameCount);
    if (UsesDataFileEntries())
        return GR_Texture_EntryHandle(GetPageEntry(at));
    if (static_cast<size_t>(at) >= textureSlots.size())
        return -1;
    return textureSlots[static_cast<size_t>(at)];
}

// Reads every frame back from its texture page into bitmaps of the full sprite size. The results
// collect in a local list, so a failure midway leaves frameBitmaps as it was.
bool CSprite::ExtractFrames()
{
    if (kind != kKindBitmap || pageEntries.empty() || width <= 0 || height <= 0)
        return false;
    std::vector<std::unique_ptr<CBitmap32>> frames;
    for (TexturePageEntry* entry : pageEntries) {
        const TexturePageEntry e = GR_Texture_ReadEntry(entry);
        std::unique_ptr<CBitmap32> frame(CBitmap32::CreateFilled(width, height, 0));
        // A frame size no bitmap can hold (a damaged entry) cannot be read back.
        if (!frame->IsValid())
            return false;
        // Pixels the page image does not cover stay fully transparent.
        frame->SetAlphaAll(0);
        const int32_t w = e.placement[2], h = e.placement[3];
        if (entry != nullptr && w > 0 && h > 0) {
            // The block returned holds w x h pixels and is owned here; it is released with
            // MEM_FREE after the copy.
            uint32_t* pixels = Graphics::ReadTexturePixels(GR_Texture_GetDeviceTexture(e.texture), e.placement[0],
                                                           e.placement[1], w, h);
            if (pixels == nullptr)
                return false;
            // Placed at the image's offsets inside the frame, clipped to the frame.
            uint32_t* out = frame->GetData();
            for (int32_t y = 0; y < h; ++y) {
                const int32_t fy = y + e.placement[5];
                for (int32_t x = 0; x < w && fy >= 0 && fy < height; ++x) {
                    // With an x offset of 3 in a frame 10 wide, image column 0 lands in frame
                    // column 3, and columns from 7 on are dropped.
                    const int32_t fx = x + e.placement[4];
                    if (fx >= 0 && fx < width)
                        out[static_cast<size_t>(fy) * width + fx] = pixels[static_cast<size_t>(y) * w + x];
                }
            }
            MEM_FREE(pixels);
        }
        frames.push_back(std::move(frame));
    }
    frameBitmaps = std::move(frames);
    return true;
}

// Cuts an image into equal frames laid side by side. It makes only the bitmaps, sizes and flags;
// the caller must go on to FinishRunTimeFrames for textures, entries, box and mask.
bool CSprite::LoadStrip(const IBitmapLoader& loader, bool transparentOn, bool smoothOn, int32_t frames, bool keepAlpha)
{
    DebugConsole.Output("calling pLoader->Create\n");
    std::unique_ptr<TBitmap> image(loader.GetImage(0));
    DebugConsole.Output("calling Clear()\n");
    // Clearing comes before the image is tested, so the old contents are gone even when loading
    // fails.
    Clear();
    transparent = transparentOn ? 1 : 0;
    smooth = smoothOn ? 1 : 0;
    if (image == nullptr) {
        DebugConsole.Output("CSprite::LoadStrip :: Unable to load sprite data\n");
        return false;
    }
    DebugConsole.Output("About to get widths and heights\n");
    frames = frames < 1 ? 1 : frames;
    // The division rounds down: 100 pixels in 3 frames gives 33 each, and the last column is
    // unused.
    const int32_t frameWidth = image->GetWidth() / frames;
    const int32_t frameHeight = image->GetHeight();
    DebugConsole.Output("TBitmap has w=%d, h=%d\n", image->GetWidth(), image->GetHeight());
    if (!StripFits(image->GetWidth(), image->GetHeight(), frames))
        return false;
    // With keepAlpha the transparency and smoothing options are not applied to the pixels, though
    // the sprite's flags above still record them.
    std::unique_ptr<CBitmap32> strip(
        keepAlpha ? CBitmap32::CreateFromTBitmapChoose(image.get(), false, false, true)
                  : CBitmap32::CreateFromTBitmapChoose(image.get(), transparentOn, smoothOn, false));
    if (strip == nullptr || !strip->IsValid())
        return false;
    // Frame i starts at column i * frameWidth, so frame 2 of 33-pixel frames begins at 66. The
    // strip is freed on return.
    for (int32_t i = 0; i < frames; ++i)
        frameBitmaps.emplace_back(CBitmap32::CreateSubRect(strip.get(), i * frameWidth, 0, frameWidth, frameHeight));
    width = frameWidth;
    height = frameHeight;
    frameCount = frames;
    return true;
}

// Tells whether a strip gives frames of 1 to kLargestFrame pixels each way. More frames than
// columns fails: 100 pixels in 200 frames makes a width of 0.
bool CSprite::StripFits(int32_t imageWidth, int32_t imageHeight, int32_t frames)
{
    const int32_t frameWidth = imageWidth / (frames < 1 ? 1 : frames);
    if (frameWidth > 0 && imageHeight > 0 && frameWidth <= kLargestFrame && imageHeight <= kLargestFrame)
        return true;
    DebugConsole.Output("CSprite::LoadStrip :: frames of %d x %d pixels cannot be made (1 to %d)\n", frameWidth,
                        imageHeight, kLargestFrame);
    return false;
}

// Second half of loading a strip. The settings go in before the rebuild because the rebuild reads
// them; InitTexture, for one, looks at preload.
void CSprite::FinishRunTimeFrames(bool preciseOn, int32_t xorigin, int32_t yorigin)
{
    xOrigin = xorigin;
    yOrigin = yorigin;
    bboxMode = kBboxAutomatic;
    preload = 1;
    precise = preciseOn ? 1 : 0;
    RebuildFromFrames();
}

// Brings everything derived from frameBitmaps up to date and must follow any change to the number
// of frames. Textures come before page entries, since the entries store the slot numbers.
void CSprite::RebuildFromFrames()
{
    frameCount = static_cast<int32_t>(frameBitmaps.size());
    InitTexture();
    InitLocalTPE();
    ComputeBoundingBox();
    CreateMask();
}

// Wraps raw pixels in a loader so that they take the same path as other images. A strip that
// cannot be cut leaves the sprite cleared.
bool CSprite::LoadFromPixels(const uint32_t* pixels, int32_t w, int32_t h, int32_t frames, bool preciseOn,
                             bool transparentOn, bool smoothOn, int32_t xorigin, int32_t yorigin, bool keepAlpha)
{
    BitmapLoader loader(pixels, w, h);
    if (!LoadStrip(loader, transparentOn, smoothOn, frames, keepAlpha)) {
        Clear();
        return false;
    }
    FinishRunTimeFrames(preciseOn, xorigin, yorigin);
    return true;
}

bool CSprite::LoadEncoded(ImageFormat format, const void* bytes, size_t length, int32_t frames, bool preciseOn,
                          bool transparentOn, bool smoothOn, int32_t xorigin, int32_t yorigin, bool keepAlpha)
{
    // The frames the header's size makes are judged before any pixel is decoded.
    const DecodedImage image =
        Image_DecodeAs(format, bytes, length, [frames](int32_t w, int32_t h) { return StripFits(w, h, frames); });
    // When decoding is refused, LoadFromPixels is not reached and the sprite keeps its old
    // contents.
    return image.pixels != nullptr && LoadFromPixels(image.pixels.get(), image.width, image.height, frames, preciseOn,
                                                     transparentOn, smoothOn, xorigin, yorigin, keepAlpha);
}

bool CSprite::LoadPNG(const void* bytes, size_t length, int32_t frames, bool preciseOn, bool transparentOn,
                      bool smoothOn, int32_t xorigin, int32_t yorigin, bool keepAlpha)
{
    return LoadEncoded(ImageFormat::Png, bytes, length, frames, preciseOn, transparentOn, smoothOn, xorigin, yorigin,
                       keepAlpha);
}

// Tries a skeleton first where the name suggests one, then an image whose format is found from its
// bytes. The unnamed flag is ignored.
bool CSprite::LoadFromFile(const char* path, int32_t frames, bool preciseOn, bool transparentOn, bool smoothOn, bool,
                           int32_t xorigin, int32_t yorigin, bool keepAlpha)
{
    // A ".json" path names a skeleton; when it does not load, the file is tried as an image.
    const size_t length = path != nullptr ? std::strlen(path) : 0;
    // The length test keeps path + length - 5 inside the string, and a null path counts as length
    // 0. LoadSkeletonFile clears this sprite only once its file has loaded, so a failed try
    // changes nothing before the image is read.
    if (length >= 5 && strcasecmp(path + length - 5, ".json") == 0 && LoadSkeletonFile(path))
        return true;
    size_t size = 0;
    void* bytes = LoadSave_ReadSaveOrBundleFile(path, &size);
    // The file's bytes must last until decoding is over, so the result is held and they are freed
    // before returning.
    const bool ok = bytes != nullptr &&
                    LoadEncoded(Image_FormatOf(bytes, size), bytes, size, frames, preciseOn, transparentOn, smoothOn,
                                xorigin, yorigin, keepAlpha);
    MEM_FREE(bytes);
    return ok;
}

// Makes a one-frame sprite. Unlike FinishRunTimeFrames, which always sets preload, it takes that
// setting from the caller.
bool CSprite::CreateFromBitmap(TBitmap* bitmap, bool preciseOn, bool transparentOn, bool smoothOn, bool preloadOn,
                               int32_t xorigin, int32_t yorigin, bool keepAlpha)
{
    Clear();
    if (bitmap == nullptr)
        return false;
    std::unique_ptr<CBitmap32> frame(keepAlpha ? CBitmap32::CreateFromTBitmapAlpha(bitmap, transparentOn, smoothOn)
                                               : CBitmap32::CreateFromTBitmap(bitmap, transparentOn, smoothOn));
    // The sprite has already been cleared, so a bitmap refused here leaves it without frames.
    if (frame == nullptr || !frame->IsValid() || frame->GetWidth() <= 0 || frame->GetHeight() <= 0 ||
        frame->GetWidth() > kLargestFrame || frame->GetHeight() > kLargestFrame)
        return false;
    width = frame->GetWidth();
    height = frame->GetHeight();
    frameCount = 1;
    transparent = transparentOn ? 1 : 0;
    smooth = smoothOn ? 1 : 0;
    frameBitmaps.push_back(std::move(frame));
    xOrigin = xorigin;
    yOrigin = yorigin;
    bboxMode = kBboxAutomatic;
    precise = preciseOn ? 1 : 0;
    preload = preloadOn ? 1 : 0;
    DebugConsole.Output("Init Texture\n");
    // Same order as RebuildFromFrames: slots first, then the entries that record them.
    InitTexture();
    DebugConsole.Output("Init local TPE\n");
    InitLocalTPE();
    DebugConsole.Output("Compute Bounding Box\n");
    ComputeBoundingBox();
    DebugConsole.Output("Create Mask\n");
    CreateMask();
    return true;
}
