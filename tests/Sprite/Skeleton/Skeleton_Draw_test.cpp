// Skeletons drawn on the back buffer: region attachments placed by the pose, flips, attachments,
// slot colours, made attachments, bounds lines, and the posing of an instance's state by frame.
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Graphics/PixelColours.h"
#include "Graphics/TextureTestSupport.h"
#include "Sprite/Skeleton/Skeleton_Instance.h"
#include "Sprite/Skeleton/Skeleton_Sprite.h"
#include "Sprite/Skeleton/SkeletonFixture.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhiteDraw = 0xFFFFFF;

class SkeletonDraw : public TextureDrawTest {
protected:
    void SetUp() override
    {
        TextureDrawTest::SetUp();
        GR_3D_SetMode(false);
        m_sprite = Load("arm");
        ASSERT_TRUE(m_sprite->IsLoaded());
    }
    void TearDown() override
    {
        m_sprite.reset();
        TextureDrawTest::TearDown();
    }

    static std::unique_ptr<CSkeletonSprite> Load(const std::string& base)
    {
        const std::string json = SkeletonFixtureText(base + ".json");
        const std::string atlas = SkeletonFixtureText(base + ".atlas");
        const std::string png = SkeletonFixtureText("arm.png");
        const SkeletonPageImage page{reinterpret_cast<const uint8_t*>(png.data()), png.size(), 64, 64};
        auto sprite = std::make_unique<CSkeletonSprite>();
        sprite->Load(json.data(), json.size(), atlas.data(), atlas.size(), &page, "");
        return sprite;
    }

    // The pixel 20 along the arm from its foot at (32, 50) for an arm at `degrees` on screen.
    static uint32_t AlongArm(float degrees)
    {
        const float r = degrees * 3.14159265f / 180;
        return Pixel(static_cast<int32_t>(std::lround(32 + 20 * std::cos(r))),
                     static_cast<int32_t>(std::lround(50 - 20 * std::sin(r))));
    }

    std::unique_ptr<CSkeletonSprite> m_sprite;
};

TEST_F(SkeletonDraw, DrawsTheArmAtTheAnimationsAngleAndMirrorsItWithANegativeScale)
{
    // Without a room a second is 30 frames: "swing" turns 90 degrees over 30 frames.
    const struct {
        const char* animation;
        int32_t frame;
        float xscale;
        float lit, dark;  // screen angles of the arm and of where it is not
    } cases[] = {
        {"up", 0, 1, 90, 120},        {"swing", 10, 1, 120, 90},  {"swing", 20, 1, 150, 120},
        {"swing", 20, -1, 30, 150},   {"left", 5, 1, 180, 90},    {"", 0, 1, 90, 150},
        {"nothing", 20, 1, 150, 90},
    };
    for (const auto& c : cases) {
        GR_DrawClearAlpha(0, 1);
        m_sprite->DrawAnimation(c.animation, "", c.frame, 32, 50, c.xscale, 1, 0, kWhiteDraw, 1);
        FlushAll();
        EXPECT_EQ(AlongArm(c.lit), kRed) << c.animation << " " << c.frame;
        EXPECT_EQ(AlongArm(c.dark), kBlack) << c.animation << " " << c.frame;
    }
}

