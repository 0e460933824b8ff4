// Vector payloads: items, meshes, frames and run-length masks read from hand-made bytes, damaged
// payloads refused, and the images made without a decoder (gradients, palette and raw bitmaps).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Graphics/Graphics_Texture.h"
#include "Sprite/SpriteChunk.h"
#include "Sprite/Sprite_Vector.h"

namespace {

// Copies the bit pattern instead of converting the number, so 1.0f becomes 0x3F800000 and a float
// can be written into the payload as an ordinary word.
uint32_t FloatWord(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, 4);
    return word;
}

// A payload with one shape (a solid fill, a line colour, a sound mesh and one whose triangle
// names vertex 3 of 3), one palette bitmap, a 2-frame header with one 4 x 2 run-length mask, and
// frames of one instance each.
struct VectorPayload {
    // Word's return value marks where the word was written, and Set overwrites the word at such a
    // position. Position 0 is therefore the length of the tables.
    CChunkBytes b;
    // Positions of the words the damage cases overwrite. They are filled in while the payload is
    // built, so a change to the layout below moves them along with it.
    size_t itemCount = 0, badIndex = 0, bitmapLengthA = 0, frameCount = 0, maskLength = 0, maskWidth = 0;

    VectorPayload()
    {
        b.Word(3);  // tables: 3 bytes, padded to 4
        b.Word(0x00ABCDEF);
        itemCount = b.Word(2);
        // Item 0: shape, id 40.
        b.Word(1);
        b.Word(40);
        for (int i = 0; i < 4; ++i)
            b.Word(0);
        b.Word(1);           // sub-shapes
        b.Word(1);           // fills
        b.Word(1);           // line colours
        b.Word(2);           // meshes
        b.Word(1);           // solid
        b.Word(0x80302010);  // red 0x10, green 0x20, blue 0x30, alpha 0x80
        b.Word(0xFF0000FF);  // line colour: red
        // Both meshes are written with the same contents. Only the second is spoiled afterwards,
        // so a parser that keeps exactly one shows it dropped the bad mesh and read on correctly
        // past it.
        for (int mesh = 0; mesh < 2; ++mesh) {
            b.Word(0);
            b.Word(0);  // fill 0
            b.Word(static_cast<uint32_t>(-1));
            // The counts must agree with what follows: 3 vertices are the 6 floats, and 1 triangle
            // is the 3 indices. The zero counts have no data behind them.
            for (uint32_t count : {3u, 0u, 1u, 0u, 0u})
                b.Word(count);
            // Coordinates are in twentieths of a pixel, so 200 is read back as 10 and 100 as 5.
            for (float v : {0.0f, 0.0f, 200.0f, 0.0f, 0.0f, 100.0f})
                b.Word(FloatWord(v));
            b.Word(0);
            b.Word(1);
            const size_t last = b.Word(2);
            if (mesh == 1)
                badIndex = last;
        }
        // With 3 vertices the valid indices are 0 to 2, so 3 is the smallest index that is out of
        // range.
        b.Set(badIndex, 3);
        // Item 1: palette bitmap 3 x 2, rows padded to 4, two palette entries.
        b.Word(2);
        b.Word(41);
        b.Word(5);
        b.Word(3);
        b.Word(2);
        // Three block lengths in a row: 8 bytes of indices, an empty second block and 8 bytes of
        // palette. The bytes of the blocks follow in the same order.
        bitmapLengthA = b.Word(8);
        b.Word(0);
        b.Word(8);
        // Two rows of three indices, each padded to 4 bytes. The padding is 9, which names no
        // palette entry, so a reader that took padding for pixels would fail.
        for (uint8_t byte : {0, 1, 0, 9, 1, 1, 0, 9})
            b.bytes.push_back(byte);
        for (uint8_t byte : {1, 2, 3, 4, 5, 6, 7, 8})
            b.bytes.push_back(byte);
        // Frame header: 2 frames, bounds (0, 10, 0, 2) in pixels, 1 mask of 4 x 2.
        b.Word(0);
        frameCount = b.Word(2);
        // The order is left, right, top, bottom, again in twentieths: 200 / 20 = 10 for the right
        // edge and 40 / 20 = 2 for the bottom.
        for (float v : {0.0f, 200.0f, 0.0f, 40.0f})
            b.Word(FloatWord(v));
        b.Word(1);
        maskWidth = b.Word(4);
        b.Word(2);
        for (int frame = 0; frame < 2; ++frame) {
            b.Word(1);
            for (float v : {0.0f, 200.0f, 0.0f, 40.0f})
                b.Word(FloatWord(v));
            // Only the first frame's instance is marked present. The second still writes every
            // field, so the parser has to step over an absent instance in full.
            b.Word(frame == 0 ? 1 : 0);  // present
            b.Word(0);                   // item
            b.Word(1);                   // depth
            b.Word(0);                   // clip depth
            for (int i = 0; i < 8; ++i)
                b.Word(FloatWord(i < 4 ? 1.0f : 0.0f));
            for (int i = 0; i < 4; ++i)
                b.Word(0);
            // The matrix holds its translation in elements 2 and 5, scaled like other coordinates:
            // 40 / 20 = 2 and 60 / 20 = 3.
            for (float v : {1.0f, 0.0f, 40.0f, 0.0f, 1.0f, 60.0f})
                b.Word(FloatWord(v));
            for (int i = 0; i < 3; ++i)
                b.Word(0);
        }
        // The length counts the 3 run bytes only; the fourth byte below fills up the word.
        maskLength = b.Word(3);
        // The top bit of a run says solid and the low seven bits hold its length less one: 0x81 is
        // 1 + 1 = 2 solid pixels. Together the runs cover 9 pixels of a mask that has 8.
        for (uint8_t run : {0x81, 0x03, 0x82, 0})  // 2 solid, 4 clear, 3 solid (one too many), padding
            b.bytes.push_back(run);
    }
};

