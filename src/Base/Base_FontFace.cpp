// The font handle on the font rasteriser: one library and one face per handle, sized as GDI sizes
// fonts, with bold and italic synthesised when the file found lacks them.
#include "Base/Base_FontFace.h"

#include "Base/Base_Bitmap.h"
#include "Base/Base_FontFiles.h"
#include "Base/Base_FontRaster.h"
#include "Support/Support_Utf8.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

class CFontFace {
public:
    CFontFace() = default;
    ~CFontFace()
    {
        FontRaster_CloseFace(face);
        FontRaster_DeleteLibrary(library);
    }
    CFontFace(const CFontFace&) = delete;
    CFontFace& operator=(const CFontFace&) = delete;

    FontRasterLibrary* library = nullptr;
    FontRasterFace* face = nullptr;
    std::string file;
    bool embolden = false;  // the file is not bold but bold was asked for
    bool slant = false;     // the file is upright but italic was asked for
    bool underline = false;
    bool strikeOut = false;
    FontMetrics metrics{};
    int underlineTop = 0;  // pixels below the baseline to the line's top
    int strikeTop = 0;     // pixels above the baseline to the line's top
    int lineThickness = 1;
};

namespace {

int RoundPixels(long value)
{
    return static_cast<int>((value + 32) >> 6);
}

int CeilPixels(long value)
{
    return static_cast<int>((value + 63) >> 6);
}

bool SetSize(FontRasterFace* face, int height)
{
    if (height == 0)
        height = kFontFaceDefaultHeight;
    const long magnitude = std::min(std::labs(static_cast<long>(height)), static_cast<long>(kFontFaceMaxHeight));
    // A positive height is the cell (ascent + descent), a negative one the em square.
    const FontRasterSizing sizing = height > 0 ? FontRasterSizing::Cell : FontRasterSizing::Em;
    if (FontRaster_RequestSize(face, sizing, magnitude * 64) == 0)
        return true;
    // Bitmap-only faces know no other than the em square.
    return FontRaster_RequestSize(face, FontRasterSizing::Em, magnitude * 64) == 0;
}

// Loads (and, when asked, renders) the glyph of a character into the face's slot.
bool LoadGlyph(CFontFace* font, char32_t codePoint, bool render)
{
    FontRasterFace* face = font->face;
    const unsigned index = FontRaster_CharIndex(face, codePoint);
    // Outlines first so bold and italic can be synthesised; bitmap-only faces load as they are.
    if (FontRaster_LoadGlyph(face, index, kFontRasterLoadNoBitmap) != 0 &&
        FontRaster_LoadGlyph(face, index, kFontRasterLoadDefault) != 0)
        return false;
    if (font->embolden)
        FontRaster_Embolden(face);
    if (font->slant)
        FontRaster_Slant(face);
    if (render && FontRaster_GetGlyph(face).format != FontRasterFormat::Bitmap)
        return FontRaster_Render(face) == 0;
    return true;
}

int AdvanceOf(CFontFace* font, char32_t codePoint)
{
    return LoadGlyph(font, codePoint, false) ? RoundPixels(FontRaster_GetGlyph(font->face).advance) : 0;
}

void ComputeMetrics(CFontFace* font)
{
    FontRasterSizeMetrics size{};
    FontRaster_GetSizeMetrics(font->face, &size);
    FontMetrics& metrics = font->metrics;
    metrics.ascent = CeilPixels(size.ascender);
    metrics.descent = CeilPixels(-size.descender);
    metrics.height = metrics.ascent + metrics.descent;
    metrics.averageWidth = AdvanceOf(font, U'x');

    // Underline and strike-out as the font states them; rough shares of the ascent otherwise.
    font->lineThickness = std::max(1, metrics.height / 14);
    font->underlineTop = std::max(1, metrics.descent / 2);
    font->strikeTop = metrics.ascent * 3 / 10;
    FontRasterLines lines{};
    if (!FontRaster_GetLines(font->face, &lines))
        return;
    const int thickness = RoundPixels(lines.underlineThickness);
    if (thickness > 0)
        font->lineThickness = thickness;
    font->underlineTop = RoundPixels(-lines.underlinePosition) - font->lineThickness / 2;
    if (lines.hasStrikeOut)
        font->strikeTop = RoundPixels(lines.strikeOutPosition);
}

// Where text is drawn: the rows of a 24-bit or 32-bit bitmap and the colour's channels in pixel
// byte order (blue, green, red).
struct Canvas {
    uint8_t* pixels;
    int64_t width;
    int64_t height;
    int64_t stride;
    int bytesPerPixel;
    uint8_t channel[3];
};

void Blend(const Canvas& canvas, int64_t x, int64_t y, unsigned coverage)
{
    if (coverage == 0 || x < 0 || y < 0 || x >= canvas.width || y >= canvas.height)
        return;
    uint8_t* pixel = canvas.pixels + y * canvas.stride + x * canvas.bytesPerPixel;
    for (int k = 0; k < 3; ++k) {
        const int delta = (static_cast<int>(canvas.channel[k]) - pixel[k]) * static_cast<int>(coverage);
        pixel[k] = static_cast<uint8_t>(pixel[k] + (delta >= 0 ? delta + 127 : delta - 127) / 255);
    }
}

void BlitGlyph(const Canvas& canvas, const FontRasterBitmap& glyph, int64_t left, int64_t top)
{
    if (glyph.pixels != FontRasterPixels::Gray && glyph.pixels != FontRasterPixels::Mono)
        return;
    const int64_t pitch = glyph.pitch;
    for (unsigned row = 0; row < glyph.rows; ++row) {
        // A negative pitch stores the bottom row first.
        const int64_t stored = pitch >= 0 ? row : glyph.rows - 1 - row;
        const uint8_t* bytes = glyph.buffer + stored * (pitch >= 0 ? pitch : -pitch);
        for (unsigned column = 0; column < glyph.width; ++column) {
            unsigned coverage;
            if (glyph.pixels == FontRasterPixels::Gray)
                coverage = bytes[column] * 255u / std::max(1u, glyph.grays - 1);
            else
                coverage = (bytes[column >> 3] & (0x80 >> (column & 7))) ? 255 : 0;
            Blend(canvas, left + column, top + row, coverage);
        }
    }
}

void FillLine(const Canvas& canvas, int64_t left, int64_t top, int64_t width, int thickness)
{
    for (int64_t y = std::max<int64_t>(top, 0); y < std::min(top + thickness, canvas.height); ++y) {
        for (int64_t x = std::max<int64_t>(left, 0); x < std::min(left + width, canvas.width); ++x)
            Blend(canvas, x, y, 255);
    }
}

// Calls `each` with every character of a UTF-8 text.
template <typename Each> void ForEachCharacter(const char* text, Each each)
{
    std::string_view rest(text);
    while (!rest.empty()) {
        const Utf8Char character = Utf8_DecodeOne(rest);
        each(character.codePoint);
        rest.remove_prefix(character.length);
    }
}

}  // namespace

