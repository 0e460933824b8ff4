/*
 * Packs small games from JSON text, PNG frames, sound bytes and fonts written to a scratch folder,
 * then reads the resulting data file back and compares it with what went in. Tests that check the
 * layout of the media chunks call the fixture's Pack, which runs the media writers directly, while
 * those concerned with whole-file order, audio engine choice or files placed beside the output go
 * through Pack_Game. Either way the bytes are walked with CPackWalker, which follows absolute
 * offsets from chunk to list to record to page entry to decoded page. The refusal tests feed
 * broken input and look for a part of the error text, which names the JSON path at fault.
 */
#include "packgame/Pack_Media.h"

#include <gtest/gtest.h>
#include <json-c/json.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Support/SupportTestFolder.h"
#include "TestPaths.h"
#include "Tools/PackMediaWalker.h"
#include "packgame/Pack_Atlas.h"
#include "packgame/Pack_Game.h"
#include "packgame/Pack_Layout.h"
#include "packgame/Pack_Mask.h"
#include "packgame/Pack_Png.h"

namespace {

using namespace packgame;

// A system font, not a fixture, so the tests that need it skip themselves when the file is absent.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Pixels that all differ from one another, opaque inside `solid` (inclusive), clear elsewhere.
SPackImage PatternImage(int width, int height, int seed, SPackBox solid)
{
    // Colours are written for clear pixels too, and the seed shifts them, so two images with one
    // solid box still have different bytes. Alpha inside the box runs from 128 to 227 and is never
    // 0 there. A box whose left is greater than its right, such as {20, 20, 19, 19}, matches no
    // pixel and leaves the image wholly clear.
    SPackImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.Pixel(x, y);
            p[0] = static_cast<uint8_t>(x * 7 + seed);
            p[1] = static_cast<uint8_t>(y * 13 + seed);
            p[2] = static_cast<uint8_t>(x * y + seed);
            const bool inside = x >= solid.left && x <= solid.right && y >= solid.top && y <= solid.bottom;
            p[3] = inside ? static_cast<uint8_t>(128 + (x + y) % 100) : 0;
        }
    }
    return image;
}

// A valid RIFF WAV: 16-bit mono at 8000 Hz, eight samples.
std::vector<uint8_t> TinyWav()
{
    // The finished image is 60 bytes: 12 of RIFF header, 24 of format chunk, 8 of data header and
    // 16 of samples. The size word after "RIFF" leaves out the first 8 bytes, so it is 36 + 16 =
    // 52.
    std::vector<uint8_t> wav;
    // Copies exactly four characters without the terminator, so a tag must have four characters,
    // which is why "fmt " carries its trailing space.
    auto text = [&](const char* t) { wav.insert(wav.end(), t, t + 4); };
    // RIFF numbers are little-endian, so the lowest byte goes first: 52 becomes 34 00 00 00 in
    // hex.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wav.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        wav.push_back(static_cast<uint8_t>(v));
        wav.push_back(static_cast<uint8_t>(v >> 8));
    };
    const uint32_t dataSize = 8 * 2;
    text("RIFF");
    u32(36 + dataSize);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);         // PCM
    u16(1);         // mono
    u32(8000);      // sample rate
    u32(8000 * 2);  // byte rate
    u16(2);         // block align
    u16(16);        // bits
    text("data");
    u32(dataSize);
    // The samples rise from -3000 to 4000 in steps of 1000. The cast wraps a negative value to its
    // two's complement bits, so -3000 is stored as 0xF448, the bytes 48 F4.
    for (int i = 0; i < 8; ++i)
        u16(static_cast<uint16_t>(i * 1000 - 3000));
    return wav;
}

// Lets a unique_ptr own the root of a parsed JSON tree. json_object_put drops one reference, and
// dropping the root's last one frees the values below it as well.
struct SJsonDeleter {
    void operator()(json_object* obj) const { json_object_put(obj); }
};