// Loads payloads through the whole sprite chunk. Emptying the table after each test lets the next
// one expect its sprite at index 0.
class SpriteVectorTest : public ::testing::Test {
protected:
    void TearDown() override { Sprite_FreeTable(); }

    // Wraps the payload in a sprite entry, loads it as a chunk and returns whether the load
    // succeeded. Console output is captured in every case, and handed over only when the caller
    // passes a string for it.
    bool LoadEntry(const std::vector<uint8_t>& payload, uint32_t precise, std::string* output = nullptr)
    {
        SpriteEntryDesc d;
        d.name = "spr_vector";
        // No frame count is given here; the 2 frames the tests expect come from the payload's own
        // header.
        d.frameCount = -1;
        d.payloadKind = 1;
        d.precise = precise;
        d.xOrigin = 2;
        d.yOrigin = 1;
        // Chosen to differ from the payload's bounds (0, 10, 0, 2), so a test can tell which of
        // the two boxes the sprite took.
        d.left = 5, d.right = 6, d.top = 7, d.bottom = 8;
        // The entry has one word in front of the vector data. VectorSprite_Parse is given the
        // bytes without it, which is why VectorPayload does not contain it.
        d.payload.assign(4, 0);  // the skipped word
        d.payload.insert(d.payload.end(), payload.begin(), payload.end());
        CSpriteChunk chunk({&d});
        testing::internal::CaptureStdout();
        const bool ok = chunk.Load();
        const std::string printed = testing::internal::GetCapturedStdout();
        if (output != nullptr)
            *output = printed;
        return ok;
    }
};

