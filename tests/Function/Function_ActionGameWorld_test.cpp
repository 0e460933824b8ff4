// The actions of self's alarms and time line, and the question actions on places, instance
// numbers, the grid, the mouse and the inherited event, on real instances (16 x 16 boxes): tables
// of calls in their absolute and relative forms, and the entry points of compiled scripts.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Function/Function_Action.h"
#include "Function/Function_ActionGame.h"
#include "Function/GameWorldTestSupport.h"
#include "IO/IO_Main.h"
#include "IO/IO_Shadow.h"
#include "Object/Event_Main.h"
#include "Run/Run_Splash.h"
#include "Run/Run_State.h"

namespace {

// Calls actions by name on instances in a small made-up world and checks both the answer and the
// instance's fields. A test makes its objects first, then calls Prepare, and only then creates
// instances and asks through Answer. Many actions read the global relative flag, so it is set
// before the calls that depend on it, and the fixture saves and restores it. The tests are
// parameterized, and each runs once for either value of the engine switch.
class ActionGameWorldTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        int32_t id = -1;
        if (!Code_Function_Find("action_sound", &id))
            InitActionFunctions();
        GameWorldTest::SetUp();
        m_savedRelative = g_ActionRelative;
    }
    void TearDown() override
    {
        g_ActionRelative = m_savedRelative;
        GameWorldTest::TearDown();
    }

    int32_t m_savedRelative = 0;
};

// Each case writes the alarm's starting value itself, so the cases do not depend on one another.
// The action answers 0 in all of them; its effect is read from the alarm.
TEST_P(ActionGameWorldTest, AlarmsAreSetOrAddedToARunningOne)
{
    const int32_t object = MakeShaped("obj_timer", false);
    Prepare();
    CGameInstance* self = Create(object);
    struct Case {
        bool relative;
        int32_t before;  // alarm 0, or the alarm named
        double steps, alarm;
        int32_t after;
    };
    // Relative adds only to an alarm that is running: 10 and 5 give 15, but an idle alarm at -1
    // becomes 5, not 4. Negative steps shorten it (10 - 3 = 7), and 10 with 2.5 ends at the whole
    // number 12. A sum past the integer range stops at INT_MAX and does not wrap to a negative,
    // idle value. Alarm 11 is the last one there is.
    const Case cases[] = {
        {false, 10, 5, 0, 5}, {true, 10, 5, 0, 15},  {true, -1, 5, 0, 5},
        {false, -1, 5, 0, 5}, {true, 0, 5, 0, 5},    {true, 10, 2.5, 0, 12},
        {true, 10, -3, 0, 7}, {false, 10, 7, 11, 7}, {true, INT_MAX - 1, 10, 0, INT_MAX},
    };
    for (const Case& c : cases) {
        const int32_t alarm = static_cast<int32_t>(c.alarm);
        self->SetAlarm(alarm, c.before);
        g_ActionRelative = c.relative ? 1 : 0;
        EXPECT_EQ(Answer(self, "action_set_alarm", {R(c.steps), R(c.alarm)}), 0);
        EXPECT_EQ(self->GetAlarm(alarm), c.after) << c.relative << " " << c.before << " + " << c.steps;
    }
    // Alarms outside 0..11 are not there: nothing changes.
    g_ActionRelative = 1;
    // The indices sit just past either end, and 1e12 does not fit an int32 at all, so it goes
    // through Function_RoundInt32 before GetAlarm can take it. Reading an alarm that is not there
    // gives -1.
    for (double alarm : {12.0, -1.0, 1e12}) {
        Answer(self, "action_set_alarm", {R(5), R(alarm)});
        EXPECT_EQ(self->GetAlarm(Function_RoundInt32(alarm)), -1);
    }
    // The entry point reads the relative flag as the action does; no instance, nothing.
    self->SetAlarm(3, 20);
    // The arguments are steps, then alarm, and the flag is still 1 from above: 20 + 4 = 24. With
    // the flag cleared the same call replaces the value with 4.
    Fast_ActionSetAlarm(self, 4, 3);
    EXPECT_EQ(self->GetAlarm(3), 24);
    g_ActionRelative = 0;
    Fast_ActionSetAlarm(self, 4, 3);
    EXPECT_EQ(self->GetAlarm(3), 4);
    Fast_ActionSetAlarm(nullptr, 4, 3);
    EXPECT_EQ(TakeError(), "");
}

