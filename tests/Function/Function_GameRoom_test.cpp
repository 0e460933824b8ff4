// The room and game builtins of the "Game.." family in a packed game: the requests through the
// builtin table (a table of calls, the pending room and the report), the room order queries, and
// a room_goto made during a step that takes effect at the end of the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Code/Code_Error.h"
#include "Base/Base_CommandLineOptions.h"
#include "Function/FunctionTestSupport.h"
#include "Run/RunTestSupport.h"
#include "Function/Function_DataInterface.h"

namespace {

class GameRoomTest : public PackedGameTest {
protected:
    void SetUp() override
    {
        int32_t id = -1;
        if (!Code_Function_Find("room_goto", &id))
            InitGameFunctions();
        PackedGameTest::SetUp();
        m_savedShowErrors = g_Options.showErrors;
        g_Options.showErrors = 0;
    }
    void TearDown() override
    {
        g_WatchEvaluating = false;
        g_WatchError = false;
        g_Options.showErrors = m_savedShowErrors;
        PackedGameTest::TearDown();
    }

    // Calls the builtin from a clean error and pending state; answers its real result.
    static double Call(const char* name, std::vector<ScriptValue> args = {})
    {
        Error_ResetState();
        g_WatchEvaluating = true;  // a fatal argument error is reported, not the end of the process
        g_WatchError = false;
        g_Run.pendingRoom = ROOM_NONE;
        int32_t id = -1;
        EXPECT_TRUE(Code_Function_Find(name, &id)) << name;
        ScriptValue result = ScriptValue::Real(0);
        testing::internal::CaptureStdout();
        if (BuiltinEntry* entry = Code_Function_Get(id)) {
            g_CurrentBuiltin = entry;
            entry->handler(&result, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
        }
        testing::internal::GetCapturedStdout();
        const double real = result.Kind() == VALUE_REAL ? result.real : -999;
        ScriptValue::Free(&result);
        for (ScriptValue& arg : args)
            ScriptValue::Free(&arg);
        return real;
    }

    uint8_t m_savedShowErrors = 1;
};

TEST_F(GameRoomTest, RequestsSetThePendingRoomAndBadOnesEndTheRun)
{
    StartGame(false);
    const int32_t first = Run_CurrentRoomIndex();
    ASSERT_EQ(first, Room_First());
    const int32_t next = Room_Next(first);
    struct Case {
        const char* name;
        std::vector<ScriptValue> args;
        int32_t pending;
        const char* report;  // nullptr: none
    };
    std::vector<Case> cases;
    cases.push_back({"room_goto", {R(next + 0.4)}, next, nullptr});
    cases.push_back({"room_goto", {R(99)}, ROOM_END_RUN, "room_goto: Unexisting room number: 99"});
    // The number as given, not as it was squeezed into an integer.
    cases.push_back({"room_goto", {R(1e10)}, ROOM_END_RUN, "room_goto: Unexisting room number: 10000000000"});
    cases.push_back({"room_goto", {}, ROOM_NONE, "Illegal argument count"});
    cases.push_back({"room_goto_previous", {}, ROOM_END_RUN, "Moving to previous room before the first room."});
    cases.push_back({"room_goto_next", {}, next, nullptr});
    cases.push_back({"room_restart", {}, first, nullptr});
    cases.push_back({"game_end", {}, ROOM_END_GAME, nullptr});
    cases.push_back({"game_restart", {}, ROOM_RESTART_GAME, nullptr});
    cases.push_back({"game_end", {R(1)}, ROOM_NONE, "Illegal argument count"});
    for (size_t k = 0; k < cases.size(); ++k) {
        Case& c = cases[k];
        g_Run.transitionKind = 3;
        EXPECT_EQ(Call(c.name, std::move(c.args)), 0) << k;
        EXPECT_EQ(g_Run.pendingRoom, c.pending) << "case " << k << ": " << c.name;
        if (c.report != nullptr)
            EXPECT_NE(std::string(Error_GetLastShown()).find(c.report), std::string::npos) << "case " << k;
        else
            EXPECT_FALSE(Error_Occurred()) << "case " << k << ": " << Error_GetLastShown();
    }

    // A text argument is the fatal type error (caught while evaluating) and requests nothing.
    Call("room_goto", {S("1")});
    EXPECT_TRUE(g_WatchError);
    EXPECT_EQ(g_Run.pendingRoom, ROOM_NONE);

    // The room order queries: -1 before the first, after the last and for missing rooms.
    EXPECT_EQ(Call("room_previous", {R(first)}), -1);
    EXPECT_EQ(Call("room_next", {R(first)}), next);
    EXPECT_EQ(Call("room_previous", {R(next)}), first);
    EXPECT_EQ(Call("room_next", {R(Room_Last())}), -1);
    EXPECT_EQ(Call("room_next", {R(99)}), -1);
    EXPECT_EQ(Call("room_previous", {R(-5)}), -1);
    Error_ResetState();
}

TEST_F(GameRoomTest, ARoomRequestTakesEffectAtTheEndOfTheFrame)
{
    StartGame(false);
    Frame();
    const int32_t first = Run_CurrentRoomIndex();
    Call("room_goto", {R(Room_Last())});
    EXPECT_EQ(Run_CurrentRoomIndex(), first);  // not at once
    Frame();
    EXPECT_EQ(Run_CurrentRoomIndex(), Room_Last());
    Call("room_goto_next", {});
    EXPECT_EQ(g_Run.pendingRoom, ROOM_END_RUN);
    EXPECT_NE(std::string(Error_GetLastShown()).find("Moving to next room after the last room."), std::string::npos);
    Error_ResetState();
    g_Run.pendingRoom = ROOM_NONE;

    Call("game_end", {});
    Frame();
    EXPECT_EQ(g_Run.runFlag, 0);
}

// Only the paths that return at once: a wait is not timed here.
TEST_F(GameRoomTest, SleepOfNothingOrOfANonNumberReturnsAtOnce)
{
    for (double milliseconds : {0.0, -1.0, -1e300, 0.0004, std::nan("")}) {
        EXPECT_EQ(Call("sleep", {R(milliseconds)}), 0) << milliseconds;
        EXPECT_FALSE(Error_Occurred()) << milliseconds;
        EXPECT_FALSE(g_WatchError) << milliseconds;
    }
    Call("sleep", {S("5")});
    EXPECT_TRUE(g_WatchError);
    Call("sleep", {});
    EXPECT_NE(std::string(Error_GetLastShown()).find("Illegal argument count"), std::string::npos);
    Error_ResetState();
}

}  // namespace
