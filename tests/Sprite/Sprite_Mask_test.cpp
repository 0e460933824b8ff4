// Masks made from run-length data and from frame pixels by kind.
#include "Sprite/Sprite_Mask.h"

#include <gtest/gtest.h>

#include <string>

#include "Sprite/SpriteShapes.h"

namespace {

// A mask as rows of '#' (solid) and '.'.
std::string Picture(const SpriteMask& mask, int32_t width)
{
    std::string text;
    for (size_t i = 0; i < mask.size(); ++i) {
        // A slash goes between rows and not after the last one. For 8 cells of width 4 it follows
        // cell 3, while cell 7 ends the text.
        text += mask[i] ? '#' : '.';
        if ((i + 1) % static_cast<size_t>(width) == 0 && i + 1 < mask.size())
            text += '/';
    }
    return text;
}

TEST(SpriteMaskTest, RunsFillTheMaskInRowOrderAndStopAtItsEnd)
{
    struct Case {
        const char* name;
        // Each byte is one run: the high bit means solid and the low seven bits hold the length
        // minus one. So 0x01, 0x82, 0x02 give 2 clear, 3 solid and 3 clear cells, and the solid
        // run wraps into the second row.
        std::vector<uint8_t> runs;
        const char* expected;  // 4 x 2
    } cases[] = {
        {"runs of 2, 3 and 3", {0x01, 0x82, 0x02}, "..##/#..."},
        {"runs stop at width x height", {0x80, 0x7F, 0xFF, 0xFF}, "#.../...."},
        {"one long run covers all", {0xFF}, "####/####"},
        {"short data leaves the rest clear", {0x81}, "##../...."},
        {"no data", {}, "..../...."},
    };
    for (const Case& c : cases) {
        const SpriteMask mask = SpriteMask_FromRuns(c.runs.data(), c.runs.size(), 4, 2);
        ASSERT_EQ(8u, mask.size()) << c.name;
        EXPECT_EQ(c.expected, Picture(mask, 4)) << c.name;
    }
    // A negative width gives an empty mask, even though two negative sides or a size_t cast could
    // pass for a real size.
    EXPECT_TRUE(SpriteMask_FromRuns(nullptr, 0, -3, 2).empty());
}

TEST(SpriteMaskTest, ShapeKindsFillTheirBox)
{
    // The pixels are null because the shape kinds work from the box and the frame size alone.
    const SpriteFramePixels frame{nullptr, 6, 6};
    struct Case {
        const char* name;
        int32_t kind;
        // Box edges are inclusive: Rect(1, 1, 4, 4) covers columns and rows 1 to 4. Rect(4, -2, 9,
        // 1) keeps just columns 4 and 5 of rows 0 and 1.
        IntRect box;
        const char* expected;
    } cases[] = {
        {"ellipse of a 4 x 4 box: centre, no corners", kMaskEllipse, Rect(1, 1, 4, 4),
         "....../..##../.####./.####./..##../......"},
        {"ellipse of a 5 x 3 box", kMaskEllipse, Rect(0, 0, 4, 2), ".###../#####./.###../....../....../......"},
        {"diamond of a 5 x 5 box", kMaskDiamond, Rect(0, 1, 4, 5), "....../..#.../.###../#####./.###../..#..."},
        {"rectangle clipped to the frame", kMaskRectangle, Rect(4, -2, 9, 1),
         "....##/....##/....../....../....../......"},
        {"unknown kind: empty", 9, Rect(0, 0, 5, 5), "....../....../....../....../....../......"},
        {"inverted box: empty", kMaskEllipse, Rect(3, 3, 1, 1), "....../....../....../....../....../......"},
    };
    for (const Case& c : cases) {
        // Starting all solid makes leftover cells show up as '#', which matters most for the cases
        // that expect an empty mask.
        SpriteMask mask(36, 1);  // shape kinds clear first
        SpriteMask_Build(mask, nullptr, frame, c.kind, 0, c.box);
        EXPECT_EQ(c.expected, Picture(mask, 6)) << c.name;
    }
}

TEST(SpriteMaskTest, PreciseMasksCompareTheAlphaWordWithTheTolerance)
{
    // Colour bits don't count: 0x00FFFFFF stays clear at tolerance 0. A pixel must exceed the
    // tolerance, so 0x01000000 is solid at 0x00FFFFFF but clear at 0x01000000.
    const uint32_t pixels[4] = {0x00FFFFFFu, 0x01000000u, 0x80123456u, 0xFF000000u};
    const SpriteFramePixels frame{pixels, 4, 1};
    const struct {
        uint32_t tolerance;
        const char* expected;
    } cases[] = {
        {0, ".###"}, {0x00FFFFFFu, ".###"}, {0x01000000u, "..##"}, {0x80123456u, "...#"}, {0xFF000000u, "...."}};
    for (const auto& c : cases) {
        SpriteMask mask;
        // The one-pixel box does not limit a precise mask; cells 1 to 3 still come out solid.
        SpriteMask_Build(mask, nullptr, frame, kMaskPrecise, c.tolerance, Rect(0, 0, 0, 0));
        EXPECT_EQ(c.expected, Picture(mask, 4)) << std::hex << c.tolerance;
    }
}

TEST(SpriteMaskTest, SetsMergeLaterFramesWithTheFirstUnlessSeparate)
{
    const uint32_t first[3] = {0xFF000000u, 0, 0};
    const uint32_t second[3] = {0, 0, 0xFF000000u};
    const std::vector<SpriteFramePixels> frames = {{first, 3, 1}, {second, 3, 1}};
    const std::vector<SpriteMask> merged = SpriteMask_BuildSet(frames, false, kMaskPrecise, 0, Rect(0, 0, 2, 0));
    ASSERT_EQ(2u, merged.size());
    // Merging runs forward only: the first mask keeps its own cell, and the second gains cell 0
    // beside its own cell 2.
    EXPECT_EQ("#..", Picture(merged[0], 3));
    EXPECT_EQ("#.#", Picture(merged[1], 3));
    const std::vector<SpriteMask> separate = SpriteMask_BuildSet(frames, true, kMaskPrecise, 0, Rect(0, 0, 2, 0));
    EXPECT_EQ("..#", Picture(separate[1], 3));
}

}  // namespace