// GoogleTest builds a new fixture object for each test, so a test starts with its own folder and
// an empty `file` and `error`. Within one test, another Pack works on the same folder and members,
// and files written earlier stay there.
class PackMediaTest : public ::testing::Test {
protected:
    // ASSERT_TRUE returns from this helper alone, so a failed write is reported but the calling
    // test goes on. The macro also needs a void function, which is why the helpers that return a
    // value use EXPECT or ADD_FAILURE.
    void WritePng(const std::string& name, const SPackImage& image)
    {
        ASSERT_TRUE(Pack_WritePng(folder / name, image)) << name;
    }
    void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        // The stream is a temporary that closes at the end of the statement, so the bytes are
        // flushed before a following Pack opens the file.
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    // Runs the media writers over a game.json text the way the core does, then lays out the file.
    bool Pack(const std::string& text)
    {
        // The `list` and `name` pointers taken from this tree below are borrowed, since
        // json_object_object_get_ex and json_object_array_get_idx add no reference. They stay
        // valid as long as `game` lives, which is until Pack returns.
        std::unique_ptr<json_object, SJsonDeleter> game(json_tokener_parse(text.c_str()));
        EXPECT_TRUE(game) << text;
        CPackContext ctx(folder.Path());
        const struct {
            const char* key;
            EPackKind kind;
        } kinds[] = {{"sounds", EPackKind::Sound},
                     {"sprites", EPackKind::Sprite},
                     {"backgrounds", EPackKind::Background},
                     {"fonts", EPackKind::Font}};
        // Names of all four kinds are registered before the first writer runs. A value that is not
        // an array is passed over here but still reaches its writer below, so {"sprites": {"name":
        // "s"}} ends in the error "sprites: expected an array" and not in a crash of this loop.
        for (const auto& kind : kinds) {
            json_object* list = nullptr;
            if (!json_object_object_get_ex(game.get(), kind.key, &list) || !json_object_is_type(list, json_type_array))
                continue;
            for (size_t i = 0; i < json_object_array_length(list); ++i) {
                json_object* name = nullptr;
                json_object_object_get_ex(json_object_array_get_idx(list, i), "name", &name);
                // An element without a name is registered as "" so that it still takes its place
                // in the list and later names keep their index.
                ctx.AddName(kind.kind, name ? json_object_get_string(name) : "");
            }
        }
        // Each step runs only while `ok` holds, so the first failure stops the chain and the steps
        // after it cannot add to or replace its error.
        bool ok = true;
        json_object* list = nullptr;
        if (ok && json_object_object_get_ex(game.get(), "sounds", &list))
            ok = Pack_WriteSounds(ctx, list);
        if (ok && json_object_object_get_ex(game.get(), "sprites", &list))
            ok = Pack_WriteSprites(ctx, list);
        if (ok && json_object_object_get_ex(game.get(), "backgrounds", &list))
            ok = Pack_WriteBackgrounds(ctx, list);
        if (ok && json_object_object_get_ex(game.get(), "fonts", &list))
            ok = Pack_WriteFonts(ctx, list);
        // Textures come after sprites, backgrounds and fonts because those three supply the images
        // that the pages hold. `file` is handed to Pack_BuildImage alone, so when an earlier step
        // fails it keeps the bytes of the previous successful Pack. Read it only after Pack
        // returned true.
        ok = ok && Pack_WriteTextures(ctx) && Pack_BuildImage(ctx, file);
        // The writers report failure twice, by return value and in the context, and the two must
        // agree on every run, the refused ones included.
        EXPECT_EQ(ok, !ctx.Failed());
        error = ctx.Error();
        return ok;
    }

    // The image an entry shows, read back from its decoded page; fails when it leaves the page.
    SPackImage EntryImage(const CPackWalker& walker, uint32_t offset)
    {
        // Entry checks that the offset lies in TPAG and is a multiple of 4. Pages decodes all
        // texture pages on each call, which is acceptable for the few small pages used here.
        const SWalkEntry entry = walker.Entry(offset);
        const std::vector<SPackImage> pages = walker.Pages();
        // The page index is a signed 16-bit field, so it is tested for being negative before the
        // cast to size_t would turn it into a huge number.
        if (entry.texture < 0 || static_cast<size_t>(entry.texture) >= pages.size()) {
            ADD_FAILURE() << "entry names page " << entry.texture << " of " << pages.size();
            return SPackImage();
        }
        const SPackImage& page = pages[entry.texture];
        // Walk_PageRect copies pixels without checking the page's bounds, so the rectangle has to
        // be proved inside the page first. An empty rectangle counts as a failure too, and the
        // caller then gets an empty image.
        if (entry.x < 0 || entry.y < 0 || entry.w <= 0 || entry.h <= 0 || entry.x + entry.w > page.width ||
            entry.y + entry.h > page.height) {
            ADD_FAILURE() << "entry rectangle leaves its " << page.width << "x" << page.height << " page";
            return SPackImage();
        }
        return Walk_PageRect(page, entry);
    }

    CScratchFolder folder;
    // The last data file packed or loaded. A CPackWalker keeps a reference to this vector and not
    // a copy, so build a new walker after the vector is filled again.
    std::vector<uint8_t> file;
    // Set from the context by each Pack, or written by Pack_Game when a test passes it in.
    std::string error;
};