CFontFace* FontFace_Create(const FontFaceRequest& request)
{
    FontFile file;
    if (!FontFiles_Resolve(request.faceName, request.bold, request.italic, &file))
        return nullptr;
    auto font = std::make_unique<CFontFace>();
    if (FontRaster_NewLibrary(&font->library) != 0)
        return nullptr;
    if (FontRaster_OpenFile(font->library, file.path.c_str(), &font->face) != 0)
        return nullptr;
    FontRaster_SelectUnicode(font->face);  // a face without one keeps its own
    if (!SetSize(font->face, request.height))
        return nullptr;
    font->file = file.path;
    font->embolden = request.bold && !file.bold;
    font->slant = request.italic && !file.italic;
    font->underline = request.underline;
    font->strikeOut = request.strikeOut;
    ComputeMetrics(font.get());
    return font.release();
}

void FontFace_Delete(CFontFace* face)
{
    delete face;
}

const char* FontFace_GetFile(const CFontFace* face)
{
    return face ? face->file.c_str() : "";
}

FontMetrics FontFace_GetMetrics(const CFontFace* face)
{
    return face ? face->metrics : FontMetrics{};
}

int FontFace_MeasureText(CFontFace* face, const char* text)
{
    if (!face || !text)
        return 0;
    int width = 0;
    ForEachCharacter(text, [&](char32_t codePoint) { width += AdvanceOf(face, codePoint); });
    return width;
}

bool FontFace_DrawText(CFontFace* face, TBitmap* bitmap, int x, int y, const char* text, uint32_t colour)
{
    if (!face || !bitmap || !text)
        return false;
    const int type = bitmap->GetPixelType();
    if (type != kBitmapType24 && type != kBitmapType32)
        return false;
    int stride = 0;
    uint8_t* pixels = bitmap->GetScanline(0, nullptr, &stride);
    if (!pixels)
        return false;
    const Canvas canvas{
        pixels,
        bitmap->GetWidth(),
        bitmap->GetHeight(),
        stride,
        type == kBitmapType24 ? 3 : 4,
        {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour)}};

    const int64_t baseline = int64_t{y} + face->metrics.ascent;
    int64_t pen = x;
    ForEachCharacter(text, [&](char32_t codePoint) {
        if (!LoadGlyph(face, codePoint, true))
            return;
        const FontRasterGlyph glyph = FontRaster_GetGlyph(face->face);
        BlitGlyph(canvas, glyph.bitmap, pen + glyph.bitmap.left, baseline - glyph.bitmap.top);
        pen += RoundPixels(glyph.advance);
    });
    if (face->underline)
        FillLine(canvas, x, baseline + face->underlineTop, pen - x, face->lineThickness);
    if (face->strikeOut)
        FillLine(canvas, x, baseline - face->strikeTop, pen - x, face->lineThickness);
    return true;
}
