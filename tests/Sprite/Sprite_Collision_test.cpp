// The precise tests: room pixels mapped into frames through position, origin, scale and rotation
// and looked up in the masks.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "Sprite/SpriteShapes.h"

namespace {

// An instance box wide enough to hold the points and rectangles tested with it, so the masks and
// the transform decide the result, not the box.
const IntRect kWide = Rect(-100, -100, 100, 100);

TEST(SpriteCollisionTest, SpritesCollideOnlyWhereBothAreSolid)
{
    // With a at (0, 0) its dot is room pixel (4, 4). b's dot lands at (bx + 3, by + 3): (1, 1)
    // gives (4, 4), a hit, while (2, 2) gives (5, 5) and (2, 1) gives (5, 4), both misses although
    // the boxes overlap.
    auto a = ShapeSprite(DotPicture(4, 4));
    auto b = ShapeSprite(DotPicture(3, 3));
    const IntRect boxA = Rect(0, 0, 7, 7);
    const struct {
        const char* name;
        int32_t bx, by;
        bool expected;
    } cases[] = {
        {"sharing one room pixel", 1, 1, true},
        {"touching diagonally", 2, 2, false},
        {"side by side", 2, 1, false},
        {"boxes apart", 9, 9, false},
    };
    for (const auto& c : cases) {
        // Box edges are inclusive, so 8 pixels end at + 7. At (9, 9) the box starts beyond a's
        // last pixel, 7.
        const IntRect boxB = Rect(c.bx, c.by, c.bx + 7, c.by + 7);
        EXPECT_EQ(c.expected, a->CollisionSprite(0, &boxA, 0, 0, 1, 1, 0, b.get(), 0, &boxB, c.bx, c.by, 1, 1, 0))
            << c.name;
        // Swapping the two sprites with their boxes and positions must not change the answer.
        EXPECT_EQ(c.expected, b->CollisionSprite(0, &boxB, c.bx, c.by, 1, 1, 0, a.get(), 0, &boxA, 0, 0, 1, 1, 0))
            << c.name << " (other way round)";
    }
}

// A 4 x 2 frame, left half solid, origin (0, 0), placed at (10, 10): which room points are solid.
TEST(SpriteCollisionTest, PointsMapThroughScaleAndRotation)
{
    auto sprite = ShapeSprite("##../##..");
    const struct {
        const char* name;
        float xscale, yscale, angle;
        int32_t px, py;
        bool expected;
    } cases[] = {
        {"unscaled, solid column", 1, 1, 0, 11, 11, true},
        {"unscaled, clear column", 1, 1, 0, 12, 10, false},
        {"unscaled, left of the frame", 1, 1, 0, 9, 10, false},
        {"doubled: column 3 maps to 1", 2, 1, 0, 13, 10, true},
        {"doubled: column 4 maps to 2", 2, 1, 0, 14, 10, false},
        {"doubled: half a frame pixel left of the edge rounds down", 2, 1, 0, 9, 10, false},
        {"mirrored: left of the position", -1, 1, 0, 9, 10, true},
        {"mirrored: right of the position", -1, 1, 0, 11, 10, false},
        {"flipped: above", 1, -1, 0, 10, 9, true},
        {"quarter turn: above the position", 1, 1, 90, 10, 9, true},
        {"quarter turn: far above", 1, 1, 90, 10, 7, false},
        {"quarter turn: below", 1, 1, 90, 10, 11, false},
        {"half turn: left", 1, 1, 180, 9, 9, true},
        {"half turn: right", 1, 1, 180, 11, 9, false},
        {"zero scale", 0, 1, 0, 10, 10, false},
        {"not a number", 1, 1, std::numeric_limits<float>::quiet_NaN(), 10, 10, false},
        {"tiny scale: far-off frame coordinates", 1e-30f, 1, 0, 11, 10, false},
    };
    // A room point is taken relative to the position, turned back, divided by the scale and
    // rounded down. Doubled, px 9 gives -1 / 2 = -0.5 and so column -1, outside; cutting towards
    // zero would give the solid column 0. A quarter turn lays the columns upwards, so (10, 7) is
    // column 3, which is clear. With scale 1e-30 the column is about 1e30, too large for an
    // int32_t, and has to count as outside.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, sprite->CollisionPoint(0, &kWide, 10, 10, c.xscale, c.yscale, c.angle, c.px, c.py))
            << c.name;
}

TEST(SpriteCollisionTest, RotatedAndScaledSpritesMeetAProbe)
{
    auto sprite = ShapeSprite("##../##..");
    // A single solid pixel whose box is that pixel, so the overlap is one room pixel and the
    // sprite pair test answers like a point test.
    auto probe = ShapeSprite("#");
    const struct {
        const char* name;
        float xscale, yscale, angle;
        int32_t px, py;
        bool expected;
    } cases[] = {
        {"scaled 3: column 5 maps to 1.67", 3, 1, 0, 15, 10, true},
        {"scaled 3: column 6 maps to 2", 3, 1, 0, 16, 10, false},
        {"quarter turn: above", 1, 1, 90, 10, 9, true},
        {"quarter turn: right", 1, 1, 90, 12, 10, false},
        {"quarter turn and doubled: two rows up", 2, 2, 90, 10, 8, true},
        {"three-quarter turn: below", 1, 1, 270, 10, 11, true},
        {"three-quarter turn: above", 1, 1, 270, 10, 8, false},
        {"zero scale", 1, 0, 45, 10, 10, false},
    };
    // At a quarter turn the frame's rows run to the right, so (12, 10) is row 2, below the two
    // rows there are. Doubled as well, two pixels up is 2 / 2 = column 1, still solid. At 270 the
    // columns run downwards, which makes (10, 8) column -2, outside.
    for (const auto& c : cases) {
        const IntRect probeBox = Rect(c.px, c.py, c.px, c.py);
        EXPECT_EQ(c.expected, sprite->CollisionSprite(0, &kWide, 10, 10, c.xscale, c.yscale, c.angle, probe.get(), 0,
                                                      &probeBox, c.px, c.py, 1, 1, 0))
            << c.name;
    }
}

TEST(SpriteCollisionTest, EveryFrameUsesTheSingleMask)
{
    auto sprite = ShapeSprite("#./..", 0, 0, 4);
    // Goes one past the four frames at both ends. -1 and 4 must reach the same mask, with (0, 0)
    // solid and (1, 0) clear.
    for (int32_t frame = -1; frame < 5; ++frame) {
        EXPECT_TRUE(sprite->CollisionPoint(frame, &kWide, 0, 0, 1, 1, 0, 0, 0)) << frame;
        EXPECT_FALSE(sprite->CollisionPoint(frame, &kWide, 0, 0, 1, 1, 0, 1, 0)) << frame;
    }
}

TEST(SpriteCollisionTest, WithoutMasksTheFrameIsSolidAndWithoutFramesNothing)
{
    CSprite bare;
    // A size and a frame count but no masks, whereas `empty` keeps its defaults.
    bare.width = bare.height = 4;
    bare.frameCount = 1;
    CSprite empty;
    const IntRect far = Rect(50, 50, 60, 60);
    // Without masks the frame's size isn't consulted: (99, 99) and the far rectangle lie outside
    // the 4 x 4 frame but inside kWide, and they still hit.
    for (CSprite* sprite : {&bare, &empty}) {
        const bool expected = sprite == &bare;
        EXPECT_EQ(expected, sprite->CollisionPoint(0, &kWide, 0, 0, 1, 1, 0, 99, 99));
        EXPECT_EQ(expected, sprite->CollisionRectangle(0, &kWide, 0, 0, 1, 1, 0, &far));
        EXPECT_EQ(expected, sprite->CollisionEllipse(0, &kWide, 0, 0, 1, 1, 0, &far));
        EXPECT_EQ(expected, sprite->CollisionLine(0, &kWide, 0, 0, 1, 1, 0, 50, 50, 60, 61));
    }
    auto probe = ShapeSprite("#");
    const IntRect at = Rect(1, 1, 1, 1);
    EXPECT_TRUE(bare.CollisionSprite(0, &kWide, 0, 0, 1, 1, 0, probe.get(), 0, &at, 1, 1, 1, 1, 0));
    // The probe's box still claims (1, 1), but its position of (9, 9) maps that pixel to column -8
    // of its mask. Overlapping boxes aren't enough while one side has a mask.
    EXPECT_FALSE(bare.CollisionSprite(0, &kWide, 0, 0, 1, 1, 0, probe.get(), 0, &at, 9, 9, 1, 1, 0))
        << "the probe's own pixel lies elsewhere";
    EXPECT_FALSE(empty.CollisionSprite(0, &kWide, 0, 0, 1, 1, 0, probe.get(), 0, &at, 1, 1, 1, 1, 0));
    // The frameless sprite stops the collision as the second of the pair too, not just as the
    // first.
    EXPECT_FALSE(probe->CollisionSprite(0, &at, 1, 1, 1, 1, 0, &empty, 0, &kWide, 0, 0, 1, 1, 0));
}

// One solid pixel at room (4, 4): the sprite's dot at frame (4, 4), placed at (0, 0).
class DotTest : public ::testing::Test {
protected:
    std::unique_ptr<CSprite> m_dot = ShapeSprite(DotPicture(4, 4));
    // The instance box at scale 1, edges inclusive; the rectangle test works out its own because
    // it also doubles the sprite.
    const IntRect m_box = Rect(0, 0, 7, 7);
};

TEST_F(DotTest, RectanglesFindSolidPixelsInTheirOverlap)
{
    const struct {
        const char* name;
        IntRect rectangle;
        float scale;
        bool expected;
    } cases[] = {
        {"around the dot", Rect(3, 3, 10, 10), 1, true},
        {"the dot alone", Rect(4, 4, 4, 4), 1, true},
        {"beside it", Rect(0, 0, 3, 7), 1, false},
        {"doubled: the dot covers (8, 8) to (9, 9)", Rect(9, 9, 12, 12), 2, true},
        {"doubled: (7, 7) is clear", Rect(6, 6, 7, 7), 2, false},
    };
    for (const auto& c : cases) {
        // The box grows with the sprite: at scale 2 it ends at 8 * 2 - 1 = 15. Room pixel 9 maps
        // to 4.5, so to the dot's column 4, while 7 maps to 3.5 and the clear column 3.
        const IntRect box = Rect(0, 0, static_cast<int32_t>(8 * c.scale) - 1, static_cast<int32_t>(8 * c.scale) - 1);
        EXPECT_EQ(c.expected, m_dot->CollisionRectangle(0, &box, 0, 0, c.scale, c.scale, 0, &c.rectangle)) << c.name;
    }
}

TEST_F(DotTest, EllipsesHoldOnlyTheirInsidePixels)
{
    const struct {
        const char* name;
        IntRect rectangle;
        bool expected;
    } cases[] = {
        {"centred on the dot", Rect(2, 2, 6, 6), true},
        {"the dot in the rectangle's corner only", Rect(4, 0, 8, 4), false},
        {"zero width: a column through the dot", Rect(4, 0, 4, 8), true},
        {"width 1 (half width 0): a column beside", Rect(4, 0, 5, 3), false},
        {"zero height: a row through the dot", Rect(0, 4, 7, 4), true},
        {"a point on the dot", Rect(4, 4, 5, 5), true},
        {"a point beside", Rect(5, 4, 5, 4), false},
    };
    // A pixel is inside when its squared distances from the centre, each divided by the squared
    // half size, add up to at most 1. In the corner case the centre is (6, 2) with half sizes of
    // 2, so the dot gives 1 + 1 = 2 and is out. A half size of 0 can't be divided by and leaves
    // one column or row: (4, 4) to (5, 5) shrinks to the dot's own pixel.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, m_dot->CollisionEllipse(0, &m_box, 0, 0, 1, 1, 0, &c.rectangle)) << c.name;
}

TEST_F(DotTest, LinesWalkTheirRowsOrColumns)
{
    const struct {
        const char* name;
        int32_t x1, y1, x2, y2;
        bool expected;
    } cases[] = {
        {"horizontal, right to left through the dot", 20, 4, 0, 4, true},
        {"horizontal above", 20, 3, 0, 3, false},
        {"vertical through", 4, -9, 4, 30, true},
        {"diagonal through", 0, 0, 8, 8, true},
        {"diagonal a row below", 0, 1, 8, 9, false},
        {"steep through (x 4.44 at row 4)", 4, 0, 5, 9, true},
        {"steep beside (x 2.44 at row 4)", 2, 0, 3, 9, false},
        {"shallow, reversed", 9, 5, 0, 4, true},
    };
    // Steep lines go row by row and shallow ones column by column, so no step leaves a gap. From
    // (9, 5) to (0, 4), column 4 is at y = 4 + 4 / 9 = 4.44, which rounds down to the dot's row.
    // Several ends lie outside the box, and the order of the ends must not matter.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, m_dot->CollisionLine(0, &m_box, 0, 0, 1, 1, 0, c.x1, c.y1, c.x2, c.y2)) << c.name;
}

TEST(SpriteCollisionTest, OverlapsAtTheEdgeOfTheIntegerRangeEnd)
{
    auto a = ShapeSprite("##/##");
    auto b = ShapeSprite("##/##");
    // Both edges are inclusive, so a walk up to INT_MAX can't rely on stepping past it to finish:
    // the step after INT_MAX would overflow.
    const IntRect edge = Rect(INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX);
    EXPECT_TRUE(a->CollisionSprite(0, &edge, INT_MAX - 1, INT_MAX - 1, 1, 1, 0, b.get(), 0, &edge, INT_MAX - 1,
                                   INT_MAX - 1, 1, 1, 0));
    // b's frame lies elsewhere: every pixel of the overlap is walked up to INT_MAX and the walk ends.
    EXPECT_FALSE(a->CollisionSprite(0, &edge, INT_MAX - 1, INT_MAX - 1, 1, 1, 0, b.get(), 0, &edge, 0, 0, 1, 1, 0));
    const IntRect low = Rect(INT_MIN, INT_MIN, INT_MIN + 1, INT_MIN + 1);
    // The pixel's distance from the position is INT_MIN - INT_MAX = -4294967295, too large for
    // int32_t, so the mapping needs a wider type.
    EXPECT_FALSE(a->CollisionRectangle(0, &low, INT_MAX, INT_MAX, 1, 1, 0, &low));
    // The line's height overflows int32_t in the same way, while the box holds just two of its
    // rows.
    EXPECT_FALSE(a->CollisionLine(0, &low, INT_MAX, 0, 2, 2, 30, INT_MIN, INT_MIN, INT_MIN + 1, INT_MAX));
}

}  // namespace