// Packs one resource of each media kind and checks the records field by field. The numbers added
// to a record's offset are byte positions in the file format, so a writer that inserts or reorders
// a field breaks the checks after that point.
TEST_F(PackMediaTest, WritesEveryMediaChunkTheRunnerReads)
{
    if (!std::filesystem::exists(kDejaVu))
        GTEST_SKIP() << "no DejaVu Sans on this machine";
    // The two solid boxes overlap without being equal, so the sprite's box must be their union:
    // left 3 and top 2 come from frame 0, right 12 and bottom 9 from frame 1. Taking either frame
    // alone would give a different answer.
    const SPackImage frame0 = PatternImage(16, 12, 1, SPackBox{3, 2, 10, 8});
    const SPackImage frame1 = PatternImage(16, 12, 2, SPackBox{5, 4, 12, 9});
    const SPackImage tiles = PatternImage(20, 10, 3, SPackBox{0, 0, 19, 9});
    WritePng("box0.png", frame0);
    WritePng("box1.png", frame1);
    WritePng("tiles.png", tiles);
    const std::vector<uint8_t> wav = TinyWav();
    WriteBytes("blip.wav", wav);
    ASSERT_TRUE(Pack(R"({
        "sprites": [{"name": "spr_box", "frames": ["box0.png", "box1.png"], "origin": [8, 8], "precise": true}],
        "backgrounds": [{"name": "bg_tiles", "image": "tiles.png"}],
        "fonts": [{"name": "fnt_main", "ttf": ")" +
                     std::string(kDejaVu) +
                     R"(", "size": 12, "bold": false, "first": 32, "last": 127}],
        "sounds": [{"name": "snd_blip", "file": "blip.wav"}]})"))
        << error;
    CPackWalker walker(file);

    // Texture pages: TPAG before TXTR, sides powers of two.
    const SWalkChunk tpag = walker.Chunk("TPAG");
    const SWalkChunk txtr = walker.Chunk("TXTR");
    ASSERT_NE(0u, tpag.payload);
    ASSERT_NE(0u, txtr.payload);
    EXPECT_LT(tpag.payload, txtr.payload);
    for (const SPackImage& page : walker.Pages()) {
        // A power of two shares no bit with the number below it: 64 & 63 is 0, while 48 & 47 is
        // 32.
        EXPECT_EQ(0, page.width & (page.width - 1));
        EXPECT_EQ(0, page.height & (page.height - 1));
    }

    // Sprite entry: size, box from alpha over both frames, origin, frames on the pages, masks.
    const std::vector<uint32_t> sprites = walker.List(walker.Chunk("SPRT"));
    ASSERT_EQ(1u, sprites.size());
    const uint32_t s = sprites[0];
    EXPECT_EQ("spr_box", walker.String(walker.U32(s)));
    EXPECT_EQ(16, walker.I32(s + 4));
    EXPECT_EQ(12, walker.I32(s + 8));
    // The file stores the box as left, right, bottom, top, unlike SPackBox and the "bbox" key,
    // which go left, top, right, bottom.
    EXPECT_EQ(3, walker.I32(s + 12));   // left
    EXPECT_EQ(12, walker.I32(s + 16));  // right
    EXPECT_EQ(9, walker.I32(s + 20));   // bottom
    EXPECT_EQ(2, walker.I32(s + 24));   // top
    EXPECT_EQ(0, walker.I32(s + 40));   // automatic box
    EXPECT_EQ(1, walker.I32(s + 44));   // precise
    EXPECT_EQ(8, walker.I32(s + 48));
    EXPECT_EQ(8, walker.I32(s + 52));
    ASSERT_EQ(2, walker.I32(s + 56));
    const SPackImage* frames[] = {&frame0, &frame1};
    for (int f = 0; f < 2; ++f) {
        // Frame offsets follow the frame count, at s + 60 and s + 64. With two frames the list
        // ends at s + 68, where the mask count comes next. These later positions move by 4 bytes
        // for each frame more or less.
        const uint32_t entryAt = walker.U32(s + 60 + 4 * f);
        const SWalkEntry entry = walker.Entry(entryAt);
        EXPECT_EQ(16, entry.frameW);
        EXPECT_EQ(12, entry.frameH);
        // A target as large as the frame with a zero offset means the clear border was not trimmed
        // away, although the solid part of frame 0 is just 8 by 7 pixels.
        EXPECT_EQ(16, entry.targetW);
        EXPECT_EQ(12, entry.targetH);
        EXPECT_EQ(0, entry.xoffset);
        EXPECT_EQ(0, entry.yoffset);
        EXPECT_TRUE(EntryImage(walker, entryAt) == *frames[f]) << "frame " << f;
    }
    ASSERT_EQ(2u, walker.U32(s + 68));
    // Each row starts on a new byte, so 16 pixels take 2 bytes and 12 rows take 24. The mask of
    // frame 1 therefore begins at s + 96.
    const uint32_t maskBytes = 2 * 12;  // (16 + 7) / 8 bytes a row
    for (int f = 0; f < 2; ++f) {
        const std::vector<uint8_t> expected = Pack_AlphaMaskBits(*frames[f]);
        const uint8_t* mask = walker.Bytes(s + 72 + f * maskBytes, maskBytes);
        ASSERT_NE(nullptr, mask);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), mask)) << "mask " << f;
    }
    // Row 2 is the first solid row of frame 0 and starts 2 * 2 = 4 bytes into its mask. Its first
    // byte covers pixels 0 to 7, of which 3 to 7 are solid: binary 00011111, or 0x1F.
    EXPECT_EQ(0x1Fu, walker.Bytes(s + 72 + 2 * 2, 1)[0]) << "row 2 of frame 0: pixels 3..7 set, bit 7 first";

    // Background entry.
    const std::vector<uint32_t> backgrounds = walker.List(walker.Chunk("BGND"));
    ASSERT_EQ(1u, backgrounds.size());
    const uint32_t b = backgrounds[0];
    EXPECT_EQ("bg_tiles", walker.String(walker.U32(b)));
    EXPECT_TRUE(EntryImage(walker, walker.U32(b + 16)) == tiles);

    // Font entry with a glyph for 'A' inside the font's page rectangle.
    const SWalkChunk fontChunk = walker.Chunk("FONT");
    const std::vector<uint32_t> fonts = walker.List(fontChunk);
    ASSERT_EQ(1u, fonts.size());
    const uint32_t f = fonts[0];
    EXPECT_EQ("fnt_main", walker.String(walker.U32(f)));
    EXPECT_EQ("DejaVu Sans", walker.String(walker.U32(f + 4)));
    EXPECT_EQ(12, walker.I32(f + 8));
    // Only the low 16 bits of this word hold the first character, so the upper half is masked off
    // before comparing.
    EXPECT_EQ(32u, walker.U32(f + 20) & 0xFFFF);
    EXPECT_EQ(127, walker.I32(f + 24));
    EXPECT_EQ(1.0f, walker.F32(f + 32));
    const SWalkEntry fontEntry = walker.Entry(walker.U32(f + 28));
    const SPackImage sheet = EntryImage(walker, walker.U32(f + 28));
    const uint32_t glyphCount = walker.U32(f + 40);
    // The range asked for is 32 to 127, which is 96 codes. Code 127 is a control character without
    // a glyph and is left out silently, which gives 95.
    EXPECT_EQ(95u, glyphCount);  // DejaVu Sans has every printable ASCII character
    int previous = -1;
    bool foundA = false;
    for (uint32_t i = 0; i < glyphCount; ++i) {
        // The glyph list holds absolute file offsets. Each record is a run of 16-bit fields:
        // character, x, y, width, height, shift and offset, at bytes 0 to 12.
        const uint32_t g = walker.U32(f + 44 + 4 * i);
        const int character = walker.U16(g);
        EXPECT_GT(character, previous) << "glyphs sorted by character";
        previous = character;
        // Glyph positions count from the corner of the font's own page rectangle and not from the
        // page, so they index directly into `sheet`, which is that rectangle cut out.
        const int x = walker.I16(g + 2), y = walker.I16(g + 4), w = walker.I16(g + 6), h = walker.I16(g + 8);
        EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= fontEntry.w && y + h <= fontEntry.h) << "glyph " << character;
        if (character != 'A')
            continue;
        foundA = true;
        const int shift = walker.I16(g + 10), offset = walker.I16(g + 12);
        EXPECT_TRUE(w >= 6 && w <= 10) << w;
        EXPECT_TRUE(h >= 9 && h <= 14) << h;  // from the line's top to the baseline
        EXPECT_TRUE(shift >= 7 && shift <= 10) << shift;
        EXPECT_TRUE(offset >= -1 && offset <= 1) << offset;
        int coverage = 0;
        // The width test keeps the loop from reading an empty sheet when EntryImage has already
        // failed. Only pixels more than about half covered are counted, so faint edges alone
        // cannot pass the check.
        for (int yy = y; yy < y + h && sheet.width > 0; ++yy)
            for (int xx = x; xx < x + w; ++xx)
                coverage += sheet.Alpha(xx, yy) > 128 ? 1 : 0;
        EXPECT_GT(coverage, 10) << "the glyph's pixels are on the page";
    }
    EXPECT_TRUE(foundA);
    // The map is the last 512 bytes of the chunk, 256 entries of 2 bytes indexed by character
    // code. 'A' is 65, so its entry lies 130 bytes in and maps to itself.
    const uint32_t map = fontChunk.payload + fontChunk.size - 512;
    EXPECT_EQ('A', walker.U16(map + 2 * 'A')) << "the chunk ends with the character map";

    // Sound entry and its exact file bytes.
    const std::vector<uint32_t> sounds = walker.List(walker.Chunk("SOND"));
    ASSERT_EQ(1u, sounds.size());
    const uint32_t snd = sounds[0];
    EXPECT_EQ("snd_blip", walker.String(walker.U32(snd)));
    EXPECT_EQ(0, walker.I32(snd + 4));  // plain: made from its WAV image
    EXPECT_EQ(".wav", walker.String(walker.U32(snd + 8)));
    EXPECT_EQ("snd_blip.wav", walker.String(walker.U32(snd + 12)));
    EXPECT_EQ(1.0f, walker.F32(snd + 20));
    const std::vector<uint32_t> audio = walker.List(walker.Chunk("AUDO"));
    ASSERT_EQ(1u, audio.size());
    // This field is the sound's index into the AUDO list. The entry found there is a length word
    // followed by the bytes of the sound file.
    ASSERT_EQ(0, walker.I32(snd + 32));
    ASSERT_EQ(wav.size(), walker.U32(audio[0]));
    const uint8_t* bytes = walker.Bytes(audio[0] + 4, static_cast<uint32_t>(wav.size()));
    ASSERT_NE(nullptr, bytes);
    EXPECT_TRUE(std::equal(wav.begin(), wav.end(), bytes));
}

