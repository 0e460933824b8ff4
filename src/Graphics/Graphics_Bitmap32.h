// CBitmap32: the run-time 32-bit image of a sprite frame or a background, kept beside every texture
// made at run time so its pixels can be edited (transparency keying, edge smoothing, alpha
// transfer, resizing) and read back without the device. Pixels are width x height words
// 0xAARRGGBB (bytes blue, green, red, alpha), rows top down, in a memory-manager block the bitmap
// owns.
//
// A bitmap is valid or invalid from its creation on (only Assign changes that); an invalid bitmap
// ignores every operation and makes no texture. A valid bitmap may be empty (a side of 0).
#pragma once

#include "Graphics/Graphics_Interface.h"  // IntRect

#include <cstdint>

class CStream;
class TBitmap;

class CBitmap32 {
public:
    // Stream record versions: 540 is read and written, 800 only read.
    static constexpr int32_t kStreamVersion = 540;
    static constexpr int32_t kStreamVersionRaw = 800;

    // Gradient kinds of CreateGradient.
    enum GradientKind : int32_t {
        kGradientHorizontal = 0,
        kGradientVertical = 1,
        kGradientRectangle = 2,
        kGradientEllipse = 3,
        kGradientDoubleHorizontal = 4,
        kGradientDoubleVertical = 5,
    };

    // An invalid bitmap.
    CBitmap32() = default;
    virtual ~CBitmap32();
    CBitmap32(const CBitmap32&) = delete;
    CBitmap32& operator=(const CBitmap32&) = delete;

    // Creators: each answers a new bitmap (never nullptr) that the caller deletes; it is invalid
    // when the source cannot be taken.

    // Version 540: int32 540, boolean valid, then when valid int32 width, int32 height and a zlib
    // sub-stream of the pixel bytes. Version 800: int32 800, width, height and a plain sub-stream
    // (int32 size, bytes) of the pixel bytes. Any other version, a negative side, an image too
    // large or pixel data shorter than the image leaves the bitmap invalid.
    static CBitmap32* CreateFromStream(CStream* stream);
    static CBitmap32* CreateCopy(const CBitmap32* other);
    // The rectangle (x, y, w, h) of a valid bitmap; invalid unless it lies inside it (no side or
    // corner negative, x + w <= width, y + h <= height).
    static CBitmap32* CreateSubRect(const CBitmap32* other, int32_t x, int32_t y, int32_t w, int32_t h);
    // Every pixel the BGR colour word 0x00BBGGRR, opaque; sides below 1 become 1.
    static CBitmap32* CreateFilled(int32_t w, int32_t h, uint32_t colour);
    // From a 24-bit or 32-bit platform bitmap, every pixel opaque (a 32-bit source loses its
    // alpha). `transparent` keys out the bottom-left colour (KeyOutCornerColour), `smooth` then
    // softens the edges (SmoothEdges).
    static CBitmap32* CreateFromTBitmapKeyed(TBitmap* bitmap, bool transparent, bool smooth);
    // From a 32-bit platform bitmap with its words unchanged (alpha kept); then the same steps.
    static CBitmap32* CreateFromTBitmapAlpha(TBitmap* bitmap, bool transparent, bool smooth);
    // CreateFromTBitmapKeyed, other formats through a copy of the platform bitmap (which still
    // has its own format, so they give an invalid bitmap).
    static CBitmap32* CreateFromTBitmap(TBitmap* bitmap, bool transparent, bool smooth);
    static CBitmap32* CreateFromTBitmapChoose(TBitmap* bitmap, bool transparent, bool smooth, bool keepAlpha);
    // An opaque gradient from colour1 to colour2 (BGR words), per channel rounded to nearest,
    // halves to even; sides below 1 become 1. Kinds: see GradientKind; any other kind is black.
    static CBitmap32* CreateGradient(int32_t w, int32_t h, uint32_t colour1, uint32_t colour2, int32_t kind);

    // Takes the other's validity, size and pixels; nullptr changes nothing.
    void Assign(const CBitmap32* other);
    // Pixels with the red, green and blue of the bottom-left pixel get alpha 0; then BleedColour.
    void KeyOutCornerColour();
    // Each transparent pixel takes the colour (not the alpha) of its first opaque neighbour, left,
    // right, above, below, so filtering at the edges does not pull in the key colour.
    void BleedColour();
    // Each transparent pixel takes 0x20 of alpha from every pixel of its 3 x 3 neighbourhood that
    // has at least that much.
    void SmoothEdges();
    void SetAlphaAll(uint8_t alpha);
    // Over the area both share, alpha = min(own alpha, (r + g + b) / 3 of the other's pixel).
    void SetAlphaFrom(const CBitmap32* other);
    // Nearest-neighbour scaling; sides below 1 or an image too large change nothing.
    void Resize(int32_t w, int32_t h);
    // The extent of the pixels with non-zero alpha. Without any it stays at its starting box
    // {width - 1, height - 1, 0, 0}; an invalid or empty bitmap answers all zeros.
    IntRect GetOpaqueBounds() const;
    // New platform bitmaps (the caller deletes them): 24-bit blue, green, red, or 32-bit with the
    // bytes red, green, blue, alpha (write_png_file's order). nullptr when invalid.
    TBitmap* ToTBitmapRGB() const;
    TBitmap* ToTBitmap() const;
    // Writes the version-540 record.
    void SaveToStream(CStream* stream) const;
    // Writes the image as an 8-bit RGBA PNG file at `path`, used as given (its folder must exist),
    // in its true colours. False for an invalid or empty bitmap or when the file cannot be written
    // ("[write_png_file] File %s could not be opened for writing").
    bool SavePNG(const char* path) const;

    bool IsValid() const { return m_valid; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    // Fits an int32_t: Allocate refuses larger images.
    int32_t GetByteSize() const { return m_width * m_height * 4; }
    // The pixels (nullptr when invalid or empty) and, in *byteSize when given, their byte count.
    uint32_t* GetData(int32_t* byteSize = nullptr) const;

private:
    // Becomes a valid w x h bitmap with a new block (cleared when `clear`); false, leaving it
    // invalid and empty, when a side is negative or the block would be too large.
    bool Allocate(int32_t w, int32_t h, bool clear);
    void Release();
    size_t PixelCount() const { return static_cast<size_t>(m_width) * static_cast<size_t>(m_height); }

    bool m_valid = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint32_t* m_pixels = nullptr;
};
