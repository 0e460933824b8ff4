// The window, CD, web page, snapshot and effect actions from scripts: full screen set and
// toggled (also through the entry for compiled code), the cursor, a PNG of the window in the save
// folder, the reports of what cannot be done, and effects in the system below or above.
#include "Function/ResourceScriptTestSupport.h"
#include <gmock/gmock.h>

#include <fstream>
#include <string>

#include "Function/Function_Action.h"
#include "Function/Function_DataInterface.h"
#include "Function/Function_ActionScore.h"
#include "Graphics/Graphics_Window.h"
#include "Graphics_API/Graphics_Device.h"
#include "Option/Option_Main.h"
#include "Particle/Particle_Effect.h"
#include "Particle/Particle_List.h"
#include "Particle/Particle_Main.h"
#include "Particle/Particle_Records.h"
#include "Run/Run_State.h"

namespace {

using ::testing::HasSubstr;

class ActionWindowTest : public ResourceScriptTest {
protected:
    void SetUp() override
    {
        ResourceScriptTest::SetUp();
        // A skip in the base SetUp returns from that function only, so it has to be asked for here
        // before the window is touched.
        if (IsSkipped())
            return;
        int32_t id = -1;
        if (!Code_Function_Find("action_fullscreen", &id))
            InitActionFunctions();
        // The whole device state is copied, because the tests change the window through globals
        // that later tests share.
        m_device = g_GraphicsDevice;
        m_resetRequest = GR_DisplayResetRequest;
        m_fullscreen = GR_Window_GetFullscreen();
        m_cursor = GR_Window_GetCursor();
        m_cursorSprite = g_Run.cursorSprite;
        m_showCursor = g_GameOptions.showCursor;
    }
    void TearDown() override
    {
        // TearDown also runs for a skipped test. The members then hold only their defaults, and
        // writing those back would overwrite the real settings.
        if (!IsSkipped()) {
            // The window mode goes back first, so whatever that call does to the device state or
            // the reset request is then replaced by the saved values.
            GR_Window_SetFullscreen(m_fullscreen);
            g_GraphicsDevice = m_device;
            GR_DisplayResetRequest = m_resetRequest;
            GR_Window_SetCursor(m_cursor);
            g_Run.cursorSprite = m_cursorSprite;
            g_GameOptions.showCursor = m_showCursor;
            g_ActionRelative = 0;
            Particle_Shutdown();
        }
        ResourceScriptTest::TearDown();
    }

    GraphicsDeviceState m_device{};
    int32_t m_resetRequest = 0;
    bool m_fullscreen = false;
    int32_t m_cursor = 0;
    int32_t m_cursorSprite = -1;
    uint8_t m_showCursor = 1;
};

TEST_F(ActionWindowTest, FullscreenSetsOrToggles)
{
    struct ModeCase {
        bool before;
        const char* mode;
        bool after;
    };
    // Mode 1 gives a window and mode 2 full screen, whatever was there before. The others, 0, 3
    // and -1, toggle. The mode is rounded: 1.4 acts as 1 and 1.6 as 2.
    const ModeCase cases[] = {
        {true, "1", false}, {false, "1", false}, {false, "2", true},  {true, "2", true},     {false, "0", true},
        {true, "0", false}, {false, "3", true},  {true, "-1", false}, {false, "1.4", false}, {false, "1.6", true},
    };
    for (const ModeCase& c : cases) {
        GR_Window_SetFullscreen(c.before);
        Draw((std::string("action_fullscreen(") + c.mode + ")").c_str());
        EXPECT_EQ(GR_Window_GetFullscreen(), c.after) << c.before << " then " << c.mode;
        // The start state is set again, or a toggle through the second entry would undo the first
        // and end on the wrong side.
        GR_Window_SetFullscreen(c.before);
        // The compiled entry takes a whole number, so the test does the rounding that the script
        // action does for itself.
        Fast_ActionFullscreen(Function_RoundInt32(std::stod(c.mode)));
        EXPECT_EQ(GR_Window_GetFullscreen(), c.after) << "compiled: " << c.before << " then " << c.mode;
    }
}

TEST_F(ActionWindowTest, CursorTakesTheSpriteAndShowsOrHidesTheArrow)
{
    Draw("action_set_cursor(3, 0);");
    EXPECT_EQ(g_Run.cursorSprite, 3);
    EXPECT_EQ(g_GameOptions.showCursor, 0);
    // A hidden cursor is -1 and the arrow is 0. The option and the window must change together.
    EXPECT_EQ(GR_Window_GetCursor(), -1);
    Draw("action_set_cursor(-1, 1);");
    EXPECT_EQ(g_Run.cursorSprite, -1);
    EXPECT_EQ(g_GameOptions.showCursor, 1);
    EXPECT_EQ(GR_Window_GetCursor(), 0);
}

TEST_F(ActionWindowTest, SnapshotWritesTheWindowAsPng)
{
    // The snapshot needs a main window, so the test's own is lent for the drawing. The size is
    // read before it is taken away again.
    GR_Window_SetMainWindow(GraphicsDeviceTest::s_window);
    Draw("draw_clear(c_red); action_snapshot('shot.png');");
    const int32_t width = GR_Window_GetWidth(), height = GR_Window_GetHeight();
    GR_Window_SetMainWindow(nullptr);
    EXPECT_EQ(TakeError(), "");
    EXPECT_GT(width, 0);
    std::ifstream file(m_areas.Save() + "/shot.png", std::ios::binary);
    ASSERT_TRUE(file.good());
    // 24 bytes reach just far enough: an 8-byte signature, the length and name of the first chunk,
    // then width at 16 and height at 20.
    unsigned char head[24] = {};
    file.read(reinterpret_cast<char*>(head), sizeof head);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head) + 1, 3), "PNG");
    // PNG stores its numbers with the highest byte first. The bytes are unsigned, so values above
    // 127 are not sign-extended when they are joined.
    const auto word = [&](int32_t at) {
        return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
    };
    EXPECT_EQ(word(16), width);
    EXPECT_EQ(word(20), height);
    // A name that is not a string counts as an empty one, so 5 is refused with the same message
    // and no file called 5 is asked for.
    for (const char* source : {"action_snapshot('');", "action_snapshot(5);"}) {
        Draw(source);
        EXPECT_THAT(TakeError(), HasSubstr("Trying to save screen to empty image file name.")) << source;
    }
}

