/*
 * Holds one background picture and draws it from one of two sources: an entry of a texture page
 * inside the loaded game data (m_entry), or a texture of its own (m_slot) made from a bitmap it
 * keeps (m_bitmap). A background read by LoadFromChunk starts on the page; the creating and
 * loading methods end in TakeBitmap, which drops the entry and builds the own texture. From then
 * on GetTexture and the draw calls, which test m_entry first, use the slot. Work on pixels needs
 * m_bitmap, so a background still on a page has to go through MakeBitmapFromPage first.
 */
#include "Background/Background_Class.h"

#include "Base/Base_Bitmap.h"
#include "Base/Base_BitmapLoader.h"
#include "Base/Base_Console.h"
#include "Graphics/Graphics_Bitmap32.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics/Graphics_TextureDraw.h"
#include "Graphics_API/Graphics_Device.h"
#include "Graphics_API/Image_Decode.h"
#include "LoadSave/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Runner/Runner_ImageReader.h"
#include "Runner/Runner_Load.h"
#include "Support/Support_Angle.h"

#include <algorithm>

namespace {

// Five 32-bit words: for an entry at 1000 the name is at 1000, the flags at 1004, 1008 and 1012,
// the page offset at 1016, and the entry ends at 1020.
constexpr uint64_t kEntrySize = 20;  // name, transparent, smooth, preload, page entry
// Red sits in the low byte. It fills the placeholder that CreateOversized makes.
constexpr uint32_t kRedBgr = 0x0000FF;

// The returned pointer owns the image. It is null when the loader made no image of the pixels, so
// callers must test it or pass it to code that does, as CreateFromBitmap does.
std::unique_ptr<TBitmap> PixelsToTBitmap(const uint32_t* pixels, int32_t w, int32_t h)
{
    BitmapLoader loader(pixels, w, h);
    return std::unique_ptr<TBitmap>(loader.GetImageCount() > 0 ? loader.GetImage(0) : nullptr);
}

}  // namespace

CBackgroundImage::CBackgroundImage() = default;

CBackgroundImage::~CBackgroundImage()
{
    Clear();
}

// The texture and the bitmap are released, but the page entry is only forgotten: it points into
// the loaded game data, and Assign may have given the same pointer to other backgrounds.
void CBackgroundImage::Clear()
{
    FreeTexture();
    m_bitmap.reset();
    m_entry = nullptr;
    m_width = m_height = 0;
    m_transparent = m_smooth = m_preload = false;
}

// Clearing first means a failed check leaves no picture and no size from an earlier load. The
// flags may already hold the new values when the page entry is rejected.
bool CBackgroundImage::LoadFromChunk(CImageReader& reader, uint64_t entry, uint64_t first, uint64_t end)
{
    Clear();
    if (!reader.CheckWithin(entry, kEntrySize, first, end, "background entry"))
        return false;
    m_transparent = reader.U32At(static_cast<size_t>(entry + 4)) != 0;
    m_smooth = reader.U32At(static_cast<size_t>(entry + 8)) != 0;
    m_preload = reader.U32At(static_cast<size_t>(entry + 12)) != 0;
    // The offset comes from the data, so a nonzero one is checked for a whole TexturePageEntry
    // before it becomes a pointer. Zero skips that check.
    const uint32_t page = reader.U32At(static_cast<size_t>(entry + 16));
    if (page != 0 && !reader.Check(page, sizeof(TexturePageEntry), "background page entry"))
        return false;
    // The pointer refers to the image itself, not to a copy, so that memory must outlive this
    // background's use of it.
    m_entry = reinterpret_cast<TexturePageEntry*>(Runner_FixOffset(page, reader.Base()));
    const TexturePageEntry fields = GR_Texture_ReadEntry(m_entry);
    m_width = fields.placement[8];
    m_height = fields.placement[9];
    return true;
}

int64_t CBackgroundImage::GetTexture() const
{
    return m_entry != nullptr ? GR_Texture_EntryHandle(m_entry) : m_slot;
}