// Goes through Pack_Game and a real game.json, so it covers the order in which the whole packer
// lays out chunks, which the fixture's Pack does not show.
TEST_F(PackMediaTest, WholeGameHoldsTheMediaChunksInReadingOrder)
{
    WritePng("a.png", PatternImage(8, 8, 1, SPackBox{0, 0, 7, 7}));
    WriteBytes("blip.wav", TinyWav());
    CScratchFolder::WriteFile(folder / "game.json", R"({"name": "g", "rooms": [{"name": "rm"}],
        "sprites": [{"name": "s", "frames": ["a.png"]}], "sounds": [{"name": "n", "file": "blip.wav"}]})");
    SPackRequest request;
    request.gameDir = folder.Path();
    request.outFile = folder / "data.win";
    ASSERT_TRUE(Pack_Game(request, error)) << error;
    std::ifstream in(request.outFile, std::ios::binary);
    file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    CPackWalker walker(file);
    // Starting at 0 also catches a missing chunk: Chunk then gives payload 0, which is not greater
    // than anything seen before.
    uint32_t previous = 0;
    for (const char* id : {"OPTN", "SOND", "SPRT", "TPAG", "TXTR", "AUDO"}) {
        const uint32_t at = walker.Chunk(id).payload;
        EXPECT_GT(at, previous) << id;
        previous = at;
    }
    EXPECT_EQ(1u, walker.U32(walker.Chunk("OPTN").payload + 8)) << "the new audio engine reads the sounds";
    const uint32_t s = walker.List(walker.Chunk("SPRT")).at(0);
    EXPECT_TRUE(EntryImage(walker, walker.U32(s + 60)) == PatternImage(8, 8, 1, SPackBox{0, 0, 7, 7}));
}