// One instance goes through the whole list, so each step starts from the state the step before
// left. Inserting or moving a step changes what the later ones must expect.
TEST_P(ActionGameWorldTest, TimeLinesAreChosenPlacedAndRun)
{
    const int32_t object = MakeShaped("obj_timed", false);
    Prepare();
    CGameInstance* self = Create(object);
    // The fields after the relative flag are the complete state expected once the step has run,
    // including the values it should leave alone.
    struct Step {
        const char* name;
        std::vector<ScriptValue> args;
        bool relative;
        int32_t index;
        float position, speed;
        uint8_t running, loop;
    };
    std::vector<Step> steps;
    // On a fresh instance this also shows the defaults: speed 1, no loop, and running as soon as a
    // time line is set. The position 3.4 is rounded to 3.
    steps.push_back({"action_set_timeline", {R(2), R(3.4)}, false, 2, 3, 1, 1, 0});
    // Position 3 moved on by 10.6 lands on the whole number 14.
    steps.push_back({"action_set_timeline_position", {R(10.6)}, true, 2, 14, 1, 1, 0});
    steps.push_back({"action_set_timeline_position", {R(6)}, false, 2, 6, 1, 1, 0});
    // Unlike positions, speeds keep their fraction: 1 + 0.5 = 1.5. The next step shows that a
    // negative speed is accepted too.
    steps.push_back({"action_set_timeline_speed", {R(0.5)}, true, 2, 6, 1.5f, 1, 0});
    steps.push_back({"action_set_timeline_speed", {R(-2)}, false, 2, 6, -2, 1, 0});
    // Start 1 leaves it paused; loop 1 makes it loop.
    steps.push_back({"action_timeline_set", {R(4), R(0), R(1), R(1)}, false, 4, 0, -2, 0, 1});
    steps.push_back({"action_timeline_start", {}, false, 4, 0, -2, 1, 1});
    steps.push_back({"action_set_timeline_position", {R(9)}, false, 4, 9, -2, 1, 1});
    steps.push_back({"action_timeline_pause", {}, false, 4, 9, -2, 0, 1});
    // Pausing kept position 9, so starting again resumes there. That is the difference from
    // stopping, which the following steps check.
    steps.push_back({"action_timeline_start", {}, false, 4, 9, -2, 1, 1});
    // Stop goes back to the start, so that the next start runs from position 0.
    steps.push_back({"action_timeline_stop", {}, false, 4, 0, -2, 0, 1});
    steps.push_back({"action_timeline_start", {}, false, 4, 0, -2, 1, 1});
    // Start 0 runs at once; a loop other than 1 does not loop.
    steps.push_back({"action_timeline_set", {R(1), R(7.5), R(0), R(2)}, true, 1, 8, -2, 1, 0});
    for (size_t k = 0; k < steps.size(); ++k) {
        Step& s = steps[k];
        g_ActionRelative = s.relative ? 1 : 0;
        // The arguments are moved out of the step, so a step can be run only once. The name and
        // the expected values stay usable for the checks below.
        Answer(self, s.name, std::move(s.args));
        // All five fields are compared after each step, so an action that disturbs a neighbouring
        // field is caught. Exact comparison of the floats is fine here because values such as 1.5
        // and -2 are represented exactly.
        EXPECT_EQ(self->i_timelineindex, s.index) << "step " << k << ": " << s.name;
        EXPECT_EQ(self->i_timelineposition, s.position) << "step " << k << ": " << s.name;
        EXPECT_EQ(self->i_timelinespeed, s.speed) << "step " << k << ": " << s.name;
        EXPECT_EQ(self->i_timelinerunning, s.running) << "step " << k << ": " << s.name;
        EXPECT_EQ(self->i_timelineloop, s.loop) << "step " << k << ": " << s.name;
    }
    EXPECT_EQ(TakeError(), "");
}

