/*
 * Checks the built-in variables that belong to the running game and not to one instance: counters,
 * captions, keyboard texts, arguments, the room, folders and time. The tests write and read by
 * name with a null instance, mostly from tables that pair a written value with the value expected
 * back. Much of what they touch is global, such as the run state, the arguments and the error
 * state, so the fixture saves or clears it around each test. Where an access should be reported,
 * standard output is captured and searched for the message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Code/Code_Arguments.h"
#include "Code/Code_Error.h"
#include "IO/IO_Main.h"
#include "Object/WorldTestSupport.h"
#include "Run/Run_State.h"
#include "Graphics/Graphics_Interface.h"
#include "Variable/BuiltinVariableSupport.h"

namespace {

// Event numbers under EVENT_OTHER. They come back as the last number of a log entry, as in
// lives@0:7:6; and health@0:7:9;.
constexpr int32_t kNoMoreLives = 6;
constexpr int32_t kNoMoreHealth = 9;

// Registers the variable table before the world is set up and releases it after the world is gone.
// The run state is copied before WorldTest::SetUp, so TearDown brings back what stood there before
// the world was made.
class BuiltinGameTest : public WorldTest {
protected:
    void SetUp() override
    {
        m_table = std::make_unique<CBuiltinTable>();
        m_savedRun = g_Run;
        WorldTest::SetUp();
    }
    void TearDown() override
    {
        // The world goes first, while the table still exists and g_Run still holds the test's
        // values; only then are the globals put back.
        WorldTest::TearDown();
        g_Run = m_savedRun;
        Code_ClearArguments();
        // Some tests leave the game marked as quitting, which would otherwise carry over into the
        // next test.
        Error_ResetState();
        m_table.reset();
    }

    std::unique_ptr<CBuiltinTable> m_table;
    RunState m_savedRun;
};

// The event runs only when a value passes from above zero to zero or below, so 0 to -1 logs
// nothing. Lives are rounded before that check: 0.4 becomes 0 and runs the event, 0.6 becomes 1
// and does not. Health is compared as it is, so 0.25 is still alive and -0.001 is not.
TEST_F(BuiltinGameTest, LivesAndHealthRunTheirEventWhenTheyRunOut)
{
    const int32_t object = MakeObject(
        "obj_player", -1,
        {{EVENT_OTHER, kNoMoreLives, "world_log('lives');"}, {EVENT_OTHER, kNoMoreHealth, "world_log('health');"}});
    Prepare();
    Create(object);
    const struct {
        const char* name;
        double from;
        double to;
        const char* log;
    } cases[] = {
        {"lives", 1, 0, "lives@0:7:6;"},
        {"lives", 3, -2, "lives@0:7:6;"},
        {"lives", 0, -1, ""},
        {"lives", 2, 0.6, ""},  // rounds to 1
        {"lives", 1, 0.4, "lives@0:7:6;"},
        {"health", 5, 0, "health@0:7:9;"},
        {"health", 0.5, 0.25, ""},
        {"health", 0, 5, ""},
        {"health", 1, -0.001, "health@0:7:9;"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(BuiltinSet(nullptr, c.name, c.from));
        // Setting the start value can run the event too: health stands at 0.25 after one case and
        // the next begins at 0. The log is emptied so that only the second write counts.
        WorldLog().clear();
        ASSERT_TRUE(BuiltinSet(nullptr, c.name, c.to));
        EXPECT_EQ(WorldLog(), c.log) << c.name << " " << c.from << " -> " << c.to;
    }
    EXPECT_EQ(BuiltinReal(nullptr, "health"), -0.001);  // stored unrounded
}

// Halves go to the even neighbour, so a score of 2.5 gives 2 and 3.5 gives 4. NaN becomes 0 and
// 1e20 stops at INT32_MAX. The show flags are off at 0.5 and on at 0.6, and a negative value is
// off, while error_occurred is already on at 0.5.
TEST_F(BuiltinGameTest, RunValuesRoundAndFlagsFollowTheirRules)
{
    const struct {
        const char* name;
        double value;
        double expected;
    } cases[] = {
        {"score", 2.5, 2},
        {"score", 3.5, 4},
        {"score", NAN, 0},
        {"score", 1e20, INT32_MAX},
        {"cursor_sprite", -1.2, -1},
        {"transition_kind", 3, 0},
        {"transition_steps", 7.7, 8},
        {"show_lives", 0.5, 0},
        {"show_lives", 0.6, 1},
        {"show_health", -3, 0},
        {"show_score", 0, 0},
        {"mouse_button", 2.2, 2},
        {"keyboard_lastkey", 65.4, 65},
        {"error_occurred", 0.5, 1},
        {"error_occurred", 0.4, 0},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(BuiltinSet(nullptr, c.name, c.value)) << c.name;
        EXPECT_EQ(BuiltinReal(nullptr, c.name), c.expected) << c.name << " = " << c.value;
    }
    EXPECT_EQ(g_VariableRun.scoreDisplayAssigned, 1);
}

TEST_F(BuiltinGameTest, TextsAreCopies)
{
    EXPECT_EQ(BuiltinText(nullptr, "caption_score"), "Score: '");
    EXPECT_EQ(BuiltinText(nullptr, "caption_health"), "Health: ");
    ScriptValue text = ScriptValue::String("Points: ");
    EXPECT_TRUE(BuiltinSet(nullptr, "caption_score", text));
    EXPECT_TRUE(BuiltinSet(nullptr, "error_last", text));
    // Freed before the reads below, so the variables must hold copies of their own.
    ScriptValue::Free(&text);
    EXPECT_EQ(BuiltinText(nullptr, "caption_score"), "Points: ");
    EXPECT_EQ(BuiltinText(nullptr, "error_last"), "Points: ");
    EXPECT_TRUE(BuiltinSet(nullptr, "error_last", 1));  // not a text: empties it
    EXPECT_EQ(BuiltinText(nullptr, "error_last"), "");
    EXPECT_EQ(BuiltinText(nullptr, "game_guid"), "");
}

TEST_F(BuiltinGameTest, KeyboardTextsKeepTheirLimits)
{
    // Only the first character is kept, counted in characters and not bytes: xyz gives x, while
    // the two bytes of one accented letter stay together.
    const struct {
        const char* written;
        const char* read;
    } lastChars[] = {{"A", "A"}, {"xyz", "x"}, {"\xC3\xA9", "\xC3\xA9"}, {"", ""}};
    for (const auto& c : lastChars) {
        ScriptValue text = ScriptValue::String(c.written);
        EXPECT_TRUE(BuiltinSet(nullptr, "keyboard_lastchar", text));
        ScriptValue::Free(&text);
        EXPECT_EQ(BuiltinText(nullptr, "keyboard_lastchar"), c.read) << c.written;
    }
    // A string value whose text pointer is null. The variable reads as empty afterwards, and the
    // 66 that follows must not turn into the letter B.
    BuiltinSet(nullptr, "keyboard_lastchar", ScriptValue::String(nullptr));
    EXPECT_TRUE(BuiltinSet(nullptr, "keyboard_lastchar", 66));  // not a text: unchanged
    EXPECT_EQ(BuiltinText(nullptr, "keyboard_lastchar"), "");

    std::string typed;
    for (int i = 0; i < 1100; ++i)
        typed += "\xC3\xA9";  // two bytes, one character
    ScriptValue text = ScriptValue::String(typed.c_str());
    EXPECT_TRUE(BuiltinSet(nullptr, "keyboard_string", text));
    ScriptValue::Free(&text);
    // The 1100 characters take 2200 bytes. Two bytes for each of IO_TEXT_MAX characters are left,
    // so the limit counts characters and splits none.
    EXPECT_EQ(BuiltinText(nullptr, "keyboard_string").size(), 2u * IO_TEXT_MAX);
}

TEST_F(BuiltinGameTest, InstanceIdCountsTheActiveListFromItsHead)
{
    const int32_t object = MakeObject("obj_a", -1);
    Prepare();
    CGameInstance* deep = Create(object);
    // Set directly on the field, so the second instance is added beside one of a different depth.
    // The expected ids are taken from the list itself, and the test holds whichever of the two
    // comes first.
    deep->i_depth = 10;
    CGameInstance* shallow = m_room->AddInstance(0, 0, object);
    EXPECT_EQ(BuiltinReal(nullptr, "instance_count"), 2);
    EXPECT_EQ(BuiltinReal(nullptr, "instance_id", 0), m_room->active.first->i_id);
    EXPECT_EQ(BuiltinReal(nullptr, "instance_id", 1), m_room->active.first->next->i_id);
    // Two instances fill positions 0 and 1; both one past the end and -1 give -4, the value for no
    // instance.
    EXPECT_EQ(BuiltinReal(nullptr, "instance_id", 2), -4);
    EXPECT_EQ(BuiltinReal(nullptr, "instance_id", -1), -4);
    EXPECT_NE(shallow->i_id, deep->i_id);
}

TEST_F(BuiltinGameTest, ArgumentsReadAndWriteTheSlots)
{
    const ScriptValue arguments[] = {ScriptValue::Real(4), ScriptValue::Real(5)};
    // Passes two arguments. argument[1] and argument1 then name the same slot.
    CArgumentScope scope(2, arguments);
    EXPECT_EQ(BuiltinReal(nullptr, "argument", 1), 5);
    EXPECT_EQ(BuiltinReal(nullptr, "argument1"), 5);
    EXPECT_EQ(BuiltinReal(nullptr, "argument_count"), 2);
    // Slot 3 lies past the two arguments passed, but the write is accepted and raises no error.
    EXPECT_TRUE(BuiltinSet(nullptr, "argument3", 8));
    EXPECT_TRUE(BuiltinSet(nullptr, "argument", 9, 40));  // outside the slots: slot 0
    EXPECT_EQ(BuiltinReal(nullptr, "argument0"), 9);
    EXPECT_EQ(BuiltinReal(nullptr, "argument3"), 8);
    EXPECT_FALSE(Error_IsQuitting());

    // Outside the count: the fatal report, then the slot (nothing outside the sixteen).
    testing::internal::CaptureStdout();
    // Reading slot 3 through the array is reported because only two arguments were passed, yet it
    // still returns the 8 written above.
    EXPECT_EQ(BuiltinReal(nullptr, "argument", 3), 8);
    EXPECT_TRUE(Error_IsQuitting());
    // Clears the quitting mark left by the report, so the reads after it do not start in that
    // state.
    Error_ResetState();
    EXPECT_EQ(BuiltinReal(nullptr, "argument", 5000), 0);
    EXPECT_EQ(BuiltinReal(nullptr, "argument", -1), 0);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("illegal access of argument, argument is not provided to script"), std::string::npos);
}

TEST_F(BuiltinGameTest, WithoutARoomTheRoomReadsAsANewRoom)
{
    // The fallback values are used only while the run has no current room, so this has to hold for
    // the rest of the test.
    ASSERT_EQ(Run_CurrentRoom(), nullptr);
    EXPECT_EQ(BuiltinReal(nullptr, "room_width"), 640);
    EXPECT_EQ(BuiltinReal(nullptr, "room_speed"), 30);
    EXPECT_EQ(BuiltinReal(nullptr, "background_color"), 0xC0C0C0);
    EXPECT_EQ(BuiltinReal(nullptr, "background_x", 9), 0);
    // An index out of range still gives a view's width, the 640 of a new room.
    EXPECT_EQ(BuiltinReal(nullptr, "view_wview", -5), 640);
    EXPECT_EQ(BuiltinReal(nullptr, "background_width", 3), 0);
    EXPECT_EQ(BuiltinText(nullptr, "room_caption"), "");
    EXPECT_TRUE(BuiltinSet(nullptr, "background_x", 5, 9));  // nothing to write into
    EXPECT_EQ(BuiltinReal(nullptr, "background_x", 0), 0);

    testing::internal::CaptureStdout();
    // 0.4 rounds to 0 and is refused with a message, though the game goes on. 0.6 rounds to 1 and
    // is accepted further down.
    EXPECT_FALSE(BuiltinSet(nullptr, "room_speed", 0.4));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Trying to set the room speed to a value <= 0."), std::string::npos);
    EXPECT_FALSE(Error_IsQuitting());
    EXPECT_TRUE(BuiltinSet(nullptr, "room_speed", 0.6));
}

TEST_F(BuiltinGameTest, TheCurrentRoomIsReadAndWritten)
{
    Run_RoomStart(0, false);  // a room index without a template runs a cleared room
    ASSERT_NE(Run_CurrentRoom(), nullptr);
    // Write and read have their own name and index, so a row can show where a value landed. An
    // index out of range goes to element 0: background_x[9] and view_xview[8] are both read back
    // at 0. Both spellings of colour reach the same value. A blend of -1 reads as the unsigned
    // 4294967295, and view_xview is rounded from 12.5 to 12 while view_angle keeps its fraction.
    const struct {
        const char* name;
        int32_t index;
        double value;
        const char* readName;
        int32_t readIndex;
        double expected;
    } cases[] = {
        {"background_x", 9, 5, "background_x", 0, 5},
        {"background_y", -1, 2.5, "background_y", 0, 2.5},
        {"background_visible", 3, 0.5, "background_visible", 3, 0},
        {"background_htiled", 7, 0, "background_htiled", 7, 0},
        {"background_blend", 2, -1, "background_blend", 2, 4294967295.0},
        {"background_colour", -1, 255.4, "background_color", -1, 255},
        {"background_showcolor", -1, 0.6, "background_showcolour", -1, 1},
        {"view_enabled", -1, 0.5, "view_enabled", -1, 0},
        {"view_xview", 8, 12.5, "view_xview", 0, 12},
        {"view_angle", 1, 12.25, "view_angle", 1, 12.25},
        {"room_persistent", -1, 1, "room_persistent", -1, 1},
        {"room_speed", -1, 0.6, "room_speed", -1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(BuiltinSet(nullptr, c.name, c.value, c.index)) << c.name;
        EXPECT_EQ(BuiltinReal(nullptr, c.readName, c.readIndex), c.expected) << c.name << "[" << c.index << "]";
    }
    EXPECT_EQ(BuiltinReal(nullptr, "room"), 0);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(BuiltinSet(nullptr, "room_speed", 0.4));
    testing::internal::GetCapturedStdout();
    // The refused write leaves the 1 that the last row of the table stored.
    EXPECT_EQ(BuiltinReal(nullptr, "room_speed"), 1);

    ScriptValue caption = ScriptValue::String("Level 1");
    EXPECT_TRUE(BuiltinSet(nullptr, "room_caption", caption));
    ScriptValue::Free(&caption);
    EXPECT_EQ(BuiltinText(nullptr, "room_caption"), "Level 1");

    // Going to a room that does not exist ends the game.
    testing::internal::CaptureStdout();
    // The write itself succeeds. The failure shows in the printed report, the pending room and the
    // quitting mark.
    EXPECT_TRUE(BuiltinSet(nullptr, "room", 99));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Unexisting room number: 99"), std::string::npos);
    EXPECT_EQ(g_Run.pendingRoom, ROOM_END_RUN);
    EXPECT_TRUE(Error_IsQuitting());
    // Drops the room states of the run and makes the fixture's room current again before the world
    // is torn down.
    Run_FreeRoomStates();
    Instance_SetCurrentRoom(m_room.get());
}

TEST_F(BuiltinGameTest, FoldersTimeAndSurface)
{
    // The folder is everything up to and including the last separator, of either kind:
    // a\b/data.win gives a\b/. A bare file name or a null path gives an empty text.
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"/games/demo/data.win", "/games/demo/"},
        {"C:\\games\\data.win", "C:\\games\\"},
        {"a\\b/data.win", "a\\b/"},
        {"data.win", ""},
        {nullptr, ""},
    };
    for (const auto& c : cases) {
        // The first path is kept until it is freed, so without this call the later cases would
        // read the folder of the first.
        Variable_FreeWorkingDirectory();
        Variable_InitWorkingDirectory(c.path);
        Variable_InitWorkingDirectory("/elsewhere/other.win");  // the first path is kept
        EXPECT_EQ(BuiltinText(nullptr, "working_directory"), c.folder) << (c.path ? c.path : "null");
    }
    Variable_FreeWorkingDirectory();

    const std::string program = BuiltinText(nullptr, "program_directory");
    EXPECT_FALSE(program.empty());
    // Unlike working_directory, this folder has no slash at its end.
    EXPECT_NE(program.back(), '/');
    const double month = BuiltinReal(nullptr, "current_month");
    EXPECT_TRUE(month >= 1 && month <= 12);
    EXPECT_GE(BuiltinReal(nullptr, "current_year"), 2000);
    EXPECT_GE(BuiltinReal(nullptr, "current_time"), 0);

    // The surface state is global, so it is copied here and put back at the end.
    const GR_ApplicationSurfaceState saved = GR_ApplicationSurface;
    GR_ApplicationSurface.id = -1;
    // A surface id of -1 is not passed on as it is but read as this fixed value; a real id such as
    // 3 comes through unchanged.
    EXPECT_EQ(BuiltinReal(nullptr, "application_surface"), -17899859);
    GR_ApplicationSurface.id = 3;
    EXPECT_EQ(BuiltinReal(nullptr, "application_surface"), 3);
    GR_ApplicationSurface = saved;
}

}  // namespace