// Parses the payload directly, without the sprite table, and compares what comes out with the
// words written by VectorPayload.
TEST_F(SpriteVectorTest, PayloadsGiveItemsFramesAndMasks)
{
    VectorPayload p;
    CVectorSprite data;
    const char* reason = nullptr;
    ASSERT_TRUE(VectorSprite_Parse(p.b.bytes.data(), p.b.bytes.size(), &data, &reason)) << reason;
    EXPECT_EQ(3u, data.jpegTablesLength);
    ASSERT_EQ(2u, data.items.size());
    const VectorItem& shape = data.items[0];
    ASSERT_EQ(1u, shape.subShapes.size());
    const VectorSubShape& sub = shape.subShapes[0];
    ASSERT_EQ(1u, sub.fills.size());
    EXPECT_EQ(0x80102030u, sub.fills[0].colour) << "bytes red, green, blue, alpha become ARGB";
    EXPECT_EQ(0xFFFF0000u, sub.lineColours[0]);
    ASSERT_EQ(1u, sub.meshes.size()) << "the mesh naming a vertex it does not have is dropped";
    EXPECT_EQ((std::vector<float>{0, 0, 10, 0, 0, 5}), sub.meshes[0].vertices) << "twentieths of a pixel";
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2}), sub.meshes[0].triangles);
    EXPECT_EQ(kItemBitmap, data.items[1].kind);
    EXPECT_EQ(3u, data.items[1].bitmap.width);

    ASSERT_EQ(2u, data.frames.size());
    ASSERT_EQ(1u, data.frames[0].instances.size());
    EXPECT_TRUE(data.frames[1].instances.empty()) << "absent instances are skipped";
    EXPECT_FLOAT_EQ(10, data.frames[0].bounds[1]);
    EXPECT_FLOAT_EQ(2, data.frames[0].instances[0].matrix[2]);
    EXPECT_FLOAT_EQ(3, data.frames[0].instances[0].matrix[5]);
    // One mask serves both frames, so the number of masks need not equal the number of frames.
    ASSERT_EQ(1u, data.masks.size());
    EXPECT_EQ((SpriteMask{1, 1, 0, 0, 0, 0, 1, 1}), data.masks[0]) << "runs stop at width x height";
}

// Loads the same payload twice, first as a precise sprite and then as one that is not, to show
// which fields the precise flag takes from the payload.
TEST_F(SpriteVectorTest, EntriesBecomeVectorSprites)
{
    VectorPayload p;
    ASSERT_TRUE(LoadEntry(p.b.bytes, 1));
    const CSprite* sprite = Sprite_Get(0);
    ASSERT_NE(nullptr, sprite);
    EXPECT_EQ(CSprite::kKindVector, sprite->kind);
    EXPECT_EQ(2, sprite->frameCount);
    EXPECT_EQ(4, sprite->width) << "the mask size";
    EXPECT_EQ(2, sprite->height);
    ASSERT_TRUE(sprite->HasMasks());
    // Precise: the box comes from the header bounds, the origin stays the entry's.
    EXPECT_EQ(0, sprite->bboxLeft);
    EXPECT_EQ(10, sprite->bboxRight);
    EXPECT_EQ(2, sprite->bboxBottom);
    EXPECT_EQ(2, sprite->xOrigin);
    // The farthest corner of the box from the origin is 8 across and 1 down, so the distance is
    // the root of 65, about 8.06, cut to 8.
    EXPECT_EQ(8, sprite->boundingRadius) << "trunc of the distance from (2, 1) to (10, 2)";
    EXPECT_EQ(nullptr, sprite->GetPageEntry(0));
    EXPECT_EQ(10, sprite->GetFrameBounds(1).right);
    // The bitmap item gets its texture as it is read, and gives it up with the sprite.
    const VectorBitmap& bitmap = sprite->vectorData->items[1].bitmap;
    // Copied out because the bitmap reference points into the sprite, which is gone once the table
    // is freed; the slot number is still needed after that.
    const int32_t slot = bitmap.texture;
    EXPECT_NE(nullptr, GR_Texture_GetSlot(slot));
    EXPECT_EQ(3, bitmap.decodedWidth);
    EXPECT_EQ(2, bitmap.decodedHeight);

    // The sprite stands at (2, 1), equal to its origin, with scale 1 and no rotation, so the
    // tested points are mask coordinates. The first mask row is 1, 1, 0, 0: point 1 hits and point
    // 3 misses.
    const IntRect box = {0, 0, 9, 9};
    EXPECT_TRUE(Sprite_Get(0)->CollisionPoint(0, &box, 2, 1, 1, 1, 0, 1, 0)) << "mask (1, 0)";
    EXPECT_FALSE(Sprite_Get(0)->CollisionPoint(0, &box, 2, 1, 1, 1, 0, 3, 0)) << "mask (3, 0)";

    // Not precise: the entry's box and origin stay.
    Sprite_FreeTable();
    EXPECT_EQ(nullptr, GR_Texture_GetSlot(slot));
    ASSERT_TRUE(LoadEntry(p.b.bytes, 0));
    EXPECT_EQ(5, Sprite_Get(0)->bboxLeft);
    EXPECT_EQ(0, Sprite_Get(0)->precise);
}