TEST_F(SkeletonDraw, SwitchesAttachmentsAndColoursBySlotAndDrawColour)
{
    CSkeletonInstance state(*m_sprite);
    EXPECT_TRUE(state.SetAttachment("arm", "arm_blue"));
    EXPECT_FALSE(state.SetAttachment("arm", "nothing"));
    EXPECT_FALSE(state.SetAttachment("leg", "arm"));
    EXPECT_EQ(state.GetAttachment("arm"), "arm_blue");
    state.Pose(0, 32, 50, 1, 1, 0);
    CSkeletonSprite::DrawSkeleton(state.pose, kWhiteDraw, 1);
    FlushAll();
    EXPECT_EQ(AlongArm(90), kBlue);
    // A half-transparent slot over black halves the colour; a draw colour of blue (0xFF0000 as
    // blue, green, red) keeps only the blue channel.
    GR_DrawClearAlpha(0, 1);
    state.pose.slots[0].color.a = 0.5f;
    CSkeletonSprite::DrawSkeleton(state.pose, 0xFF0000, 1);
    FlushAll();
    const uint32_t half = AlongArm(90);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 128, 2);
    EXPECT_EQ(half & 0xFFFF00u, 0u);
    EXPECT_TRUE(state.SetAttachment("arm", ""));
    GR_DrawClearAlpha(0, 1);
    CSkeletonSprite::DrawSkeleton(state.pose, kWhiteDraw, 1);
    FlushAll();
    EXPECT_EQ(LitArea().count, 0);
}

TEST_F(SkeletonDraw, MadeAttachmentsDrawTheirTextureRegion)
{
    CSkeletonInstance state(*m_sprite);
    const int32_t slot = SplitSlot(16, 16, kGreen, kBlue);
    // The left (green) half of the slot, 6 x 30, standing along the arm.
    const SkeletonRegionSource source{slot, 16, 16, 6, 30, 0, 0, 0.5f, 1};
    state.CreateAttachment("stick", source, 15, 0, 1, 1, -90);
    EXPECT_TRUE(state.SetAttachment("arm", "stick"));
    state.Pose(0, 32, 50, 1, 1, 0);
    CSkeletonSprite::DrawSkeleton(state.pose, kWhiteDraw, 1);
    FlushAll();
    const Lit lit = LitArea();
    EXPECT_EQ(lit.left, 29);
    EXPECT_EQ(lit.right, 34);
    EXPECT_EQ(lit.top, 20);
    EXPECT_EQ(lit.bottom, 49);
    EXPECT_EQ(Pixel(32, 35), kGreen);
    // A copy does not keep what was made for the original.
    CSkeletonInstance copy(state);
    EXPECT_EQ(copy.GetAttachment("arm"), "");
    EXPECT_FALSE(copy.SetAttachment("arm", "stick"));
}

TEST_F(SkeletonDraw, DrawsTheBoundsAsLines)
{
    m_sprite->DrawCollision("up", 0, 32, 50, 1, 1, 0, 0x00FF00);
    FlushAll();
    const Lit lit = LitArea();
    // The box (28, 10)-(36, 50) of the arm's bounding box, outlined and empty inside (lines may
    // light the pixel row below their own).
    EXPECT_EQ(lit.left, 28);
    EXPECT_EQ(lit.right, 36);
    EXPECT_NEAR(lit.top, 10, 1);
    EXPECT_NEAR(lit.bottom, 50, 1);
    EXPECT_EQ(Pixel(28, 30), kGreen);
    EXPECT_EQ(Pixel(32, 30), kBlack);
}

TEST_F(SkeletonDraw, PosesAnInstanceByFrameStepsAndJumps)
{
    // Frame count 30 without a room: a step under 3 frames advances the state, a larger one
    // applies the animation at the frame's own time.
    const struct {
        int32_t from, to;
        float angle;  // on screen
    } cases[] = {
        {10, 12, 90 + 36},  // 10 frames from the start, then 2 more
        {10, 25, 90 + 75},  // a jump: the time of frame 25
        {29, 31, 90 + 3},   // frame 31 as frame 1
    };
    for (const auto& c : cases) {
        CSkeletonInstance state(*m_sprite);
        ASSERT_TRUE(state.SetAnimation("swing"));
        for (int32_t f = 1; f <= c.from; ++f)
            state.Pose(f, 32, 50, 1, 1, 0);
        state.Pose(c.to, 32, 50, 1, 1, 0);
        EXPECT_NEAR(std::remainder(state.pose.WorldAngle(1) - c.angle, 360.0f), 0, 1e-3) << c.from << " " << c.to;
    }
}