void CBackgroundImage::Draw(float x, float y)
{
    if (m_entry != nullptr)
        GR_Texture_DrawEntry(m_entry, x, y);
    else
        GR_Texture_DrawSlot(m_slot, x, y);
}

// The angle is taken in degrees and passed on in radians, so 180 becomes about 3.14159.
// DrawGeneral converts in the same way.
void CBackgroundImage::DrawExt(float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha)
{
    const float radians = angle * kDegreesToRadians;
    if (m_entry != nullptr)
        GR_Texture_DrawEntryExt(m_entry, 0, 0, x, y, xscale, yscale, radians, colour, alpha);
    else
        GR_Texture_DrawSlotExt(m_slot, 0, 0, x, y, xscale, yscale, radians, colour, alpha);
}

void CBackgroundImage::DrawStretched(float x, float y, float w, float h, uint32_t colour, float alpha)
{
    // Written as negated comparisons so that NaN is rejected along with zero and negative sizes.
    // The test of m_width and m_height also keeps the divisions below from dividing by zero.
    if (!(w > 0) || !(h > 0) || m_width <= 0 || m_height <= 0)
        return;
    // The target size becomes a scale: a background 64 wide drawn 128 wide gets an xscale of 2.
    DrawExt(x, y, w / static_cast<float>(m_width), h / static_cast<float>(m_height), 0, colour, alpha);
}

void CBackgroundImage::DrawPart(float left, float top, float width, float height, float x, float y, float xscale,
                                float yscale, uint32_t blend, float alpha)
{
    if (m_entry != nullptr)
        GR_Texture_DrawEntryPart(m_entry, left, top, width, height, x, y, xscale, yscale, 0, blend, alpha);
    else
        GR_Texture_DrawSlotPart(m_slot, left, top, width, height, x, y, xscale, yscale, 0, blend, alpha);
}

void CBackgroundImage::DrawGeneral(float left, float top, float width, float height, float x, float y, float xscale,
                                   float yscale, float angle, uint32_t colour1, uint32_t colour2, uint32_t colour3,
                                   uint32_t colour4, float alpha)
{
    const float radians = angle * kDegreesToRadians;
    if (m_entry != nullptr)
        GR_Texture_DrawEntryGeneral(m_entry, left, top, width, height, x, y, xscale, yscale, radians, colour1, colour2,
                                    colour3, colour4, alpha);
    else
        GR_Texture_DrawSlotGeneral(m_slot, left, top, width, height, x, y, xscale, yscale, radians, colour1, colour2,
                                   colour3, colour4, alpha);
}

void CBackgroundImage::DrawTiled(float x, float y, float xscale, float yscale, bool tileHorizontally,
                                 bool tileVertically, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                                 uint32_t blend, float alpha)
{
    if (m_entry != nullptr)
        GR_Texture_DrawEntryTiled(m_entry, 0, 0, x, y, xscale, yscale, tileHorizontally, tileVertically, areaLeft,
                                  areaTop, areaWidth, areaHeight, blend, alpha);
    else
        GR_Texture_DrawSlotTiled(m_slot, 0, 0, x, y, xscale, yscale, tileHorizontally, tileVertically, areaLeft,
                                 areaTop, areaWidth, areaHeight, blend, alpha);
}

void CBackgroundImage::CreateTexture()
{
    // The old slot goes first, since the next line overwrites its number and nothing could free
    // that texture afterwards.
    FreeTexture();
    m_slot = GR_Texture_CreateFromBitmap32(m_bitmap.get());
    if (m_preload)
        GR_Texture_Preload(m_slot);
}

// The slot is set to -1 so that a second call does not free the same number again, by which time
// another texture might hold it.
void CBackgroundImage::FreeTexture()
{
    GR_Texture_Free(m_slot);
    m_slot = -1;
}

// Sets neither the size nor the transparent and smooth flags: callers set those themselves. The
// entry has to be dropped here, or drawing would go on using the page instead of the new texture.
void CBackgroundImage::TakeBitmap(std::unique_ptr<CBitmap32> bitmap, bool preload)
{
    m_bitmap = std::move(bitmap);
    m_entry = nullptr;
    m_preload = preload;
    CreateTexture();
}