// Each case changes one thing in an otherwise good payload. It must be refused by the parser
// itself and by the chunk load, which also has to print a message and leave no sprite behind.
TEST_F(SpriteVectorTest, DamagedPayloadsAreRefused)
{
    // The values aim at the arithmetic of the checks. A block length of 0xFFFFFFF0 would wrap a
    // 32-bit sum of position and length, and a mask of 100000 x 2 needs 200000 pixels while 3 runs
    // of at most 128 cover 384.
    const struct {
        const char* name;
        std::function<void(VectorPayload&)> damage;
    } cases[] = {
        {"tables past the end", [](VectorPayload& p) { p.b.Set(0, 0x7FFFFFFF); }},
        {"item count past the end", [](VectorPayload& p) { p.b.Set(p.itemCount, 0x10000000); }},
        {"bitmap block past the end", [](VectorPayload& p) { p.b.Set(p.bitmapLengthA, 0xFFFFFFF0u); }},
        {"frame count past the end", [](VectorPayload& p) { p.b.Set(p.frameCount, 0xFFFFFFFFu); }},
        {"mask too large for its runs", [](VectorPayload& p) { p.b.Set(p.maskWidth, 100000); }},
        {"mask width out of range", [](VectorPayload& p) { p.b.Set(p.maskWidth, 0x80000000u); }},
        {"mask runs past the end", [](VectorPayload& p) { p.b.Set(p.maskLength, 64); }},
        {"cut short", [](VectorPayload& p) { p.b.bytes.resize(p.b.bytes.size() - 8); }},
    };
    for (const auto& c : cases) {
        // Built anew for every case, so that damage does not add up from one to the next.
        VectorPayload p;
        c.damage(p);
        CVectorSprite data;
        const char* reason = nullptr;
        EXPECT_FALSE(VectorSprite_Parse(p.b.bytes.data(), p.b.bytes.size(), &data, &reason)) << c.name;
        std::string output;
        EXPECT_FALSE(LoadEntry(p.b.bytes, 1, &output)) << c.name;
        EXPECT_NE(std::string::npos, output.find("vector sprite")) << output;
        EXPECT_EQ(0, Sprite_Count()) << c.name;
    }
}

