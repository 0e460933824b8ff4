/*
 * Poses the arm skeleton, derives its bounding polygons and their enclosing box with
 * CSkeletonBounds::Update, and compares the box and the hit tests with values worked out by hand.
 * Bounds are a snapshot of the pose: after a change, the world transform has to be updated first
 * and the bounds after it.
 */
#include <gtest/gtest.h>

#include "Sprite/Skeleton/Skeleton_Bounds.h"
#include "Sprite/Skeleton/SkeletonFixture.h"

namespace {

// The arm skeleton at (100, 100) with its root turned and scaled.
struct BoundsPose {
    // The fixture has to stay declared before the pose, because members are built in this order
    // and the pose is made from the fixture's data.
    SkeletonFixture fixture{"arm"};
    CSkeletonPose pose{fixture.data};
    CSkeletonBounds bounds;

    BoundsPose(float rotation, float scaleX, bool flipX)
    {
        pose.x = 100;
        pose.y = 100;
        pose.flipX = flipX;
        pose.bones[0].rotation = rotation;
        pose.bones[0].scaleX = scaleX;
        pose.UpdateWorldTransform();
        bounds.Update(pose);
    }
};

TEST(SkeletonBounds, FollowsARotatedScaledAndFlippedPose)
{
    // Upright, the box reaches 4 to each side of x = 100 and 40 up from y = 100. Turned with scale
    // 2, the 40 runs left to x = 60 and the half width becomes 8, giving y 92 to 108; the flip
    // mirrors it about x = 100.
    const struct {
        float rotation, scaleX;
        bool flipX;
        float minX, minY, maxX, maxY;
    } cases[] = {
        {0, 1, false, 96, 60, 104, 100},
        // The root turned a quarter lays the arm to the left; its x scale of 2 stretches the arm's width.
        {90, 2, false, 60, 92, 100, 108},
        {90, 2, true, 100, 92, 140, 108},
    };
    for (const auto& c : cases) {
        BoundsPose p(c.rotation, c.scaleX, c.flipX);
        ASSERT_EQ(p.bounds.polygons.size(), 1u);
        EXPECT_NEAR(p.bounds.minX, c.minX, 1e-3);
        EXPECT_NEAR(p.bounds.minY, c.minY, 1e-3);
        EXPECT_NEAR(p.bounds.maxX, c.maxX, 1e-3);
        EXPECT_NEAR(p.bounds.maxY, c.maxY, 1e-3);
    }
}

TEST(SkeletonBounds, TestsPointsSegmentsAndOtherBounds)
{
    BoundsPose p(90, 2, false);  // the box (60, 92)-(100, 108)
    EXPECT_TRUE(p.bounds.ContainsPoint(80, 100));
    EXPECT_FALSE(p.bounds.ContainsPoint(80, 110));
    EXPECT_FALSE(p.bounds.ContainsPoint(101, 100));
    // A segment wholly inside meets the box, and so does one running along its edge at y = 92; the
    // first stops at x = 55, short of 60.
    const struct {
        float x1, y1, x2, y2;
        bool meets;
    } segments[] = {{50, 100, 55, 100, false}, {50, 100, 70, 100, true}, {80, 95, 81, 96, true},
                    {80, 50, 80, 150, true},   {110, 50, 110, 150, false}, {40, 92, 120, 92, true}};
    for (const auto& s : segments)
        EXPECT_EQ(p.bounds.IntersectsSegment(s.x1, s.y1, s.x2, s.y2), s.meets) << s.x1 << "," << s.y1;
    BoundsPose upright(0, 1, false);  // (96, 60)-(104, 100): its foot reaches into the other's box
    EXPECT_TRUE(p.bounds.IntersectsBounds(upright.bounds));
    BoundsPose far(0, 1, false);
    far.pose.x = 300;
    far.pose.UpdateWorldTransform();
    far.bounds.Update(far.pose);
    EXPECT_FALSE(p.bounds.IntersectsBounds(far.bounds));
    // Bounds that were never updated hold no polygon, so even the origin is outside.
    CSkeletonBounds empty;
    EXPECT_FALSE(empty.ContainsPoint(0, 0));
    EXPECT_FALSE(empty.IntersectsBounds(p.bounds));
}

}  // namespace
