/*
 * Poses small skeletons by playing animations at chosen times and compares bone angles, positions,
 * slots and colours with values worked out by hand. Data goes one way: the state picks the
 * animation and advances its time, Apply writes the result into the pose, and UpdateWorldTransform
 * turns it into the world values that are read back. A world value read before that last step
 * would still belong to the earlier pose. The last two tests leave the state out and check the
 * pose alone, for skin lookup and region corners.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Sprite/Skeleton/Skeleton_State.h"
#include "Sprite/Skeleton/SkeletonFixture.h"

namespace {

// Plays one animation on track 0 for `time` seconds and poses the skeleton with it.
struct StatePlayer {
    // Has to stay declared before the pose: members are built in declaration order, and the pose
    // is constructed from the fixture's data.
    SkeletonFixture fixture;
    CSkeletonPose pose;
    CSkeletonState state;

    explicit StatePlayer(const char* base) : fixture(base), pose(fixture.data) {}

    // Keeps the state and pose of earlier calls, so a second Play on the same track starts a
    // change of animation, and `time` counts on from that moment.
    void Play(int track, const char* animation, float time, bool loop = false)
    {
        EXPECT_TRUE(state.SetAnimation(track, fixture.data.FindAnimation(animation), loop));
        state.Update(time);
        state.Apply(pose);
        pose.UpdateWorldTransform();
    }
    // The name must be a bone of the fixture, since the index found goes into the array unchecked.
    const SkeletonBone& Bone(const char* name) { return pose.bones[static_cast<size_t>(fixture.data.FindBone(name))]; }
    float Angle(const char* bone) { return pose.WorldAngle(fixture.data.FindBone(bone)); }
};

// Angles compared as directions.
void ExpectSameAngle(float actual, float expected)
{
    // The remainder lies between -180 and 180, so a full turn of difference vanishes: -180 against
    // 180 differs by -360, which gives 0.
    EXPECT_NEAR(std::remainder(actual - expected, 360.0f), 0, 1e-3) << actual << " for " << expected;
}

TEST(SkeletonState, RotatesTheArmAlongTheSwing)
{
    const struct {
        float time;
        float angle;  // on screen, counterclockwise; the arm stands up at 90
    } cases[] = {{0, 90}, {10.0f / 30, 120}, {20.0f / 30, 150}, {1.5f, 135}};
    // A fresh player for each case makes `time` absolute. The arm turns 90 degrees a second from
    // 90; at 1.5 s the loop has wrapped to 0.5 s, hence 90 + 45 = 135.
    for (const auto& c : cases) {
        StatePlayer p("arm");
        p.Play(0, "swing", c.time, true);
        ExpectSameAngle(p.Angle("arm"), c.angle);
    }
}

TEST(SkeletonState, MixesFromOneAnimationIntoTheNextOverTheMixDuration)
{
    const struct {
        float mix, time, angle;
    } cases[] = {{1, 0.5f, 135}, {1, 29.0f / 30, 177}, {1, 1.5f, 180}, {0, 0.5f, 180}};
    // The mix runs from "up" at 90 to "left" at 180 in step with the time since the change: 29/30
    // of a one-second mix gives 90 + 87 = 177. Past the mix, or with no entry in `mixes`, the
    // angle is 180 outright.
    for (const auto& c : cases) {
        StatePlayer p("arm");
        if (c.mix > 0)
            p.state.mixes[{"up", "left"}] = c.mix;
        p.Play(0, "up", 0.25f, true);
        p.Play(0, "left", c.time, true);
        ExpectSameAngle(p.Angle("arm"), c.angle);
    }
}

TEST(SkeletonState, ALaterTrackAppliesOverTrackZeroAndTracksOutsideTheRangeAreRefused)
{
    StatePlayer p("arm");
    // Only sets track 0; the Play on track 1 below then advances and applies both tracks together.
    EXPECT_TRUE(p.state.SetAnimation(0, p.fixture.data.FindAnimation("swing"), true));
    p.Play(1, "left", 0.25f, true);
    ExpectSameAngle(p.Angle("arm"), 180);
    // Just below the range, just past it and far past it. A refused call must leave track 1
    // playing "left".
    for (int track : {-1, kSkeletonTracks, 1000000000}) {
        EXPECT_FALSE(p.state.SetAnimation(track, p.fixture.data.FindAnimation("up"), true));
        EXPECT_EQ(p.state.Animation(track), nullptr);
    }
    EXPECT_EQ(p.state.Animation(1)->name, "left");
}

TEST(SkeletonState, TranslatesAlongTheExactBezierAndScalesByStepsFromTheSetup)
{
    // Halfway along the curve (0.2, 0) (0.6, 0.4): x = 0.375 * 0.8 + 0.125, y = 0.375 * 0.4 + 0.125.
    StatePlayer move("parts");
    // The curve's y comes to 0.15 + 0.125 = 0.275 of a 100 unit move, so 27.5.
    move.Play(0, "move", 0.425f);
    EXPECT_NEAR(move.Bone("body").x, 27.5f, 1e-3);
    StatePlayer end("parts");
    // Not looped, so a time past the end holds the last position instead of starting over.
    end.Play(0, "move", 5);
    EXPECT_NEAR(end.Bone("body").x, 100, 1e-4);
    const struct {
        float time, scaleX, scaleY;
    } steps[] = {{0, 2, 1}, {0.99f, 2, 1}, {1, 3, 3}};
    // Stepped keys don't blend: 0.99 s still shows the first key's scale, and the second one takes
    // over at exactly 1 s.
    for (const auto& s : steps) {
        StatePlayer grow("parts");
        grow.Play(0, "grow", s.time);
        EXPECT_FLOAT_EQ(grow.Bone("body").scaleX, s.scaleX) << s.time;
        EXPECT_FLOAT_EQ(grow.Bone("body").scaleY, s.scaleY) << s.time;
        // The hand sits 50 up the body, scaled with it.
        EXPECT_NEAR(grow.Bone("hand").worldY, 50 * s.scaleY, 1e-3);
    }
}

TEST(SkeletonState, SwitchesAttachmentsDrawOrderAndSlotColours)
{
    const struct {
        const char* animation;
        float time;
        bool hand;
        int first;
    } cases[] = {{"switch", 0.25f, true, 0}, {"switch", 0.75f, false, 0}, {"switch", 1, true, 0},
                 {"order", 0.25f, true, 0},  {"order", 0.75f, true, 1}};
    // `first` is the slot index at the front of the draw order; in "order" slot 1 has moved ahead
    // of slot 0 by 0.75 s.
    for (const auto& c : cases) {
        StatePlayer p("parts");
        p.Play(0, c.animation, c.time);
        const int hand = p.fixture.data.FindSlot("hand");
        EXPECT_EQ(p.pose.slots[static_cast<size_t>(hand)].attachment != nullptr, c.hand) << c.animation << c.time;
        EXPECT_EQ(p.pose.drawOrder[0], c.first) << c.animation << c.time;
    }
    StatePlayer tint("parts");
    tint.Play(0, "tint", 0.5f);
    const SkeletonColor& c = tint.pose.slots[1].color;
    // Halfway between two colours red and blue are at half each, while alpha equals the slot's
    // setup value of 128/255.
    EXPECT_NEAR(c.r, 0.5f, 1e-5);
    EXPECT_NEAR(c.g, 0, 1e-5);
    EXPECT_NEAR(c.b, 0.5f, 1e-5);
    EXPECT_NEAR(c.a, 128.0f / 255, 1e-5);
}

TEST(SkeletonPose, TakesSlotAttachmentsFromTheSkinThenTheDefaultSkin)
{
    SkeletonFixture f("parts");
    CSkeletonPose pose(f.data);
    EXPECT_NEAR(pose.slots[1].color.a, 128.0f / 255, 1e-5);
    pose.skin = &f.data.skins[static_cast<size_t>(f.data.FindSkin("blue"))];
    // Picks the slots' attachments again, now that the skin is set; the constructor had filled
    // them without it.
    pose.SetSlotsToSetupPose();
    ASSERT_NE(pose.slots[1].attachment, nullptr);
    EXPECT_EQ(f.atlas.regions[static_cast<size_t>(pose.slots[1].attachment->region)].name, "hand_blue");
    ASSERT_NE(pose.slots[0].attachment, nullptr);  // only in the default skin
    EXPECT_EQ(pose.FindAttachment(1, "blob")->kind, ESkeletonAttachment::Other);
    EXPECT_EQ(pose.FindAttachment(1, "nothing"), nullptr);
}

TEST(SkeletonPose, PlacesRegionCornersUprightOnScreen)
{
    SkeletonFixture f("arm");
    CSkeletonPose pose(f.data);
    pose.x = 100;
    pose.y = 100;
    pose.UpdateWorldTransform();
    SkeletonPoint corners[4];
    pose.RegionCorners(0, *pose.slots[0].attachment, corners);
    // The 8 x 40 arm stands up from (100, 100), the region's top at the arm's tip: the
    // attachment's -90 undoes the bone's 90.
    const SkeletonPoint expected[4] = {{96, 100}, {96, 60}, {104, 60}, {104, 100}};
    // The corners run bottom left, top left, top right, bottom right, with y growing downwards on
    // screen.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-3) << i;
    }
}

}  // namespace