void CBackgroundImage::Assign(const CBackgroundImage& other)
{
    // Without this test, assigning a background to itself would destroy its bitmap before the copy
    // below could read it.
    if (&other == this)
        return;
    FreeTexture();
    m_bitmap.reset();
    m_width = other.m_width;
    m_height = other.m_height;
    m_transparent = other.m_transparent;
    m_smooth = other.m_smooth;
    m_preload = other.m_preload;
    m_entry = other.m_entry;
    // The bitmap is duplicated, so later changes to one background's pixels leave the other alone.
    // A page entry is shared as a pointer instead.
    if (other.m_bitmap != nullptr)
        m_bitmap.reset(CBitmap32::CreateCopy(other.m_bitmap.get()));
    CreateTexture();
}

// Reads this background's rectangle back from the page texture and makes it a bitmap of its own.
// False means nothing changed: there was a bitmap already, there was no entry, the rectangle was
// empty or the pixels could not be had. Size and flags stay as they were, because TakeBitmap does
// not clear them.
bool CBackgroundImage::MakeBitmapFromPage()
{
    if (m_bitmap != nullptr || m_entry == nullptr)
        return false;
    const TexturePageEntry e = GR_Texture_ReadEntry(m_entry);
    const int32_t w = e.placement[2], h = e.placement[3];
    if (w <= 0 || h <= 0)
        return false;
    uint32_t* pixels =
        Graphics::ReadTexturePixels(GR_Texture_GetDeviceTexture(e.texture), e.placement[0], e.placement[1], w, h);
    if (pixels == nullptr)
        return false;
    std::unique_ptr<TBitmap> image = PixelsToTBitmap(pixels, w, h);
    MEM_FREE(pixels);
    if (image == nullptr)
        return false;
    TakeBitmap(std::unique_ptr<CBitmap32>(CBitmap32::CreateFromTBitmapAlpha(image.get(), false, false)), m_preload);
    return true;
}

// A null or empty image returns false and leaves the present picture in place. One that is too
// large returns true, although what the background then holds is the red placeholder.
bool CBackgroundImage::CreateFromBitmap(TBitmap* image, bool transparent, bool smooth, bool preload, bool keepAlpha)
{
    if (image == nullptr || image->GetWidth() <= 0 || image->GetHeight() <= 0)
        return false;
    if (image->GetWidth() > kLargestSide || image->GetHeight() > kLargestSide) {
        CreateOversized(image->GetWidth(), image->GetHeight(), transparent, smooth, preload);
        return true;
    }
    Clear();
    m_transparent = transparent;
    m_smooth = smooth;
    m_width = image->GetWidth();
    m_height = image->GetHeight();
    TakeBitmap(std::unique_ptr<CBitmap32>(keepAlpha ? CBitmap32::CreateFromTBitmapAlpha(image, transparent, smooth)
                                                    : CBitmap32::CreateFromTBitmap(image, transparent, smooth)),
               preload);
    return true;
}

// Each side is limited separately, so the placeholder need not keep the proportions: twice the
// limit by 100 becomes the limit by 100.
void CBackgroundImage::CreateOversized(int32_t w, int32_t h, bool transparent, bool smooth, bool preload)
{
    Clear();
    m_transparent = transparent;
    m_smooth = smooth;
    DebugConsole.Output("Error creating background: image width or height exceeds maximum texture size of %d\n",
                        kLargestSide);
    m_width = std::min(w, kLargestSide);
    m_height = std::min(h, kLargestSide);
    TakeBitmap(std::unique_ptr<CBitmap32>(CBitmap32::CreateFilled(m_width, m_height, kRedBgr)), preload);
}

void CBackgroundImage::CreateColour(int32_t w, int32_t h, uint32_t colour, bool preload)
{
    Clear();
    // Sides are forced into 1 to kLargestSide, so a width of 0 or -5 gives 1. The members are then
    // read back from the bitmap and hold the size really made, not the one asked for.
    std::unique_ptr<CBitmap32> bitmap(
        CBitmap32::CreateFilled(std::clamp(w, 1, kLargestSide), std::clamp(h, 1, kLargestSide), colour));
    m_width = bitmap->GetWidth();
    m_height = bitmap->GetHeight();
    TakeBitmap(std::move(bitmap), preload);
}

