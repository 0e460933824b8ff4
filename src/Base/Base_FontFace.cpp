// The font handle on FreeType: one library and one face per handle, sized as GDI sizes fonts,
// with bold and italic synthesised when the file found lacks them.
#include "Base/Base_FontFace.h"

#include "Base/Base_Bitmap.h"
#include "Base/Base_FontFiles.h"
#include "Support/Support_Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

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
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
    CFontFace(const CFontFace&) = delete;
    CFontFace& operator=(const CFontFace&) = delete;

    FT_Library library = nullptr;
    FT_Face face = nullptr;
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

int RoundPixels(FT_Pos value)
{
    return static_cast<int>((value + 32) >> 6);
}

int CeilPixels(FT_Pos value)
{
    return static_cast<int>((value + 63) >> 6);
}

bool SetSize(FT_Face face, int height)
{
    if (height == 0)
        height = kFontFaceDefaultHeight;
    const long magnitude = std::min(std::labs(static_cast<long>(height)), static_cast<long>(kFontFaceMaxHeight));
    FT_Size_RequestRec request{};
    // A positive height is the cell (ascent + descent), a negative one the em square.
    request.type = height > 0 ? FT_SIZE_REQUEST_TYPE_REAL_DIM : FT_SIZE_REQUEST_TYPE_NOMINAL;
    request.height = magnitude * 64;
    if (FT_Request_Size(face, &request) == 0)
        return true;
    request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;  // bitmap-only faces know no other
    return FT_Request_Size(face, &request) == 0;
}

// Loads (and, when asked, renders) the glyph of a character into the face's slot.
bool LoadGlyph(CFontFace* font, char32_t codePoint, bool render)
{
    FT_Face face = font->face;
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    // Outlines first so bold and italic can be synthesised; bitmap-only faces load as they are.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0 &&
        FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (font->embolden)
            FT_GlyphSlot_Embolden(slot);
        if (font->slant)
            FT_GlyphSlot_Oblique(slot);
    }
    if (render && slot->format != FT_GLYPH_FORMAT_BITMAP)
        return FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0;
    return true;
}

int AdvanceOf(CFontFace* font, char32_t codePoint)
{
    return LoadGlyph(font, codePoint, false) ? RoundPixels(font->face->glyph->advance.x) : 0;
}

void ComputeMetrics(CFontFace* font)
{
    FT_Face face = font->face;
    const FT_Size_Metrics& size = face->size->metrics;
    FontMetrics& metrics = font->metrics;
    metrics.ascent = CeilPixels(size.ascender);
    metrics.descent = CeilPixels(-size.descender);
    metrics.height = metrics.ascent + metrics.descent;
    metrics.averageWidth = AdvanceOf(font, U'x');

    // Underline and strike-out as the font states them; rough shares of the ascent otherwise.
    font->lineThickness = std::max(1, metrics.height / 14);
    font->underlineTop = std::max(1, metrics.descent / 2);
    font->strikeTop = metrics.ascent * 3 / 10;
    if (!FT_IS_SCALABLE(face))
        return;
    const FT_Fixed scale = size.y_scale;
    const int thickness = RoundPixels(FT_MulFix(face->underline_thickness, scale));
    if (thickness > 0)
        font->lineThickness = thickness;
    font->underlineTop = RoundPixels(-FT_MulFix(face->underline_position, scale)) - font->lineThickness / 2;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0)
        font->strikeTop = RoundPixels(FT_MulFix(os2->yStrikeoutPosition, scale));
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

void BlitGlyph(const Canvas& canvas, const FT_Bitmap& glyph, int64_t left, int64_t top)
{
    if (glyph.pixel_mode != FT_PIXEL_MODE_GRAY && glyph.pixel_mode != FT_PIXEL_MODE_MONO)
        return;
    const int64_t pitch = glyph.pitch;
    for (unsigned row = 0; row < glyph.rows; ++row) {
        // A negative pitch stores the bottom row first.
        const int64_t stored = pitch >= 0 ? row : glyph.rows - 1 - row;
        const uint8_t* bytes = glyph.buffer + stored * (pitch >= 0 ? pitch : -pitch);
        for (unsigned column = 0; column < glyph.width; ++column) {
            unsigned coverage;
            if (glyph.pixel_mode == FT_PIXEL_MODE_GRAY)
                coverage = bytes[column] * 255u / std::max(1u, static_cast<unsigned>(glyph.num_grays) - 1);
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
    if (FT_Init_FreeType(&font->library) != 0) {
        font->library = nullptr;
        return nullptr;
    }
    if (FT_New_Face(font->library, file.path.c_str(), 0, &font->face) != 0) {
        font->face = nullptr;
        return nullptr;
    }
    FT_Select_Charmap(font->face, FT_ENCODING_UNICODE);  // a face without one keeps its own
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
        const FT_GlyphSlot slot = face->face->glyph;
        BlitGlyph(canvas, slot->bitmap, pen + slot->bitmap_left, baseline - slot->bitmap_top);
        pen += RoundPixels(slot->advance.x);
    });
    if (face->underline)
        FillLine(canvas, x, baseline + face->underlineTop, pen - x, face->lineThickness);
    if (face->strikeOut)
        FillLine(canvas, x, baseline - face->strikeTop, pen - x, face->lineThickness);
    return true;
}