TEST_F(ActionWindowTest, WhatCannotBeDoneIsReportedOrAnsweredNo)
{
    // The number 12 is no address either and gets the same report as the empty text.
    for (const char* source : {"action_webpage('');", "action_webpage(12);"}) {
        Draw(source);
        EXPECT_THAT(TakeError(), HasSubstr("Failed to open the webpage.")) << source;
    }
    // No disc on this system: the queries answer 0 and the commands do nothing.
    Draw("action_cd_play(1, 3); action_cd_pause(); action_cd_resume(); a = action_cd_present();"
         "b = action_cd_playing(); action_cd_stop();");
    EXPECT_EQ(WorldReal(m_self, "a"), 0);
    EXPECT_EQ(WorldReal(m_self, "b"), 0);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ActionWindowTest, EffectsGoBelowOrAboveAndCountFromSelf)
{
    struct EffectCase {
        const char* source;
        bool below;
    };
    // The last argument chooses the system, and the border lies at one half: 0.4 goes below, 0.5
    // already goes above. Rounding a half to the even number would have put 0.5 below.
    const EffectCase cases[] = {
        {"action_effect(0, 10, 10, 1, c_red, 0)", true},
        {"action_effect(0, 10, 10, 1, c_red, 0.4)", true},
        {"action_effect(0, 10, 10, 1, c_red, 0.5)", false},
        {"action_effect(1, 10, 10, 0, c_red, 1)", false},
    };
    for (const EffectCase& c : cases) {
        // Both effect systems are dropped before each case, so the particles counted belong to
        // this call alone.
        Particle_Shutdown();
        Draw(c.source);
        EXPECT_EQ(TakeError(), "") << c.source;
        const int32_t drawn = c.below ? Effect_BelowSystem() : Effect_AboveSystem();
        EXPECT_GT(ParticleSystem_ParticleCount(drawn), 0) << c.source;
        const int32_t other = c.below ? Effect_AboveSystem() : Effect_BelowSystem();
        EXPECT_EQ(ParticleSystem_ParticleCount(other), 0) << c.source;
    }
    // Relative: the particles start round self's position.
    m_self->i_x = 1000;
    m_self->i_y = 2000;
    // With the flag on, 5, 5 is added to self's position and gives 1005, 2005.
    g_ActionRelative = 1;
    Particle_Shutdown();
    Draw("action_effect(4, 5, 5, 0, c_white, 1)");
    ParticleSystem* system = ParticleSystem_Get(Effect_AboveSystem());
    ASSERT_NE(system, nullptr);
    // Without particles the loop below would check nothing and still pass.
    ASSERT_GT(ParticleSystem_ParticleCount(Effect_AboveSystem()), 0);
    for (const Particle& particle : system->particles) {
        // An effect scatters its particles, so a margin of 100 is allowed. Placed without self's
        // position they would lie near 5, about 1000 away, and fail.
        EXPECT_NEAR(particle.x, 1005.0f, 100.0f);
        EXPECT_NEAR(particle.y, 2005.0f, 100.0f);
    }
}

}  // namespace