TEST_P(ActionGameWorldTest, PlaceQuestionsCountFromSelfWhenRelative)
{
    // The table relies on this layout: the wall is solid and met at (90, 0), and the ghost is not
    // solid and met at (0, 90).
    const auto [self, wall, ghost] = MoverWallAndGhost();
    // The three numbers depend on the action: x, y and the objects switch for the empty and
    // collision questions, but object, x and y for action_if_object.
    struct Case {
        const char* name;
        double a, b, c;
        bool relative;
        float selfX;
        double answer;
    };
    // The relative pairs use self at 50 with an offset of 40: together they reach the wall at 90,
    // while an absolute 40 misses it. The empty and collision questions give opposite answers for
    // the same place. In action_if_object, -3 matches any instance, and 99, which no object has,
    // matches none without a report.
    const Case cases[] = {
        // Objects 0: only solid instances count; any other value: every instance.
        {"action_if_empty", 90, 0, 0, false, 0, 0},
        {"action_if_empty", 0, 90, 0, false, 0, 1},
        {"action_if_empty", 0, 90, 1, false, 0, 0},
        {"action_if_empty", 40, 0, 0, true, 50, 0},
        {"action_if_empty", 40, 0, 0, false, 50, 1},
        {"action_if_collision", 90, 0, 0, false, 0, 1},
        {"action_if_collision", 0, 90, 0, false, 0, 0},
        {"action_if_collision", 0, 90, 1, false, 0, 1},
        {"action_if_collision", 40, 0, 0, true, 50, 1},
        {"action_if_collision", 40, 0, 0, false, 50, 0},
        // action_if_object(object, x, y): self and other name no object here.
        {"action_if_object", static_cast<double>(wall), 90, 0, false, 0, 1},
        {"action_if_object", static_cast<double>(wall), 40, 0, true, 50, 1},
        {"action_if_object", static_cast<double>(wall), 40, 0, false, 50, 0},
        {"action_if_object", static_cast<double>(ghost), 0, 90, false, 0, 1},
        {"action_if_object", -1, 0, 0, false, 0, 0},
        {"action_if_object", -2, 0, 0, false, 0, 0},
        {"action_if_object", -3, 90, 0, false, 0, 1},
        {"action_if_object", 99, 90, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        // The position is written straight into the field, so the box must be marked dirty;
        // otherwise the collision test could work with the box of the previous case.
        self->i_x = c.selfX;
        self->MarkBoxDirty();
        g_ActionRelative = c.relative ? 1 : 0;
        EXPECT_EQ(Answer(self, c.name, {R(c.a), R(c.b), R(c.c)}), c.answer)
            << c.name << "(" << c.a << ", " << c.b << ", " << c.c << ") relative " << c.relative;
    }
    // No calling instance: no answer beyond the fresh 0.
    EXPECT_EQ(Answer(nullptr, "action_if_empty", {R(0), R(0), R(0)}), 0);
    EXPECT_EQ(Answer(nullptr, "action_if_object", {R(wall), R(90), R(0)}), 0);
    EXPECT_EQ(TakeError(), "");
}

TEST_P(ActionGameWorldTest, NumberOfInstancesIsComparedByTheOperation)
{
    const int32_t counted = MakeShaped("obj_counted", false);
    const int32_t absent = MakeShaped("obj_absent", false);
    Prepare();
    // The caller is itself one of the counted instances, which makes two with the next one; the
    // other object has none.
    CGameInstance* self = Create(counted);
    Create(counted, 50, 50);
    struct Case {
        int32_t object;
        double number, operation, answer;
    };
    // The count stands on the left of the comparison: 0 is equal, 1 less, 2 greater, 3 at least
    // and 4 at most. Two instances against 3 under operation 3 thus answer 0. Operations 3 and 4
    // are the other way round from action_if_variable. An unknown operation such as 7 means equal,
    // and the number is not rounded, so 2 does not equal 2.5.
    const Case cases[] = {
        {absent, 0, 0, 1},  {absent, 1, 0, 0},  {absent, 1, 1, 1},    {counted, 2, 0, 1},     {counted, 3, 1, 1},
        {counted, 2, 1, 0}, {counted, 1, 2, 1}, {counted, 2, 2, 0},   {counted, 2, 3, 1},     {counted, 3, 3, 0},
        {counted, 1, 4, 0}, {counted, 2, 7, 1}, {counted, 2.5, 0, 0}, {counted, 1.6, 0.6, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Answer(self, "action_if_number", {R(c.object), R(c.number), R(c.operation)}), c.answer)
            << c.object << " " << c.number << " op " << c.operation;
        // The entry point takes the operation as a whole number, so the rounding the action does
        // itself is done here before the call.
        EXPECT_EQ(Fast_ActionIfNumber(c.object, c.number, Function_RoundInt32(c.operation)), c.answer == 1)
            << c.object << " " << c.number << " op " << c.operation;
    }
    // A destroyed instance no longer counts.
    Game_InstanceDestroy(self);
    // The count falls from 2 to 1 immediately, although the destroyed instance is still passed as
    // the caller.
    EXPECT_EQ(Answer(self, "action_if_number", {R(counted), R(1), R(0)}), 1);
    EXPECT_EQ(TakeError(), "");
}

TEST_P(ActionGameWorldTest, AlignmentMouseAndInheritedEventActAsTheirBuiltins)
{
    const int32_t parent = MakeObject("obj_parent", -1, {{EVENT_OTHER, 10, "world_log('P0');"}});
    const int32_t child = MakeObject("obj_child", parent, {{EVENT_OTHER, 10, "world_log('C0'); action_inherited();"}});
    Prepare();
    CGameInstance* self = Create(child, 32, 48);
    // Drops anything logged while the instance was created, so the comparison sees the user event
    // alone.
    WorldLog().clear();
    Answer(self, "event_user", {R(0)});
    // The child's entry comes first because its code logs before it calls action_inherited. The
    // number after @ changes from 1 to 0 when the parent's code takes over, while the event stays
    // the same.
    EXPECT_EQ(WorldLog(), "C0@1:7:10;P0@0:7:10;");

    // Self is at (32, 48). Both are multiples of 16, but 48 is not one of 32, so that grid answers
    // 0. A step of 0 leaves its axis out of the question: (0, 48) and (32, 0) both answer 1.
    struct Snap {
        double h, v, answer;
    };
    for (const Snap& s : {Snap{16, 16, 1}, Snap{32, 32, 0}, Snap{0, 48, 1}, Snap{-5, 5, 0}, Snap{32, 0, 1}})
        EXPECT_EQ(Answer(self, "action_if_aligned", {R(s.h), R(s.v)}), s.answer) << s.h << ", " << s.v;

    // Buttons 1 to 3: held or released this step; anything else: no button held.
    struct Mouse {
        double button;
        int held, released;  // button index 0..2 of device 0, -1 none
        double answer;
    };
    // Button 1 is index 0 in the state, so asking for 1 while index 1 is held answers 0. For 0, 4
    // and -1 the question is whether nothing is held; a button that was merely released does not
    // count as held, so that case answers 1.
    const Mouse cases[] = {
        {1, 0, -1, 1},  {1, -1, 0, 1}, {1, 1, -1, 0}, {2, 1, -1, 1},  {3, -1, 2, 1},  {3, -1, -1, 0},
        {0, -1, -1, 1}, {0, 2, -1, 0}, {0, -1, 1, 1}, {4, -1, -1, 1}, {-1, 0, -1, 0},
    };
    for (const Mouse& m : cases) {
        // The state starts from zero in every case, or a button held in one would still be down in
        // the next.
        g_IOLive = IO_LiveState{};
        if (m.held >= 0)
            g_IOLive.buttonDown[0][m.held] = 1;
        if (m.released >= 0)
            g_IOLive.buttonReleased[0][m.released] = 1;
        g_IOLive.buttonDown[1][0] = 1;  // another device never counts
        EXPECT_EQ(Answer(self, "action_if_mouse", {R(m.button)}), m.answer)
            << m.button << " held " << m.held << " released " << m.released;
    }
    g_IOLive = IO_LiveState{};
    IO_ClearShadow();
    EXPECT_EQ(TakeError(), "");
}

// The getters' fatal type report, and the action does nothing: no alarm, time line, room or
// splash setting changes and the answer stays 0.
TEST_P(ActionGameWorldTest, AStringWhereANumberIsExpectedIsFatalAndChangesNothing)
{
    const int32_t object = MakeShaped("obj_target", false);
    Prepare();
    CGameInstance* self = Create(object);
    // Values that differ from those the calls would set, so that a partly executed action shows up
    // in the checks below.
    self->SetAlarm(0, 10);
    self->i_timelineindex = 2;
    self->i_timelinespeed = 1;
    const SplashSettings splash = g_SplashSettings;
    struct Case {
        const char* name;
        std::vector<ScriptValue> args;
    };
    std::vector<Case> cases;
    // Text that looks like a number is not converted: "5" is as wrong here as any other string.
    // The cases place it first, in the middle and last, so an action has to read all its arguments
    // before it changes anything. Where a string is proper, as in the video's file name, the error
    // is in another argument.
    cases.push_back({"action_set_alarm", {S("5"), R(0)}});
    cases.push_back({"action_set_alarm", {R(5), S("0")}});
    cases.push_back({"action_set_timeline", {S("1"), R(0)}});
    cases.push_back({"action_set_timeline_speed", {S("2")}});
    cases.push_back({"action_timeline_set", {R(1), R(0), R(0), S("1")}});
    cases.push_back({"action_another_room", {S("1"), R(0)}});
    cases.push_back({"action_show_video", {S("intro.avi"), S("1"), R(0)}});
    cases.push_back({"action_if_empty", {R(0), S("0"), R(0)}});
    cases.push_back({"action_if_number", {S("obj_target"), R(0), R(0)}});
    cases.push_back({"action_if_variable", {R(1), R(1), S("0")}});
    cases.push_back({"action_if_dice", {S("1")}});
    cases.push_back({"action_if_mouse", {S("0")}});
    cases.push_back({"action_sound", {S("snd"), R(0)}});
    cases.push_back({"action_execute_script", {S("scr"), R(0), R(0), R(0), R(0), R(0)}});
    cases.push_back({"action_replace_sprite", {S("0"), S("a.png"), R(1)}});
    for (Case& c : cases) {
        EXPECT_EQ(Answer(self, c.name, std::move(c.args)), 0) << c.name;
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the report begins with FATAL. Taking the report also clears it for the next
        // case.
        EXPECT_EQ(TakeError().rfind("FATAL", 0), 0u) << c.name;
        EXPECT_EQ(self->GetAlarm(0), 10) << c.name;
        EXPECT_EQ(self->i_timelineindex, 2) << c.name;
        EXPECT_EQ(self->i_timelinespeed, 1) << c.name;
        EXPECT_EQ(g_Run.pendingRoom, ROOM_NONE) << c.name;
        EXPECT_EQ(g_SplashSettings.fullscreen, splash.fullscreen) << c.name;
    }
}

// Bool() supplies false and true, so every TEST_P above runs twice, with MiscEngineName naming the
// two runs.
INSTANTIATE_TEST_SUITE_P(Engines, ActionGameWorldTest, testing::Bool(), MiscEngineName);

}  // namespace