TEST_F(SkeletonDraw, PosingTheSameFrameAgainChangesNothingAndACopyKeepsThePose)
{
    CSkeletonInstance state(*m_sprite);
    ASSERT_TRUE(state.SetAnimation("swing"));
    state.Pose(1, 32, 50, 1, 1, 0);
    state.Pose(2, 32, 50, 1, 1, 0);
    SkeletonBoneValues turned;
    turned.angle = 0;
    const bool angleOnly[5] = {false, false, true, false, false};
    ASSERT_TRUE(state.SetBoneState("arm", turned, angleOnly));
    state.Pose(2, 32, 50, 1, 1, 0);
    EXPECT_NEAR(state.pose.WorldAngle(1), 0, 1e-3);
    CSkeletonInstance copy(state);
    copy.Pose(2, 32, 50, 1, 1, 0);
    EXPECT_NEAR(copy.pose.WorldAngle(1), 0, 1e-3);
    CSkeletonSprite::DrawSkeleton(copy.pose, kWhiteDraw, 1);
    FlushAll();
    EXPECT_EQ(AlongArm(0), kRed);
    // The next frame poses again from the animation.
    state.Pose(3, 32, 50, 1, 1, 0);
    EXPECT_NEAR(state.pose.WorldAngle(1), 90 + 9, 1e-3);
}

TEST_F(SkeletonDraw, ReadsAndSetsBonesAndNamesAndRefusesUnknownOnes)
{
    CSkeletonInstance state(*m_sprite);
    EXPECT_EQ(state.GetAnimation(0), "swing");
    EXPECT_EQ(state.GetSkin(), "default");
    EXPECT_FALSE(state.SetAnimation("nothing"));
    EXPECT_EQ(state.GetAnimation(0), "swing");
    EXPECT_TRUE(state.SetAnimationExt("left", 1));
    EXPECT_EQ(state.GetAnimation(1), "left");
    for (int32_t track : {-1, 16, 1000000000})
        EXPECT_FALSE(state.SetAnimationExt("left", track));
    EXPECT_EQ(state.GetAnimation(-1), "");
    EXPECT_EQ(state.GetAnimation(2), "");
    EXPECT_FALSE(state.SetSkin("nothing"));
    SkeletonBoneValues values;
    ASSERT_TRUE(state.GetBoneData("arm", values));
    EXPECT_EQ(values.parent, "root");
    EXPECT_FLOAT_EQ(values.angle, 90);
    ASSERT_TRUE(state.GetBoneData("root", values));
    EXPECT_EQ(values.parent, "");
    EXPECT_FALSE(state.GetBoneData("leg", values));
    state.Pose(10, 32, 50, 1, 1, 0);
    ASSERT_TRUE(state.GetBoneState("arm", values));
    EXPECT_NEAR(values.angle, 120, 1e-3);
    EXPECT_NEAR(values.worldAngle, 120, 1e-3);
    EXPECT_NEAR(values.worldX, 32, 1e-3);
    EXPECT_NEAR(values.worldY, 50, 1e-3);
}

