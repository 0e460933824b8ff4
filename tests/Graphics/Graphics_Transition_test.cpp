// Room transitions on the offscreen device: two rooms of different colours, each with a sprite,
// the old one kept by GR_Transition_Start before the room change, the new one drawn, then the
// frames of GR_Transition_Finish read back one by one; the steps, the built-in kinds and the kinds
// scripts define.
#include "Graphics/Graphics_Transition.h"

#include "Code/Code_Error.h"
#include "Base/Base_CommandLineOptions.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Window.h"
#include "Graphics_API/GraphicsDeviceFixture.h"
#include "Object/Instance_Main.h"
#include "Object/WorldTestSupport.h"
#include "Room/Room_Draw.h"
#include "Room/Room_Main.h"
#include "Room/Room_Views.h"
#include "Run/Run_State.h"
#include "Sprite/Sprite_Class.h"
#include "Sprite/Sprite_Table.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kOldRoom = 0x0000FF;  // red, blue-green-red
constexpr uint32_t kNewRoom = 0xFF0000;  // blue
constexpr uint32_t kScreenRed = 0xFF0000;
constexpr uint32_t kScreenBlue = 0x0000FF;

class TransitionTest : public GraphicsDeviceTest {
protected:
    void SetUp() override
    {
        GraphicsDeviceTest::SetUp();
        if (IsSkipped())
            return;
        m_world.Begin(true);
        m_showErrors = g_Options.showErrors;
        g_Options.showErrors = 0;
        GR_Surface_FreeAll();
        GR_ApplicationSurface = GR_ApplicationSurfaceState{};
        GR_Window_ResetViewMappings();
        Room_SetPortScale(1, 1);
        const std::vector<uint32_t> white(64, 0xFFFFFFFF);
        auto sprite = std::make_unique<CSprite>();
        ASSERT_TRUE(sprite->LoadFromPixels(white.data(), 8, 8, 1, false, false, false, 0, 0, true));
        Sprite_Install(0, std::move(sprite), "spr_white");
        m_object = m_world.MakeObject("obj_sprite", -1);
        m_world.Prepare();
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            GR_Transition_SetFrameObserver(nullptr);
            GR_Transition_Reset();
            Run_FreeRoomStates();
            m_world.End();
            Sprite_FreeTable();
            GR_Surface_FreeAll();
            GR_ApplicationSurface = GR_ApplicationSurfaceState{};
            GR_Window_ResetViewMappings();
            g_Options.showErrors = m_showErrors;
            Error_ResetState();
        }
        GraphicsDeviceTest::TearDown();
    }

    // Makes a 64 x 64 room of one colour, with the white sprite at (x, y), the current room.
    void EnterRoom(uint32_t colour, float x, float y)
    {
        std::vector<std::unique_ptr<CGameRoom>> states;
        states.push_back(std::make_unique<CGameRoom>());
        states[0]->width = 64;
        states[0]->height = 64;
        states[0]->colour = colour;
        states[0]->showColour = 1;
        Run_ReplaceRoomStates(std::move(states), 0);
        CGameInstance* instance = Run_CurrentRoom()->AddInstance(x, y, m_object);
        instance->i_spriteindex = 0;
    }

    // Plays a transition of `kind` over `steps` from the old room to the new one; answers every
    // frame as read back before it was presented.
    std::vector<std::vector<uint32_t>> Play(int32_t kind, int32_t steps)
    {
        std::vector<std::vector<uint32_t>> frames;
        GR_Transition_SetSteps(steps);
        GR_Transition_SetFrameObserver([&frames](int32_t) { frames.push_back(ReadScreen()); });
        EnterRoom(kOldRoom, 8, 8);
        Room_Draw();
        GR_Transition_Start(kind);
        EnterRoom(kNewRoom, 40, 40);
        Room_Draw();
        EXPECT_FALSE(GR_Transition_Finish());
        GR_Transition_SetFrameObserver(nullptr);
        BeginScene();  // Finish ended the scene with its last frame
        return frames;
    }

    static uint32_t Rgb(const std::vector<uint32_t>& frame, int32_t x, int32_t y)
    {
        return frame[y * kSize + x] & 0xFFFFFF;
    }

    WorldMember m_world;
    int32_t m_object = -1;
    uint8_t m_showErrors = 0;
};