// One sprite of two 10 by 8 frames with its expected box and mask count. Boxes are inclusive, so
// the full frame is {0, 0, 9, 7}.
struct SBoxCase {
    // Spliced in straight after the "frames" array, so a non-empty text has to begin with a comma.
    const char* extra;  // further keys of the sprite
    SPackBox frameSolid;
    SPackBox expectedBox;
    int maskCount;
};

TEST_F(PackMediaTest, SpriteBoxesAndMasksFollowTheirMode)
{
    const SBoxCase cases[] = {
        {"", {2, 3, 5, 6}, {2, 3, 5, 6}, 1},                     // automatic, not precise: one box mask
        {R"(, "bbox_mode": 1)", {2, 3, 5, 6}, {0, 0, 9, 7}, 1},  // full image
        {R"(, "bbox_mode": 2, "bbox": [1, 1, 4, 4])", {2, 3, 5, 6}, {1, 1, 4, 4}, 1},
        {R"(, "precise": true)", {2, 3, 5, 6}, {2, 3, 5, 6}, 2},  // one mask per frame
        {"", {20, 20, 19, 19}, {0, 0, 9, 7}, 1},                  // nothing opaque: the whole frame
    };
    for (const SBoxCase& c : cases) {
        SCOPED_TRACE(c.extra);
        // Both files are overwritten on each pass, with different seeds so that the two frames
        // stay distinct images even though they have the same solid box.
        WritePng("a.png", PatternImage(10, 8, 1, c.frameSolid));
        WritePng("b.png", PatternImage(10, 8, 2, c.frameSolid));
        ASSERT_TRUE(Pack(std::string(R"({"sprites": [{"name": "s", "frames": ["a.png", "b.png"])") + c.extra + "}]}"))
            << error;
        CPackWalker walker(file);
        const uint32_t s = walker.List(walker.Chunk("SPRT")).at(0);
        EXPECT_EQ(c.expectedBox.left, walker.I32(s + 12));
        EXPECT_EQ(c.expectedBox.right, walker.I32(s + 16));
        EXPECT_EQ(c.expectedBox.bottom, walker.I32(s + 20));
        EXPECT_EQ(c.expectedBox.top, walker.I32(s + 24));
        ASSERT_EQ(static_cast<uint32_t>(c.maskCount), walker.U32(s + 68));
        // With a single mask the expected bits come from the box alone, whatever the alpha of the
        // frames, so the mode 1 and mode 2 cases must show the chosen box and not the solid part
        // {2, 3, 5, 6}.
        if (c.maskCount == 1) {
            const std::vector<uint8_t> expected = Pack_BoxMaskBits(10, 8, c.expectedBox);
            const uint8_t* mask = walker.Bytes(s + 72, static_cast<uint32_t>(expected.size()));
            ASSERT_NE(nullptr, mask);
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), mask));
        }
    }
}

TEST_F(PackMediaTest, SharedImagesShareOnePageEntry)
{
    WritePng("a.png", PatternImage(8, 8, 1, SPackBox{0, 0, 7, 7}));
    // The copy has the same contents under another name, so a match by file name alone would not
    // be enough to share its entry.
    std::filesystem::copy_file(folder / "a.png", folder / "copy.png");
    ASSERT_TRUE(Pack(R"({"sprites": [{"name": "s1", "frames": ["a.png", "copy.png"]}],
                         "backgrounds": [{"name": "b", "image": "a.png"}]})"))
        << error;
    CPackWalker walker(file);
    const uint32_t s = walker.List(walker.Chunk("SPRT")).at(0);
    const uint32_t b = walker.List(walker.Chunk("BGND")).at(0);
    // Offsets s + 60 and s + 64 are the sprite's two frames and b + 16 is the background's image.
    // Equal offsets show that sharing works within a sprite and also across kinds.
    EXPECT_EQ(walker.U32(s + 60), walker.U32(s + 64));
    EXPECT_EQ(walker.U32(s + 60), walker.U32(b + 16));
    EXPECT_EQ(1u, walker.List(walker.Chunk("TPAG")).size());
}

TEST_F(PackMediaTest, OggFilesAreEmbeddedAsCompressedSounds)
{
    // Only the leading "OggS" makes this look like Ogg data. The remaining bytes are no playable
    // stream, so the test also relies on the packer embedding the file without decoding it.
    const std::vector<uint8_t> ogg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3};
    WriteBytes("music.ogg", ogg);
    ASSERT_TRUE(Pack(R"({"sounds": [{"name": "mus", "file": "music.ogg", "volume": 0.5}]})")) << error;
    CPackWalker walker(file);
    const uint32_t snd = walker.List(walker.Chunk("SOND")).at(0);
    EXPECT_EQ(102, walker.I32(snd + 4));
    // The stored file name is built from the resource's name and the extension, so music.ogg
    // becomes mus.ogg.
    EXPECT_EQ("mus.ogg", walker.String(walker.U32(snd + 12)));
    EXPECT_EQ(0.5f, walker.F32(snd + 20));
    const uint32_t entry = walker.List(walker.Chunk("AUDO")).at(0);
    ASSERT_EQ(ogg.size(), walker.U32(entry));
    EXPECT_EQ(0, memcmp(walker.Bytes(entry + 4, static_cast<uint32_t>(ogg.size())), ogg.data(), ogg.size()));
}

