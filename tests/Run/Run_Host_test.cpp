// The game world reaches the program only through the table installed in it: the header pass
// registers the builtins, a frame runs the service step and the queued callbacks, asks the window's
// focus and whether another game was asked for, the builtin variables take the OS rows, and the
// exit ends the process. Without the program (the stand-in) a game still runs: no window means it
// is never out of focus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Corvantix/Corvantix_Window.h"
#include "Option/Option_Main.h"
#include "Run/RunTestSupport.h"
#include "Run/Run_Host.h"
#include "Services/SocketTestSupport.h"
#include "Variable/Variable_BuiltIn.h"

namespace {

struct ProgramCalls {
    int serviceSteps = 0;
    int queuedCallbacks = 0;
    int builtinRegistrations = 0;
    int osVariableRegistrations = 0;
    int focusAsked = 0;
    int gameChangeAsked = 0;
    bool focused = true;
    bool gameChange = false;
    const RunHost* program = nullptr;  // the table the fake stands in front of
};
ProgramCalls s_calls;

constexpr RunHost kCounting{
    [] { ++s_calls.serviceSteps; },
    [] { ++s_calls.queuedCallbacks; },
    [] {
        ++s_calls.builtinRegistrations;
        s_calls.program->registerBuiltins();
    },
    [] {
        ++s_calls.osVariableRegistrations;
        Variable_AddBuiltIn("fake_os_variable", nullptr, nullptr);
    },
    [] { return s_calls.program->windowExists(); },
    [] { return s_calls.program->windowHandle(); },
    [] {
        ++s_calls.focusAsked;
        return s_calls.focused;
    },
    [] {
        ++s_calls.gameChangeAsked;
        return s_calls.gameChange;
    },
    [](int code) { std::_Exit(40 + code); },
    [](const char* game, const char* exitGame) { s_calls.program->requestGameChange(game, exitGame); },
};

class RunHostTest : public PackedGameTest {
protected:
    void SetUp() override
    {
        s_calls = ProgramCalls{};
        s_calls.program = &*g_RunHost;
        m_savedFreeze = g_GameOptions.freezeWhenInactive;
    }
    void TearDown() override
    {
        g_GameOptions.freezeWhenInactive = m_savedFreeze;
        g_Window.focused = 1;
        PackedGameTest::TearDown();
    }

    uint8_t m_savedFreeze = 0;
};

TEST_F(RunHostTest, LoadingAndFramesReachTheProgramThroughTheInstalledTable)
{
    const RunHost* installed = &*g_RunHost;
    {
        CInstalled<RunHost> fake(g_RunHost, &kCounting);
        StartGame(false);
        EXPECT_EQ(s_calls.builtinRegistrations, 1);  // once, in the header pass

        RunLog().clear();
        Frame();
        EXPECT_EQ(RunLog(), "Ba;Ba;Sa;Sa;Cb;Sp;Sb;Ea;Ea;");
        EXPECT_EQ(s_calls.serviceSteps, 1);
        EXPECT_EQ(s_calls.queuedCallbacks, 1);
        EXPECT_EQ(s_calls.gameChangeAsked, 1);
        EXPECT_EQ(s_calls.focusAsked, 0);  // the game does not ask to freeze

        // An inactive window freezes a game that asks for it.
        g_GameOptions.freezeWhenInactive = 1;
        s_calls.focused = false;
        RunLog().clear();
        const int32_t steps = g_Run.stepCount;
        Frame();
        EXPECT_EQ(s_calls.focusAsked, 1);
        EXPECT_EQ(RunLog(), "");
        EXPECT_EQ(g_Run.stepCount, steps);

        // Another game asked for ends the run at the end of the frame.
        s_calls.focused = true;
        s_calls.gameChange = true;
        Frame();
        EXPECT_EQ(g_Run.pendingRoom, ROOM_END_RUN);
        EXPECT_EQ(g_Run.runFlag, 0);
    }
    EXPECT_EQ(&*g_RunHost, installed);
}

TEST_F(RunHostTest, TheBuiltinVariablesTakeTheOsRowsOfTheInstalledTable)
{
    CInstalled<RunHost> fake(g_RunHost, &kCounting);
    Variable_Init();
    const bool registered = Variable_FindBuiltIn("fake_os_variable") >= 0;
    Variable_ClearBuiltIns();
    EXPECT_EQ(s_calls.osVariableRegistrations, 1);
    EXPECT_TRUE(registered);
}

// Without the program there is no window to lose the focus: a game that asks to freeze runs on.
TEST_F(RunHostTest, WithoutTheProgramAGameRunsAndIsNeverOutOfFocus)
{
    StartGame(false);
    CInstalled<RunHost> none(g_RunHost, nullptr);
    EXPECT_EQ(&*g_RunHost, g_RunHost.StandIn());
    EXPECT_FALSE(g_RunHost->windowExists());
    EXPECT_EQ(g_RunHost->windowHandle(), nullptr);
    g_GameOptions.freezeWhenInactive = 1;
    g_Window.focused = 0;
    RunLog().clear();
    Frame();
    EXPECT_EQ(RunLog(), "Ba;Ba;Sa;Sa;Cb;Sp;Sb;Ea;Ea;");
    EXPECT_EQ(g_Run.runFlag, 1);
}

TEST(RunHostExit, TheInstalledExitEndsTheProcessAndOneThatReturnsStillDoes)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            g_RunHost.Install(&kCounting);
            Run_HostExit(2);
        },
        testing::ExitedWithCode(42), "");
    EXPECT_EXIT(
        {
            static RunHost returning = *g_RunHost.StandIn();
            returning.exit = [](int) {};
            g_RunHost.Install(&returning);
            Run_HostExit(3);
        },
        testing::ExitedWithCode(3), "");
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
