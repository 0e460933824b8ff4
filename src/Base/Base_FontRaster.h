// The font rasteriser as the engine uses it: faces opened from a file or from bytes, sized, asked
// for their metrics and for glyphs rendered into coverage bitmaps. Lengths are in 1/64 pixel
// (26.6 fixed point) as the rasteriser measures them; errors are its codes, 0 for success. Only the
// FreeType/ folder beside this header speaks the library itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct FontRasterLibrary;  // one instance of the rasteriser; faces opened on it must close first
struct FontRasterFace;     // one open face

// A new library in *library (nullptr on failure).
int FontRaster_NewLibrary(FontRasterLibrary** library);
// Frees a library; nullptr is ignored.
void FontRaster_DeleteLibrary(FontRasterLibrary* library);

// Opens the first face of a font file into *face (nullptr on failure).
int FontRaster_OpenFile(FontRasterLibrary* library, const char* path, FontRasterFace** face);
// Opens the first face of font file bytes, which must outlive the face.
int FontRaster_OpenMemory(FontRasterLibrary* library, const uint8_t* bytes, size_t size, FontRasterFace** face);
// Closes a face; nullptr is ignored.
void FontRaster_CloseFace(FontRasterFace* face);

struct FontRasterFaceCloser {
    void operator()(FontRasterFace* face) const { FontRaster_CloseFace(face); }
};
using FontRasterFacePtr = std::unique_ptr<FontRasterFace, FontRasterFaceCloser>;

// Selects the face's Unicode character map; a face without one keeps its own.
int FontRaster_SelectUnicode(FontRasterFace* face);
// The em square `height` high at 72 dots an inch.
int FontRaster_SetCharSize(FontRasterFace* face, long height);
// The em square `pixels` whole pixels high.
int FontRaster_SetPixelSize(FontRasterFace* face, unsigned pixels);
// The em square (Em) or the cell of ascent and descent (Cell) `height` high.
enum class FontRasterSizing { Em, Cell };
int FontRaster_RequestSize(FontRasterFace* face, FontRasterSizing sizing, long height);

struct FontRasterSizeMetrics {
    long ascender;    // above the baseline
    long descender;   // below it, negative
    long height;      // baseline to baseline
    long maxAdvance;  // the widest advance
};
// The metrics of the face's current size; false, with *metrics untouched, when it has no size.
bool FontRaster_GetSizeMetrics(const FontRasterFace* face, FontRasterSizeMetrics* metrics);

struct FontRasterLines {
    long underlineThickness;
    long underlinePosition;  // of the underline's centre, negative below the baseline
    bool hasStrikeOut;       // the face states where its strike-out goes
    long strikeOutPosition;  // of the strike-out's top, above the baseline
};
// Underline and strike-out as the face states them at its current size; false for a face that is
// not scalable (and states none).
bool FontRaster_GetLines(const FontRasterFace* face, FontRasterLines* lines);

// Glyph indexes of characters; 0 is the face's missing glyph.
unsigned FontRaster_CharIndex(FontRasterFace* face, unsigned long character);
// The first character of the face's character map, with its glyph index (0 when there is none).
unsigned long FontRaster_FirstChar(FontRasterFace* face, unsigned* index);
// The character after `character`, with its glyph index (0 after the last).
unsigned long FontRaster_NextChar(FontRasterFace* face, unsigned long character, unsigned* index);

// How glyphs are loaded; flags combine.
constexpr int kFontRasterLoadDefault = 0;
constexpr int kFontRasterLoadNoBitmap = 1;  // outlines even where the face has bitmaps
constexpr int kFontRasterLoadRender = 2;    // rendered into the coverage bitmap at once

// Loads a glyph (by index or by character) into the face's one glyph slot, replacing the last.
int FontRaster_LoadGlyph(FontRasterFace* face, unsigned index, int flags);
int FontRaster_LoadChar(FontRasterFace* face, unsigned long character, int flags);
// Makes the loaded outline bolder, or slanted as italics are; nothing for a glyph of another kind.
void FontRaster_Embolden(FontRasterFace* face);
void FontRaster_Slant(FontRasterFace* face);
// Renders the loaded glyph into its coverage bitmap (anti-aliased).
int FontRaster_Render(FontRasterFace* face);

enum class FontRasterFormat { Outline, Bitmap, Other };
enum class FontRasterPixels { Gray, Mono, Other };

struct FontRasterBitmap {
    FontRasterPixels pixels;  // Gray: a byte a pixel; Mono: a bit a pixel, the high bit first
    const uint8_t* buffer;    // null when empty
    unsigned rows;
    unsigned width;
    int pitch;               // bytes from one row to the next; negative when the bottom row comes first
    unsigned grays;          // levels of a Gray bitmap
    int left;                // pixels from the pen to the bitmap's left column
    int top;                 // pixels from the baseline up to the bitmap's top row
};

struct FontRasterGlyph {
    FontRasterFormat format;
    long advance;   // horizontal
    long width;     // of the glyph's box
    long height;
    long bearingX;  // pen to the box's left
    long bearingY;  // baseline to the box's top
    FontRasterBitmap bitmap;
};
// The glyph in the face's slot: the last one loaded.
FontRasterGlyph FontRaster_GetGlyph(const FontRasterFace* face);
