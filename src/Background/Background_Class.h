// A background: one image, either on a texture page of the data file (a page entry) or made at
// run time (a 32-bit bitmap with a texture slot of its own). The background table
// (Background_Table.h) owns every background.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Graphics/Graphics_ContentGeneration.h"

class CBitmap32;
class CImageReader;
class TBitmap;
struct TexturePageEntry;
enum class ImageFormat;

class CBackgroundImage {
public:
    // The largest side of a run-time image; larger ones become a red image of the clamped size.
    static constexpr int32_t kLargestSide = 4096;

    CBackgroundImage();
    ~CBackgroundImage();
    CBackgroundImage(const CBackgroundImage&) = delete;
    CBackgroundImage& operator=(const CBackgroundImage&) = delete;

    // Renewed when the content is replaced; a web load fills only the content it was started for.
    CContentGeneration generation;

    // Frees bitmap and slot and zeroes the fields.
    void Clear();
    // Fills it from the "BGND" entry at image offset `entry` inside the chunk [first, end); false,
    // with a failure line from the reader, for a damaged entry.
    bool LoadFromChunk(CImageReader& reader, uint64_t entry, uint64_t first, uint64_t end);

    // background_get_texture: the handle of the page entry when there is one, else the slot id.
    int64_t GetTexture() const;
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    bool GetTransparent() const { return m_transparent; }
    bool GetSmooth() const { return m_smooth; }
    bool GetPreload() const { return m_preload; }
    int32_t GetTextureSlot() const { return m_slot; }
    const CBitmap32* GetBitmap() const { return m_bitmap.get(); }
    TexturePageEntry* GetPageEntry() const { return m_entry; }

    // Drawing with origin (0, 0): angles in degrees, colours 0x00BBGGRR.
    void Draw(float x, float y);
    void DrawExt(float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha);
    void DrawStretched(float x, float y, float w, float h, uint32_t colour, float alpha);
    void DrawPart(float left, float top, float width, float height, float x, float y, float xscale, float yscale,
                  uint32_t blend, float alpha);
    void DrawGeneral(float left, float top, float width, float height, float x, float y, float xscale, float yscale,
                     float angle, uint32_t colour1, uint32_t colour2, uint32_t colour3, uint32_t colour4, float alpha);
    void DrawTiled(float x, float y, float xscale, float yscale, bool tileHorizontally, bool tileVertically,
                   float areaLeft, float areaTop, float areaWidth, float areaHeight, uint32_t blend, float alpha);

    // Makes the slot from the bitmap again (-1 without one).
    void CreateTexture();
    void FreeTexture();
    // Takes a copy of the other's image, size and flags.
    void Assign(const CBackgroundImage& other);
    // Reads a page-entry image back into a bitmap of its own; false when it has a bitmap already
    // or the pixels cannot be read.
    bool MakeBitmapFromPage();
    // The core of every run-time creation; false (background unchanged) without an image.
    bool CreateFromBitmap(TBitmap* image, bool transparent, bool smooth, bool preload, bool keepAlpha);
    void CreateColour(int32_t w, int32_t h, uint32_t colour, bool preload);
    void CreateGradient(int32_t w, int32_t h, uint32_t colour1, uint32_t colour2, int32_t kind, bool preload);
    // "Both bitmaps need to be duplicated first" unless both hold bitmaps.
    void SetAlphaFromBackground(const CBackgroundImage& other);
    // A PNG file from the save folder, else the program's folder; false (background unchanged)
    // when the file is missing or is not a PNG image.
    bool LoadFromFile(const char* path, bool transparent, bool smooth, bool preload, bool keepAlpha);
    // 32-bit pixels 0xAARRGGBB; false when they make no image.
    bool CreateFromPixels(const uint32_t* pixels, int32_t w, int32_t h, bool transparent, bool smooth, bool preload,
                          bool keepAlpha);
    // Encoded bytes decoded as `format` (PNG, JPEG or GIF) made into the image; false (background
    // unchanged) when they do not decode. An image whose header declares a side beyond kLargestSide
    // becomes the red image at once, without being decoded.
    bool CreateFromEncodedData(ImageFormat format, const void* bytes, size_t length, bool transparent, bool smooth,
                               bool preload, bool keepAlpha);
    // CreateFromEncodedData as PNG.
    bool CreateFromPNGData(const void* bytes, size_t length, bool transparent, bool smooth, bool preload,
                           bool keepAlpha);
    // A new 24-bit platform bitmap of the image (the caller deletes it); nullptr without a bitmap.
    TBitmap* ToTBitmap() const;

private:
    // An image of w x h too large to be made: the red image of the clamped size, with a line that
    // says why.
    void CreateOversized(int32_t w, int32_t h, bool transparent, bool smooth, bool preload);
    // Takes a new bitmap: page entry dropped, slot made.
    void TakeBitmap(std::unique_ptr<CBitmap32> bitmap, bool preload);

    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_transparent = false;
    bool m_smooth = false;
    bool m_preload = false;
    int32_t m_slot = -1;
    std::unique_ptr<CBitmap32> m_bitmap;
    TexturePageEntry* m_entry = nullptr;  // into the loaded game data; not owned
};