void CBackgroundImage::CreateGradient(int32_t w, int32_t h, uint32_t colour1, uint32_t colour2, int32_t kind,
                                      bool preload)
{
    Clear();
    std::unique_ptr<CBitmap32> bitmap(CBitmap32::CreateGradient(
        std::clamp(w, 1, kLargestSide), std::clamp(h, 1, kLargestSide), colour1, colour2, kind));
    m_width = bitmap->GetWidth();
    m_height = bitmap->GetHeight();
    TakeBitmap(std::move(bitmap), preload);
}

void CBackgroundImage::SetAlphaFromBackground(const CBackgroundImage& other)
{
    if (m_bitmap == nullptr || other.m_bitmap == nullptr) {
        DebugConsole.Output("Both bitmaps need to be duplicated first\n");
        return;
    }
    m_bitmap->SetAlphaFrom(other.m_bitmap.get());
    // The texture was made from the pixels before the change, so it has to be built again for the
    // new alpha to be drawn.
    CreateTexture();
}

bool CBackgroundImage::LoadFromFile(const char* path, bool transparent, bool smooth, bool preload, bool keepAlpha)
{
    size_t size = 0;
    void* bytes = LoadSave_ReadSaveOrBundleFile(path, &size);
    // PNG, JPEG or GIF, told by the first bytes.
    const bool ok = bytes != nullptr && CreateFromEncodedData(Image_FormatOf(bytes, size), bytes, size, transparent,
                                                              smooth, preload, keepAlpha);
    // Freed only after the decoding has finished with the bytes, and on the failing path as well.
    MEM_FREE(bytes);
    return ok;
}

bool CBackgroundImage::CreateFromPixels(const uint32_t* pixels, int32_t w, int32_t h, bool transparent, bool smooth,
                                        bool preload, bool keepAlpha)
{
    std::unique_ptr<TBitmap> image = PixelsToTBitmap(pixels, w, h);
    return CreateFromBitmap(image.get(), transparent, smooth, preload, keepAlpha);
}

// A refused size is told apart from undecodable data by declaredWidth, which stays 0 unless the
// callback turns the image down. Undecodable data returns false with the old picture untouched; a
// refused size gives the placeholder and returns true.
bool CBackgroundImage::CreateFromEncodedData(ImageFormat format, const void* bytes, size_t length, bool transparent,
                                             bool smooth, bool preload, bool keepAlpha)
{
    // A side beyond the largest is seen in the header: the image is not decoded.
    int32_t declaredWidth = 0;
    int32_t declaredHeight = 0;
    const DecodedImage image = Image_DecodeAs(format, bytes, length, [&](int32_t w, int32_t h) {
        // A side exactly at the limit is still decoded, the same bound CreateFromBitmap applies.
        if (w <= kLargestSide && h <= kLargestSide)
            return true;
        declaredWidth = w;
        declaredHeight = h;
        return false;
    });
    if (image.pixels != nullptr)
        return CreateFromPixels(image.pixels.get(), image.width, image.height, transparent, smooth, preload, keepAlpha);
    if (declaredWidth <= 0)
        return false;
    CreateOversized(declaredWidth, declaredHeight, transparent, smooth, preload);
    return true;
}

bool CBackgroundImage::CreateFromPNGData(const void* bytes, size_t length, bool transparent, bool smooth, bool preload,
                                         bool keepAlpha)
{
    return CreateFromEncodedData(ImageFormat::Png, bytes, length, transparent, smooth, preload, keepAlpha);
}

// Null while the background is still drawn from a page, since there is no bitmap to convert until
// MakeBitmapFromPage has succeeded.
TBitmap* CBackgroundImage::ToTBitmap() const
{
    return m_bitmap != nullptr ? m_bitmap->ToTBitmapRGB() : nullptr;
}
