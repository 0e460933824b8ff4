// Our stand-in for a GDI font handle: a font file opened with FreeType at one size, with the
// weight, slant, underline and strike-out GDI would give it, and text drawn into a bitmap. Each
// handle owns its FreeType library and face, so handles are independent of one another.
#pragma once

#include <cstdint>
#include <memory>

class CFontFace;
class TBitmap;

struct FontFaceRequest {
    // As GDI takes it: below 0 the character (em) height in pixels, above 0 the cell height
    // (ascent + descent), 0 the default size. Magnitudes above kFontFaceMaxHeight are clamped.
    int height;
    bool bold;
    bool italic;
    bool underline;
    bool strikeOut;
    const char* faceName;  // a family name; null or not installed: DejaVu Sans
};

constexpr int kFontFaceDefaultHeight = 16;  // cell height for a requested height of 0
constexpr int kFontFaceMaxHeight = 2048;

struct FontMetrics {
    int ascent;        // pixels above the baseline
    int descent;       // pixels below it
    int height;        // ascent + descent
    int averageWidth;  // advance of "x"
};

// A new handle, or nullptr when no font file could be opened.
CFontFace* FontFace_Create(const FontFaceRequest& request);
// Deletes a handle; nullptr is ignored.
void FontFace_Delete(CFontFace* face);

struct FontFaceDeleter {
    void operator()(CFontFace* face) const { FontFace_Delete(face); }
};
using FontFacePtr = std::unique_ptr<CFontFace, FontFaceDeleter>;

// The font file the handle was made from.
const char* FontFace_GetFile(const CFontFace* face);
FontMetrics FontFace_GetMetrics(const CFontFace* face);
// Advance width in pixels of a UTF-8 text (ill-formed parts count as U+FFFD).
int FontFace_MeasureText(CFontFace* face, const char* text);
// Draws a UTF-8 text into a 24-bit or 32-bit bitmap with the top of its first cell at (x, y), as
// GDI places text by default; colour is 0x00BBGGRR. Glyphs are blended over the pixels by their
// coverage and clipped to the bitmap; alpha bytes are left as they are. The bitmap's image is made
// when it has none. False for a null text, handle or bitmap, or a bitmap of another pixel type.
bool FontFace_DrawText(CFontFace* face, TBitmap* bitmap, int x, int y, const char* text, uint32_t colour);
