// "FONT": one entry per font, its glyphs rendered with FreeType onto one sheet on the texture
// pages, and the character map that ends the chunk.
#include <json-c/json.h>

#include <vector>

#include "packgame/Pack_FontRaster.h"
#include "packgame/Pack_Media.h"
#include "packgame/Pack_MediaInput.h"
#include "packgame/Pack_MediaState.h"

namespace packgame {

namespace {

constexpr int kFontMaxPoints = 1024;
constexpr int kFontMaxDpi = 1200;
// The top of the range fits the 16-bit character field that WriteGlyph writes.
constexpr int kFontMaxCharacter = 0xFFFF;
constexpr int kCharacterMapSize = 256;

struct SFontInput {
    std::string name;
    std::string file;
    SPackFontRequest request;
};

// Fills `input` from one font's json object, leaving the request's data and size for WriteFont to
// set. The 64-bit locals start from the request's defaults (12 points, 72 dpi, characters 32 to
// 127), so those are what is copied back where Int stores nothing.
bool ReadFont(CPackContext& ctx, CPackObject& obj, SFontInput& input)
{
    int64_t points = input.request.points;
    int64_t first = input.request.first;
    int64_t last = input.request.last;
    int64_t dpi = input.request.dpi;
    if (!obj.CheckKeys({"name", "ttf", "size", "dpi", "bold", "italic", "first", "last"}) ||
        !obj.String("name", input.name, true) || !obj.String("ttf", input.file, true) ||
        !obj.Int("size", points, 1, kFontMaxPoints) || !obj.Int("dpi", dpi, 1, kFontMaxDpi) ||
        !obj.Bool("bold", input.request.bold) || !obj.Bool("italic", input.request.italic) ||
        !obj.Int("first", first, 0, kFontMaxCharacter) || !obj.Int("last", last, 0, kFontMaxCharacter))
        return false;
    // Both ends are inclusive, so first 65 with last 65 is a valid font of one character.
    if (last < first)
        return ctx.Fail(obj.Key("last"), "below first (" + std::to_string(first) + ")");
    // The narrowing loses nothing: the checks above cap every value at 65535 or less.
    input.request.points = static_cast<int>(points);
    input.request.dpi = static_cast<int>(dpi);
    input.request.first = static_cast<int>(first);
    input.request.last = static_cast<int>(last);
    return true;
}

// One glyph record is eight 16-bit fields, 16 bytes; x and y are places in the font's own sheet,
// not on a texture page.
void WriteGlyph(CPackChunk& chunk, const SPackGlyph& glyph)
{
    chunk.U16(glyph.character);
    chunk.I16(static_cast<int16_t>(glyph.x));
    chunk.I16(static_cast<int16_t>(glyph.y));
    chunk.I16(static_cast<int16_t>(glyph.width));
    chunk.I16(static_cast<int16_t>(glyph.height));
    chunk.I16(static_cast<int16_t>(glyph.shift));
    chunk.I16(static_cast<int16_t>(glyph.offset));
    chunk.U16(0);
}

// Every step that can fail comes before the first write, so a font that is refused appends nothing
// of its own to the chunk.
bool WriteFont(CPackContext& ctx, CPackMediaState& media, CPackChunk& chunk, json_object* json,
               const std::string& where)
{
    CPackObject obj(ctx, json, where);
    SFontInput input;
    if (!ReadFont(ctx, obj, input))
        return false;
    std::vector<uint8_t> bytes;
    if (!ctx.ReadFile(obj.Key("ttf"), input.file, bytes))
        return false;
    // The request only points into `bytes`, which must therefore stay alive and unchanged until
    // Pack_RasterFont returns.
    input.request.data = bytes.data();
    input.request.size = bytes.size();
    SPackFontRaster raster;
    std::string error;
    if (!Pack_RasterFont(input.request, raster, error))
        return ctx.Fail(obj.Key("ttf"), Pack_Quoted(input.file) + ": " + error);
    // The sheet is moved out here and must not be used afterwards; the face name and glyphs in
    // `raster` are still needed below.
    const int item = media.AddImage(ctx, obj.Key("ttf"), std::move(raster.sheet));
    if (item < 0)
        return false;

    chunk.String(input.name);
    chunk.String(raster.faceName.empty() ? input.name : raster.faceName);
    chunk.I32(input.request.points);
    chunk.U32(input.request.bold ? 1 : 0);
    chunk.U32(input.request.italic ? 1 : 0);
    chunk.U32(static_cast<uint32_t>(input.request.first));  // charset and antialias left at their defaults
    chunk.I32(input.request.last);
    media.ReferenceEntry(chunk, item);
    chunk.F32(1.0f);
    chunk.F32(1.0f);
    // Counts the glyphs really rendered, not the range asked for: 32 to 127 is 96 characters, but
    // a face lacking one of them gives 95.
    chunk.U32(static_cast<uint32_t>(raster.glyphs.size()));
    std::vector<uint32_t> slots;
    // The whole offset table is reserved before any record, then filled as the records are
    // written. With three glyphs the table takes 12 bytes and the records start 12, 28 and 44
    // bytes after its beginning.
    for (size_t i = 0; i < raster.glyphs.size(); ++i)
        slots.push_back(chunk.Reserve32());
    for (size_t i = 0; i < raster.glyphs.size(); ++i) {
        chunk.SetOffset(slots[i], chunk.Here());
        WriteGlyph(chunk, raster.glyphs[i]);
    }
    return true;
}

}  // namespace

bool Pack_WriteFonts(CPackContext& ctx, json_object* fonts)
{
    size_t count = 0;
    if (!Pack_MediaList(ctx, fonts, "fonts", count))
        return false;
    CPackMediaState& media = Pack_GetMediaState(ctx);
    CPackChunk& chunk = ctx.Chunk("FONT");
    const uint32_t first = chunk.BeginList(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        // Set before WriteFont appends anything, while the chunk still stands at this font's
        // start.
        chunk.SetListEntry(first, static_cast<uint32_t>(i));
        if (!WriteFont(ctx, media, chunk, json_object_array_get_idx(fonts, i), Pack_ElementKey("fonts", i)))
            return false;
    }
    // The chunk ends with the map that sprite fonts take their characters from: Latin-1, so
    // entry i is character i.
    chunk.Align(4);
    for (int i = 0; i < kCharacterMapSize; ++i)
        chunk.U16(static_cast<uint16_t>(i));
    return true;
}

}  // namespace packgame