// "kind" picks the kind word; a streamed sound has no AUDO entry, its file goes beside the data file.
TEST_F(PackMediaTest, SoundKindsGiveTheirKindWords)
{
    WriteBytes("music.ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3});
    WriteBytes("blip.wav", TinyWav());
    ASSERT_TRUE(Pack(R"({"sounds": [{"name": "a", "file": "music.ogg", "kind": "decode"},
        {"name": "b", "file": "music.ogg", "kind": "compressed"}, {"name": "c", "file": "blip.wav", "kind": "plain"},
        {"name": "d", "file": "music.ogg", "kind": "streamed"}]})"))
        << error;
    CPackWalker walker(file);
    const std::vector<uint32_t> sounds = walker.List(walker.Chunk("SOND"));
    ASSERT_EQ(4u, sounds.size());
    const int32_t kinds[] = {103, 102, 0, 100};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(kinds[i], walker.I32(sounds[i] + 4)) << i;
    // A streamed sound has index -1, yet its place in the AUDO list remains with offset 0, so the
    // list is as long as the sound list.
    EXPECT_EQ(-1, walker.I32(sounds[3] + 32));
    EXPECT_EQ("d.ogg", walker.String(walker.U32(sounds[3] + 12)));
    const std::vector<uint32_t> audio = walker.List(walker.Chunk("AUDO"));
    ASSERT_EQ(4u, audio.size());
    EXPECT_EQ(0u, audio[3]);
}

// Packs three times into one folder, rewriting game.json in between. The first run checks the file
// copied beside the output, the second that Ogg is refused with "legacy_audio", the third that a
// WAV is accepted.
TEST_F(PackMediaTest, StreamedSoundsAreCopiedBesideTheDataFileAndLegacyGamesTakeWavOnly)
{
    WriteBytes("music.ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3});
    WriteBytes("blip.wav", TinyWav());
    CScratchFolder::WriteFile(folder / "game.json", R"({"name": "g", "rooms": [{"name": "rm"}],
        "sounds": [{"name": "mus", "file": "music.ogg", "kind": "streamed"}]})");
    SPackRequest request;
    request.gameDir = folder.Path();
    const std::filesystem::path out = std::filesystem::path(folder / "out");
    std::filesystem::create_directories(out);
    request.outFile = (out / "data.win").string();
    ASSERT_TRUE(Pack_Game(request, error)) << error;
    // The copy goes next to the data file under the sound's own name, and 17 is the full length of
    // music.ogg as written above.
    EXPECT_EQ(17u, std::filesystem::file_size(out / "mus.ogg"));

    CScratchFolder::WriteFile(folder / "game.json", R"({"name": "g", "rooms": [{"name": "rm"}], "legacy_audio": true,
        "sounds": [{"name": "mus", "file": "music.ogg"}]})");
    EXPECT_FALSE(Pack_Game(request, error));
    EXPECT_NE(std::string::npos, error.find("sounds[0].file: 'music.ogg': the legacy audio engine plays WAV sounds only"))
        << error;
    CScratchFolder::WriteFile(folder / "game.json", R"({"name": "g", "rooms": [{"name": "rm"}], "legacy_audio": true,
        "sounds": [{"name": "snd", "file": "blip.wav"}]})");
    ASSERT_TRUE(Pack_Game(request, error)) << error;
    std::vector<uint8_t> packed;
    {
        std::ifstream in(request.outFile, std::ios::binary);
        packed.assign(std::istreambuf_iterator<char>(in), {});
    }
    CPackWalker walker(packed);
    EXPECT_EQ(0u, walker.U32(walker.Chunk("OPTN").payload + 8)) << "the legacy engine reads the sounds";
}

// An empty list still writes its chunk with a count of 0, whereas the texture chunks are left out
// altogether when no image was added.
TEST_F(PackMediaTest, NoMediaWritesNoTextureChunks)
{
    ASSERT_TRUE(Pack(R"({"sounds": []})")) << error;
    CPackWalker walker(file);
    EXPECT_EQ(0u, walker.Chunk("TPAG").payload);
    EXPECT_EQ(0u, walker.Chunk("TXTR").payload);
    // This would fail if SOND were absent too: payload 0 makes the walker read the first word of
    // the file, which is "FORM" and not 0.
    EXPECT_EQ(0u, walker.U32(walker.Chunk("SOND").payload));
}

struct SMediaErrorCase {
    const char* json;
    const char* expected;  // part of the error
};