TEST_F(TransitionTest, BlendShowsTheNewRoomAtRisingAlphaAndFreesBothSurfaces)
{
    const std::vector<std::vector<uint32_t>> frames = Play(20, 4);
    ASSERT_EQ(frames.size(), 5u);
    for (size_t i = 0; i < frames.size(); ++i) {
        const double t = static_cast<double>(i) / 4;
        const uint32_t pixel = Rgb(frames[i], 2, 2);
        EXPECT_NEAR(static_cast<double>(pixel >> 16), 255 * (1 - t), 2) << i;
        EXPECT_NEAR(static_cast<double>(pixel & 0xFF), 255 * t, 2) << i;
    }
    // Each room's sprite: the old one at the start, the new one at the end.
    EXPECT_EQ(Rgb(frames.front(), 10, 10), 0xFFFFFFu);
    EXPECT_EQ(Rgb(frames.front(), 42, 42), kScreenRed);
    EXPECT_EQ(Rgb(frames.back(), 42, 42), 0xFFFFFFu);
    EXPECT_EQ(Rgb(frames.back(), 10, 10), kScreenBlue);
    EXPECT_EQ(GR_Transition_FromSurface(), -1);
    EXPECT_EQ(GR_Transition_ToSurface(), -1);
    EXPECT_FALSE(GR_Surface_Exists(GR_ApplicationSurface.id + 1));
    EXPECT_FALSE(GR_Surface_Exists(GR_ApplicationSurface.id + 2));
}

TEST_F(TransitionTest, FadeIsBlackHalfWay)
{
    const std::vector<std::vector<uint32_t>> frames = Play(21, 2);
    ASSERT_EQ(frames.size(), 3u);
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{10, 10}, std::pair{42, 42}, std::pair{60, 30}})
        EXPECT_EQ(Rgb(frames[1], x, y), 0u) << x << "," << y;
    EXPECT_EQ(Rgb(frames[0], 2, 2), kScreenRed);
    EXPECT_EQ(Rgb(frames[2], 2, 2), kScreenBlue);
}

// At a quarter of the way (steps 4, frame 1) the edges stand at round(64 / 4) = 16.
TEST_F(TransitionTest, EdgesOfRevealSlidePushGrowAndInterlace)
{
    struct Probe {
        int32_t x, y;
        uint32_t rgb;
    };
    struct Case {
        int32_t kind;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {1, {{15, 2, kScreenBlue}, {16, 2, kScreenRed}}},                           // reveal from the left
        {2, {{47, 2, kScreenRed}, {48, 2, kScreenBlue}}},                           // from the right
        {3, {{2, 15, kScreenBlue}, {2, 16, kScreenRed}}},                           // from the top
        {4, {{2, 47, kScreenRed}, {2, 48, kScreenBlue}}},                           // from the bottom
        {5, {{24, 24, kScreenBlue}, {39, 39, kScreenBlue}, {23, 24, kScreenRed}}},  // grow from the centre
        {6, {{15, 2, kScreenBlue}, {16, 2, kScreenRed}, {20, 10, kScreenRed}}},     // slide: old room stays
        {14, {{15, 2, kScreenBlue}, {16, 2, kScreenRed}, {26, 10, 0xFFFFFF}}},      // push: old room moves
        {9, {{2, 47, kScreenRed}, {2, 48, kScreenBlue}}},                           // slide in from the bottom
        {10,
         {{0, 2, kScreenBlue}, {15, 2, kScreenBlue}, {16, 2, kScreenRed}, {32, 2, kScreenBlue}, {48, 2, kScreenRed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::vector<std::vector<uint32_t>> frames = Play(c.kind, 4);
        ASSERT_EQ(frames.size(), 5u);
        for (const Probe& p : c.probes)
            EXPECT_EQ(Rgb(frames[1], p.x, p.y), p.rgb) << p.x << "," << p.y;
        // Every kind ends on the new room.
        EXPECT_EQ(Rgb(frames.back(), 2, 2), kScreenBlue);
    }
}

TEST_F(TransitionTest, StepsKindsAndScriptDefinedKinds)
{
    EXPECT_EQ(GR_Transition_GetSteps(), 80);
    GR_Transition_SetSteps(0);
    EXPECT_EQ(GR_Transition_GetSteps(), 1);
    GR_Transition_SetSteps(-5);
    EXPECT_EQ(GR_Transition_GetSteps(), 1);
    GR_Transition_SetUser(1000000, "scr", 100001);
    EXPECT_EQ(GR_Transition_GetUser(1000000), -1);
    GR_Transition_SetUser(999999, "scr", 100001);
    EXPECT_EQ(GR_Transition_GetUser(999999), 100001);
    GR_Transition_SetUser(22, "scr", 100002);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(TransFunctionExists(22));
    EXPECT_TRUE(TransFunctionExists(21));
    // An unknown kind starts nothing and its finish only ends the frame.
    EXPECT_TRUE(GR_Transition_Start(22));
    EXPECT_EQ(GR_Transition_FromSurface(), -1);
    EXPECT_TRUE(GR_Transition_Finish());
    BeginScene();
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(said, "TransFunctionExists()\nTransFunctionExists()\nGR_Transition_Finish\nTransFunctionExists()\n"
                    "FALSE: GR_D3D_Finish_Frame\nreturn FALSE\n");
    GR_Transition_Reset();
    EXPECT_EQ(GR_Transition_GetUser(999999), -1);
    EXPECT_EQ(GR_Transition_GetSteps(), 80);
}

}  // namespace