// Looks colours up by ratio, 0 to 255, then checks that the generated texels agree with the
// lookup.
TEST(SpriteVectorImageTest, GradientsMixTheirStops)
{
    VectorFillStyle gradient;
    gradient.type = kFillGradient;
    gradient.stops = {{0, 0xFF000000u}, {255, 0xFFFFFFFFu}};
    // Halfway between black and white: 255 * 128 / 255 = 128, which is 0x80 in each colour
    // channel. Ratios outside the stops take the nearest end instead of running on.
    EXPECT_EQ(0xFF808080u, VectorGradient_ColourAt(gradient, 128));
    EXPECT_EQ(0xFF000000u, VectorGradient_ColourAt(gradient, -5));
    EXPECT_EQ(0xFFFFFFFFu, VectorGradient_ColourAt(gradient, 300));
    int32_t w = 0, h = 0;
    // The linear image has one texel for each ratio, so texel 128 must equal the colour at ratio
    // 128.
    const std::vector<uint32_t> linear = VectorGradient_Texels(gradient, &w, &h);
    EXPECT_EQ(256, w);
    EXPECT_EQ(1, h);
    EXPECT_EQ(0xFF808080u, linear[128]);

    VectorFillStyle banded;
    // Two stops share ratio 100, leaving a span of zero width that must not be divided by. At
    // exactly 100 the first of them wins.
    banded.stops = {{100, 0xFF0000FFu}, {100, 0xFF00FF00u}, {200, 0xFFFF0000u}};
    EXPECT_EQ(0xFF0000FFu, VectorGradient_ColourAt(banded, 50)) << "below the first stop";
    EXPECT_EQ(0xFF0000FFu, VectorGradient_ColourAt(banded, 100));
    EXPECT_EQ(0xFFFF0000u, VectorGradient_ColourAt(banded, 250)) << "above the last stop";
    banded.gradientKind = 1;
    const std::vector<uint32_t> radial = VectorGradient_Texels(banded, &w, &h);
    EXPECT_EQ(64, w);
    // All ratios up to 100 give the first stop's colour, so the texel beside the centre need not
    // work out to exactly 0.
    EXPECT_EQ(0xFF0000FFu, radial[31 * 64 + 31]) << "the centre is ratio 0";
    EXPECT_EQ(0xFFFF0000u, radial[0]) << "the corner lies past the last stop";
    EXPECT_EQ(0u, VectorGradient_ColourAt(VectorFillStyle{}, 10)) << "no stops";
}

// Decodes the two formats that need no image library, then shortens blocks or enlarges sizes to
// check that nothing outside a block is read.
TEST(SpriteVectorImageTest, PaletteAndRawBitmapsStayInsideTheirBlocks)
{
    const uint8_t indices[8] = {0, 1, 0, 9, 1, 1, 0, 9};
    const uint8_t palette[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    VectorBitmap bitmap;
    bitmap.format = 5;
    bitmap.width = 3;
    bitmap.height = 2;
    bitmap.blocks[0] = indices;
    bitmap.lengths[0] = 8;
    bitmap.blocks[2] = palette;
    bitmap.lengths[2] = 8;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(VectorBitmap_DecodePixels(bitmap, &pixels));
    // Index 0 picks palette bytes 1, 2, 3, 4, which are red, green, blue and alpha and become
    // 0x04010203. The padding index 9 at the end of each row is skipped.
    EXPECT_EQ((std::vector<uint32_t>{0x04010203, 0x08050607, 0x04010203, 0x08050607, 0x08050607, 0x04010203}), pixels);

    VectorBitmap bad = bitmap;
    bad.lengths[2] = 4;  // index 1 names a missing palette entry
    EXPECT_FALSE(VectorBitmap_DecodePixels(bad, &pixels));
    bad = bitmap;
    // Two rows of 4 bytes need 8, so one byte less is already too short.
    bad.lengths[0] = 7;  // the index rows do not fit
    EXPECT_FALSE(VectorBitmap_DecodePixels(bad, &pixels));
    bad = bitmap;
    // Four bytes a row times 0x40000000 rows is 2 to the power of 32, which is 0 in 32 bits. The
    // size has to be computed wider, or it would seem to fit.
    bad.height = 0x40000000;
    EXPECT_FALSE(VectorBitmap_DecodePixels(bad, &pixels));

    VectorBitmap raw;
    raw.format = 6;
    raw.width = 2;
    raw.height = 1;
    raw.blocks[0] = palette;
    raw.lengths[0] = 8;
    ASSERT_TRUE(VectorBitmap_DecodePixels(raw, &pixels));
    EXPECT_EQ((std::vector<uint32_t>{0x04010203, 0x08050607}), pixels);
    // Three raw pixels take 12 bytes, but the block still holds 8.
    raw.width = 3;
    EXPECT_FALSE(VectorBitmap_DecodePixels(raw, &pixels));
    raw.format = 3;  // PNG: needs the decoder
    EXPECT_FALSE(VectorBitmap_DecodePixels(raw, &pixels));
}

}  // namespace