// The parts skeleton (root at (10, 60)): a red 8 x 40 body standing on the root and a half
// transparent green hand 50 above it. "move" eases the body 100 to the right along the bezier
// (0.2, 0) (0.6, 0.4): at half its second 35.3 (a straight line would give 50); "grow" scales it by
// 2 across in a step; the "blue" skin gives the hand its blue region.
TEST_F(SkeletonDraw, PartsMoveAlongTheirCurvesScaleByStepsAndChangeSkins)
{
    const std::unique_ptr<CSkeletonSprite> parts = Load("parts");
    ASSERT_TRUE(parts->IsLoaded());
    constexpr uint32_t kHalfGreen = 0xFF008000, kHalfBlue = 0xFF000080;
    const struct {
        const char* animation;
        const char* skin;
        int32_t frame;
        std::vector<std::pair<int32_t, int32_t>> red, black;
        uint32_t hand;  // at (10, 10), the hand not moved
    } cases[] = {
        {"grow", "", 15, {{10, 40}, {16, 40}, {4, 40}}, {{20, 40}, {0, 40}}, kHalfGreen},
        {"grow", "blue", 29, {{16, 40}}, {{20, 40}}, kHalfBlue},
        {"switch", "blue", 0, {{10, 40}}, {{16, 40}}, kHalfBlue},
        {"move", "", 15, {{45, 40}, {42, 40}, {48, 40}}, {{10, 40}, {58, 40}, {38, 40}}, kBlack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + " " + c.skin + " " + std::to_string(c.frame));
        GR_DrawClearAlpha(0, 1);
        parts->DrawAnimation(c.animation, c.skin, c.frame, 10, 60, 1, 1, 0, kWhiteDraw, 1);
        FlushAll();
        for (const auto& [x, y] : c.red)
            EXPECT_EQ(Pixel(x, y), kRed) << x << "," << y;
        for (const auto& [x, y] : c.black)
            EXPECT_EQ(Pixel(x, y), kBlack) << x << "," << y;
        const uint32_t hand = Pixel(10, 10);
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(static_cast<int>((hand >> shift) & 0xFF), static_cast<int>((c.hand >> shift) & 0xFF), 2)
                << std::hex << hand;
    }
}

// A second track applies over track 0 when the frames step: the body eased to the right by "move"
// and widened by "grow" at once. A jump applies track 0 alone.
TEST_F(SkeletonDraw, ASecondTrackDrawsOverTrackZeroWhileTheFramesStep)
{
    const std::unique_ptr<CSkeletonSprite> parts = Load("parts");
    CSkeletonInstance state(*parts);
    ASSERT_TRUE(state.SetAnimation("move"));
    ASSERT_TRUE(state.SetAnimationExt("grow", 1));
    for (int32_t f = 1; f <= 15; ++f)
        state.Pose(f, 10, 60, 1, 1, 0);
    CSkeletonSprite::DrawSkeleton(state.pose, kWhiteDraw, 1);
    FlushAll();
    EXPECT_EQ(Pixel(52, 40), kRed);
    EXPECT_EQ(Pixel(38, 40), kRed);
    EXPECT_EQ(Pixel(56, 40), kBlack);
    CSkeletonInstance jumped(*parts);
    ASSERT_TRUE(jumped.SetAnimation("move"));
    ASSERT_TRUE(jumped.SetAnimationExt("grow", 1));
    jumped.Pose(15, 10, 60, 1, 1, 0);
    GR_DrawClearAlpha(0, 1);
    CSkeletonSprite::DrawSkeleton(jumped.pose, kWhiteDraw, 1);
    FlushAll();
    EXPECT_EQ(Pixel(45, 40), kRed);
    EXPECT_EQ(Pixel(52, 40), kBlack);
}

// A new animation shows at the next pose even when the frame is the one posed last; an unknown
// name changes nothing, so the pose is kept.
TEST_F(SkeletonDraw, ANewAnimationShowsAtTheFramePosedLast)
{
    CSkeletonInstance state(*m_sprite);
    ASSERT_TRUE(state.SetAnimation("up"));
    state.Pose(0, 32, 50, 1, 1, 0);
    EXPECT_NEAR(state.pose.WorldAngle(1), 90, 1e-3);
    ASSERT_TRUE(state.SetAnimation("left"));
    state.Pose(0, 32, 50, 1, 1, 0);
    EXPECT_NEAR(std::remainder(state.pose.WorldAngle(1) - 180, 360.0f), 0, 1e-3);
    SkeletonBoneValues turned;
    const bool angleOnly[5] = {false, false, true, false, false};
    ASSERT_TRUE(state.SetBoneState("arm", turned, angleOnly));
    EXPECT_FALSE(state.SetAnimation("nothing"));
    state.Pose(0, 32, 50, 1, 1, 0);
    EXPECT_NEAR(state.pose.WorldAngle(1), 0, 1e-3);
}

}  // namespace