// Each case breaks one thing in an otherwise small game and expects the error to carry the JSON
// path and, for a bad file, its name. The expected text is searched for as a part, so most cases
// leave out the "game.json: " prefix.
TEST_F(PackMediaTest, BadInputIsRefusedWithFileAndKey)
{
    WritePng("8x8.png", PatternImage(8, 8, 1, SPackBox{0, 0, 7, 7}));
    WritePng("8x9.png", PatternImage(8, 9, 1, SPackBox{0, 0, 7, 7}));
    // One pixel wider than the largest side allowed, which the expected error shows as 2047x1.
    WritePng("wide.png", PatternImage(kPackImageMaxSide + 1, 1, 1, SPackBox{0, 0, 0, 0}));
    CScratchFolder::WriteFile(folder / "text.png", "hello, not an image");
    std::vector<uint8_t> png;
    ASSERT_TRUE(Pack_EncodePng(PatternImage(8, 8, 1, SPackBox{0, 0, 7, 7}), png));
    // Half of the file still holds the PNG signature, so it gets past the "not a PNG file" check
    // that stops text.png and fails later as damaged.
    png.resize(png.size() / 2);
    WriteBytes("cut.png", png);
    CScratchFolder::WriteFile(folder / "font.ttf", "not a font either");
    CScratchFolder::WriteFile(folder / "noise.mp3", "ID3 something");
    WriteBytes("blip.wav", TinyWav());
    WriteBytes("music.ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0});

    // Some cases also fix the order of the checks. The font size and range cases name font.ttf,
    // which is no font, and the volume and loop cases name noise.mp3, which is no sound, so those
    // keys must be refused before the file's contents are. In the bbox case, right = 8 is one past
    // the last column of an 8 pixel frame.
    const SMediaErrorCase cases[] = {
        {R"({"sprites": [{"name": "s", "frames": ["gone.png"]}]})",
         "game.json: sprites[0].frames[0]: cannot read 'gone.png'"},
        {R"({"sprites": [{"name": "s", "frames": ["text.png"]}]})",
         "game.json: sprites[0].frames[0]: 'text.png': not a PNG file"},
        {R"({"sprites": [{"name": "s", "frames": ["cut.png"]}]})", "sprites[0].frames[0]: 'cut.png': damaged PNG"},
        {R"({"sprites": [{"name": "s", "frames": ["8x8.png", "8x9.png"]}]})",
         "sprites[0].frames[1]: '8x9.png' is 8x9 pixels but frame 0 is 8x8"},
        {R"({"sprites": [{"name": "s", "frames": []}]})", "sprites[0].frames: a sprite needs at least one frame"},
        {R"({"sprites": [{"name": "s", "frames": [3]}]})", "sprites[0].frames[0]: expected a file name"},
        {R"({"sprites": [{"name": "s", "frames": ["8x8.png"], "colour": 3}]})", "sprites[0]: unknown key 'colour'"},
        {R"({"sprites": [{"name": "s", "frames": ["8x8.png"], "origin": [1]}]})",
         "sprites[0].origin: expected an array"},
        {R"({"sprites": [{"name": "s", "frames": ["8x8.png"], "bbox_mode": 2, "bbox": [0, 0, 8, 7]}]})",
         "sprites[0].bbox: expected [left, top, right, bottom] inside the 8x8 frame"},
        {R"({"sprites": [{"name": "s", "frames": ["8x8.png"], "bbox_mode": 2}]})", "sprites[0].bbox: missing"},
        {R"({"sprites": [{"name": "s", "frames": ["8x8.png"], "bbox": [0, 0, 1, 1]}]})",
         "sprites[0].bbox: only used with bbox_mode 2"},
        {R"({"sprites": {"name": "s"}})", "game.json: sprites: expected an array"},
        {R"({"backgrounds": [{"name": "b", "image": "wide.png"}]})",
         "backgrounds[0].image: image of 2047x1 pixels does not fit a texture page"},
        {R"({"backgrounds": [{"name": "b"}]})", "backgrounds[0].image: missing"},
        {R"({"fonts": [{"name": "f", "ttf": "nofont.ttf", "size": 12}]})", "fonts[0].ttf: cannot read 'nofont.ttf'"},
        {R"({"fonts": [{"name": "f", "ttf": "font.ttf", "size": 12}]})",
         "fonts[0].ttf: 'font.ttf': not a font file FreeType can open"},
        {R"({"fonts": [{"name": "f", "ttf": "font.ttf", "size": 12, "first": 90, "last": 65}]})",
         "fonts[0].last: below first (90)"},
        {R"({"fonts": [{"name": "f", "ttf": "font.ttf", "size": 0}]})", "fonts[0].size: expected an integer"},
        {R"({"sounds": [{"name": "n", "file": "noise.mp3"}]})",
         "sounds[0].file: 'noise.mp3' is neither a WAV nor an Ogg Vorbis file"},
        {R"({"sounds": [{"name": "n", "file": "gone.wav"}]})", "sounds[0].file: cannot read 'gone.wav'"},
        {R"({"sounds": [{"name": "n", "file": "noise.mp3", "volume": 2}]})",
         "sounds[0].volume: expected a number from 0 to 1"},
        {R"({"sounds": [{"name": "n", "file": "noise.mp3", "loop": true}]})", "sounds[0]: unknown key 'loop'"},
        {R"({"sounds": [{"name": "n", "file": "blip.wav", "kind": "loud"}]})", "sounds[0].kind: unknown kind 'loud'"},
        {R"({"sounds": [{"name": "n", "file": "blip.wav", "kind": "streamed"}]})",
         "sounds[0].kind: 'streamed' needs an Ogg Vorbis file"},
        {R"({"sounds": [{"name": "n", "file": "music.ogg", "kind": "plain"}]})", "sounds[0].kind: 'plain' needs a WAV"},
    };
    for (const SMediaErrorCase& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_FALSE(Pack(c.json));
        EXPECT_NE(std::string::npos, error.find(c.expected)) << error;
    }
}

// A skeleton sprite's files are read with the run-time's own skeleton reader before they are packed.
TEST_F(PackMediaTest, SkeletonSpritesAreRefusedWithTheirReason)
{
    const std::string fixtures = std::string(TestPath_Fixtures()) + "/skeleton/";
    for (const char* file : {"arm.json", "arm.atlas", "arm.png", "parts.json"})
        std::filesystem::copy_file(fixtures + file, folder / file);
    // Wrong in both name and size for arm.atlas, so the "page name" case also shows that the name
    // is compared before the size.
    WritePng("big.png", PatternImage(32, 64, 1, SPackBox{0, 0, 7, 7}));
    std::string atlas;
    {
        std::ifstream in(fixtures + "arm.atlas", std::ios::binary);
        atlas.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The blank line ends the first page, and the lines after it declare a second one, which makes
    // the atlas valid text with one page too many.
    CScratchFolder::WriteFile(folder / "two.atlas", atlas + "\nother.png\nsize: 8,8\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n");
    // Each bone names the other as its parent, so neither can be placed after its parent.
    CScratchFolder::WriteFile(folder / "cycle.json", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})");
    CScratchFolder::WriteFile(folder / "text.json", "not json at all");
    const std::string arm = R"("skeleton": {"json": "arm.json", "atlas": "arm.atlas", "page": "arm.png"})";
    const auto sprite = [](const std::string& keys) { return R"({"sprites": [{"name": "s", )" + keys + "}]}"; };
    // Here the `json` field is only a label for the trace. The JSON itself is in `texts`, matched
    // by index, so a new case must be added at the same position in both arrays. The assertion
    // below compares their lengths and cannot notice a wrong order.
    const SMediaErrorCase cases[] = {
        {"frames and skeleton", "sprites[0].skeleton: a sprite has either \"frames\" or \"skeleton\", not both"},
        {"origin", "sprites[0].origin: not used with \"skeleton\""},
        {"precise", "sprites[0].precise: not used with \"skeleton\""},
        {"bbox_mode", "sprites[0].bbox_mode: not used with \"skeleton\""},
        {"bbox", "sprites[0].bbox: not used with \"skeleton\""},
        {"no atlas", "sprites[0].skeleton.atlas: missing"},
        {"extra key", "sprites[0].skeleton: unknown key 'mesh'"},
        {"gone", "sprites[0].skeleton.json: cannot read 'gone.json'"},
        {"page name", "sprites[0].skeleton.atlas: 'arm.atlas' names its page 'arm.png', not 'big.png'"},
        {"page size", "'arm.atlas' gives its page the size 64x64 but 'sub/arm.png' is 32x64"},
        {"two pages", "sprites[0].skeleton.atlas: 'two.atlas' must have exactly one page, not 2"},
        {"cycle", "sprites[0].skeleton.json: 'cycle.json': "},
        {"not json", "sprites[0].skeleton.json: 'text.json': "},
        {"regions", "sprites[0].skeleton.json: 'parts.json': "},
        {"page not png", "sprites[0].skeleton.page: 'arm.json': not a PNG file"},
    };
    // Same file name as the atlas expects but in a subfolder and 32x64 instead of 64x64. The name
    // check passes because it ignores the folder, and the size check is the one that refuses it.
    std::filesystem::create_directories(folder / "sub");
    WritePng("sub/arm.png", PatternImage(32, 64, 1, SPackBox{0, 0, 7, 7}));
    const std::string texts[] = {
        R"("frames": ["arm.png"], )" + arm,
        R"("origin": [1, 1], )" + arm,
        R"("precise": true, )" + arm,
        R"("bbox_mode": 1, )" + arm,
        R"("bbox": [0, 0, 1, 1], )" + arm,
        R"("skeleton": {"json": "arm.json", "page": "arm.png"})",
        R"("skeleton": {"json": "arm.json", "atlas": "arm.atlas", "page": "arm.png", "mesh": 1})",
        R"("skeleton": {"json": "gone.json", "atlas": "arm.atlas", "page": "arm.png"})",
        R"("skeleton": {"json": "arm.json", "atlas": "arm.atlas", "page": "big.png"})",
        R"("skeleton": {"json": "arm.json", "atlas": "arm.atlas", "page": "sub/arm.png"})",
        R"("skeleton": {"json": "arm.json", "atlas": "two.atlas", "page": "arm.png"})",
        R"("skeleton": {"json": "cycle.json", "atlas": "arm.atlas", "page": "arm.png"})",
        R"("skeleton": {"json": "text.json", "atlas": "arm.atlas", "page": "arm.png"})",
        R"("skeleton": {"json": "parts.json", "atlas": "arm.atlas", "page": "arm.png"})",
        R"("skeleton": {"json": "arm.json", "atlas": "arm.atlas", "page": "arm.json"})",
    };
    static_assert(std::size(texts) == std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].json);
        EXPECT_FALSE(Pack(sprite(texts[i])));
        EXPECT_NE(std::string::npos, error.find(cases[i].expected)) << error;
    }
    // The unchanged skeleton packs, which shows that the refusals above come from what each case
    // altered and not from the fixture files.
    EXPECT_TRUE(Pack(sprite(arm))) << error;
}

// A range may contain some characters the face lacks, as code 127 shows in the first font test,
// but one with no glyph at all is an error.
TEST_F(PackMediaTest, FontRangeWithoutCharactersOfTheFaceIsRefused)
{
    if (!std::filesystem::exists(kDejaVu))
        GTEST_SKIP() << "no DejaVu Sans on this machine";
    // U+E000..U+E0FF is the private use area, which DejaVu Sans leaves empty.
    EXPECT_FALSE(Pack(R"({"fonts": [{"name": "f", "ttf": ")" + std::string(kDejaVu) +
                      R"(", "size": 10, "first": 57344, "last": 57599}]})"));
    // JSON has no hexadecimal numbers, so the range is given as 57344 to 57599, and the error
    // prints the same values as U+E000 and U+E0FF.
    EXPECT_NE(std::string::npos, error.find("the font has none of the characters U+E000 to U+E0FF")) << error;
}

}  // namespace
