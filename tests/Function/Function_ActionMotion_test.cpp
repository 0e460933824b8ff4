// The relative flag, motion, path, instance and sprite actions of the "Action.." family, called
// through the builtin table on real instances (16 x 16 boxes): each action's absolute and relative
// form as a table, the arrows of action_move, the instance actions with their events, the sprite
// actions, the entry points of compiled scripts and hostile arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "Function/Function_Action.h"
#include "Function/Function_ActionMotion.h"
#include "Function/GameWorldTestSupport.h"
#include "Support/Support_Random.h"

namespace {

// Fixture for tests that call the actions by name through Answer() or directly through their Fast_
// functions, then check the fields of real instances, the pending report and the text gathered by
// Probe(). The relative flag and the probe text outlive a test, so SetUp clears both. In the
// tests, objects are made first, then Prepare() runs, then Create() makes instances. PlaceSelf()
// gives the start state that most expected numbers are counted from.
class ActionMotionTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        // The id is an output that goes unused; what matters is whether the name is found. The
        // builtin table may already hold these functions from an earlier test, so each is
        // registered when its lookup fails.
        int32_t id = -1;
        if (!Code_Function_Find("action_move", &id))
            InitActionFunctions();
        if (!Code_Function_Find("world_probe", &id))
            Code_Function_Add("world_probe", Probe, 0);
        // The flag is a global, and a 1 left behind would turn every absolute call of the next
        // test into a relative one.
        g_ActionRelative = 0;
        Probes().clear();
    }
    // What the events calling world_probe() saw: "x,y self|apart speed,direction;" a call.
    static std::string& Probes()
    {
        // Static because Probe() is registered as a plain function and has no fixture object to
        // write to. The text therefore lasts between tests until it is cleared.
        static std::string probes;
        return probes;
    }
    // Builtin behind world_probe(), which the event scripts call. It records the state at the
    // moment the event runs, so a test can tell whether position and motion were set before or
    // after the event. "self" means that the event ran with other equal to self.
    static void Probe(ScriptValue*, CGameInstance* self, CGameInstance* other, int32_t, ScriptValue*)
    {
        char line[128];
        // %g drops trailing zeros, which is why the expected texts read "15,26" and not
        // "15.000000,26.000000".
        std::snprintf(line, sizeof line, "%g,%g %s %g,%g;", self->i_x, self->i_y, self == other ? "self" : "apart",
                      self->i_speed, self->i_direction);
        Probes() += line;
    }
    void TearDown() override
    {
        g_ActionRelative = 0;
        GameWorldTest::TearDown();
    }
    // The last report holds the text and was not fatal.
    static void ExpectReport(const char* text)
    {
        // Takes the pending report, so a later TakeError() in the same test sees what came after
        // this point.
        const std::string error = TakeError();
        EXPECT_NE(error.find(text), std::string::npos) << error;
        // rfind with position 0 can match at the very start and nowhere else, so this is a prefix
        // test: the word further inside a message would not count.
        EXPECT_EQ(error.rfind("FATAL", 0), std::string::npos) << error;
    }
    // Calls the action with the relative flag as given (cleared afterwards).
    void Act(CGameInstance* self, bool relative, const char* name, std::vector<ScriptValue> args)
    {
        // Overwrites whatever action_set_relative left in the flag, so a test that wants the flag
        // to persist must call Answer() directly.
        g_ActionRelative = relative ? 1 : 0;
        Answer(self, name, std::move(args));
        // Cleared so that a plain Answer() after this one runs in the absolute form.
        g_ActionRelative = 0;
    }
    // Self at (10, 20), started at (1, 2), moving by (3, -4), with gravity, friction and a path state.
    static void PlaceSelf(CGameInstance* self)
    {
        // Run before each case because the actions change what the next case would start from. It
        // leaves sprite, object, path index and blend alone; tests that change those must restore
        // them themselves.
        self->SetPosition(10, 20);
        self->i_xstart = 1;
        self->i_ystart = 2;
        // Set through the setters so that speed and direction follow: (3, -4) gives speed 5 and
        // direction 53.13, since y grows downwards and a negative vspeed points up. The relative
        // cases of action_move and the potential step rely on both values.
        self->SetHSpeed(3);
        self->SetVSpeed(-4);
        self->i_gravity = 0.5f;
        self->i_gravitydir = 270;
        self->i_friction = 0.25f;
        self->i_pathposition = 0.5f;
        self->i_pathspeed = 2;
        self->SetXScale(1);
        self->SetYScale(1);
        self->SetAngle(0);
    }
};

using Field = float CGameInstance::*;

// One expected field of a case. The pointer to member lets a single loop check any field, but it
// has to be a float member, so integer fields such as the object or sprite index are checked in
// tests of their own.
struct FieldValue {
    Field field;
    const char* label;
    float value;
};

// One call with its flag and the fields to compare afterwards. Fields that are not listed go
// unchecked, so a case that must leave something alone has to name it, as the i_vspeed of -4 does
// for action_set_hspeed.
struct FormCase {
    const char* name;
    std::vector<ScriptValue> args;
    bool relative;
    std::vector<FieldValue> expected;
};

// Builds a FieldValue from a member name, using the same name as the label in failure messages. It
// is undefined after the one test that uses it, because so short a macro name would clash easily.
#define F(member, value)                                                                                               \
    FieldValue                                                                                                         \
    {                                                                                                                  \
        &CGameInstance::member, #member, value                                                                         \
    }

// Each case starts from PlaceSelf(), so the relative results are its values plus the arguments: an
// hspeed of 3 and an argument of 2 give 5.
TEST_P(ActionMotionTest, EachActionSetsItsFieldsAbsolutelyOrCountedFromSelf)
{
    const int32_t mover = MakeShaped("obj_mover", false);
    Prepare();
    CGameInstance* self = Create(mover, 0, 0);

    std::vector<FormCase> cases;
    cases.push_back({"action_set_hspeed", {R(2)}, false, {F(i_hspeed, 2), F(i_vspeed, -4)}});
    cases.push_back({"action_set_hspeed", {R(2)}, true, {F(i_hspeed, 5), F(i_vspeed, -4)}});
    cases.push_back({"action_set_vspeed", {R(2)}, false, {F(i_vspeed, 2), F(i_hspeed, 3)}});
    cases.push_back({"action_set_vspeed", {R(2)}, true, {F(i_vspeed, -2)}});
    cases.push_back({"action_set_motion", {R(0), R(5)}, false, {F(i_hspeed, 5), F(i_vspeed, 0), F(i_speed, 5)}});
    // The relative form adds vectors, not speeds and directions: (5, 0) added to (3, -4) gives (8,
    // -4).
    cases.push_back({"action_set_motion", {R(0), R(5)}, true, {F(i_hspeed, 8), F(i_vspeed, -4)}});
    cases.push_back({"action_set_gravity", {R(90), R(1)}, false, {F(i_gravitydir, 90), F(i_gravity, 1)}});
    // Both parts add up, 270 + 90 and 0.5 + 1. The direction is stored as 360 and not wrapped to
    // 0.
    cases.push_back({"action_set_gravity", {R(90), R(1)}, true, {F(i_gravitydir, 360), F(i_gravity, 1.5f)}});
    cases.push_back({"action_set_friction", {R(0.5)}, false, {F(i_friction, 0.5f)}});
    cases.push_back({"action_set_friction", {R(0.5)}, true, {F(i_friction, 0.75f)}});
    // Towards (0, 20) from (10, 20); relative: towards (10, 40), straight down.
    cases.push_back({"action_move_point", {R(0), R(20), R(4)}, false, {F(i_hspeed, -4), F(i_vspeed, 0), F(i_x, 10)}});
    cases.push_back({"action_move_point", {R(0), R(20), R(4)}, true, {F(i_hspeed, 0), F(i_vspeed, 4), F(i_x, 10)}});
    cases.push_back({"action_move_to", {R(10), R(0)}, false, {F(i_x, 10), F(i_y, 0)}});
    cases.push_back({"action_move_to", {R(10), R(0)}, true, {F(i_x, 20), F(i_y, 20)}});
    cases.push_back({"action_move_start", {}, false, {F(i_x, 1), F(i_y, 2)}});
    // The start position is a fixed place, so the flag makes no difference here.
    cases.push_back({"action_move_start", {}, true, {F(i_x, 1), F(i_y, 2)}});
    cases.push_back({"action_reverse_xdir", {}, false, {F(i_hspeed, -3), F(i_vspeed, -4)}});
    cases.push_back({"action_reverse_ydir", {}, true, {F(i_hspeed, 3), F(i_vspeed, 4)}});
    // Rounds to the nearest grid point and not downwards: 10 / 16 is 0.625 and goes up to 16,
    // while 20 / 16 is 1.25 and goes down to 16.
    cases.push_back({"action_snap", {R(16), R(16)}, false, {F(i_x, 16), F(i_y, 16)}});
    cases.push_back({"action_path_position", {R(0.25)}, false, {F(i_pathposition, 0.25f)}});
    cases.push_back({"action_path_position", {R(0.25)}, true, {F(i_pathposition, 0.75f)}});
    // 0.5 + 0.75 would be 1.25, past the end of the path, so the result stops at 1. The two cases
    // below cover the lower end and NaN, which both give 0.
    cases.push_back({"action_path_position", {R(0.75)}, true, {F(i_pathposition, 1)}});  // clamped
    cases.push_back({"action_path_position", {R(-3)}, false, {F(i_pathposition, 0)}});
    cases.push_back({"action_path_position", {R(NAN)}, true, {F(i_pathposition, 0)}});
    cases.push_back({"action_path_speed", {R(1)}, false, {F(i_pathspeed, 1)}});
    cases.push_back({"action_path_speed", {R(1)}, true, {F(i_pathspeed, 3)}});
    // The goal (100, 20), or (110, 40) counted from self: one step of 4 toward it.
    cases.push_back({"action_linear_step", {R(100), R(20), R(4), R(0)}, false, {F(i_x, 14), F(i_y, 20)}});
    // Counted from self the goal is (10, -80), straight up, so a step of 4 takes y from 20 to 16.
    cases.push_back({"action_linear_step", {R(0), R(-100), R(4), R(1)}, true, {F(i_x, 10), F(i_y, 16)}});
    // The potential step turns at most 30 degrees from self's direction (53.13): one goal, given
    // as is or counted from self, gives the same step.
    cases.push_back({"action_potential_step", {R(100), R(20), R(4), R(0)}, false, {F(i_x, 13.4641f), F(i_y, 18)}});
    cases.push_back({"action_potential_step", {R(90), R(0), R(4), R(0)}, true, {F(i_x, 13.4641f), F(i_y, 18)}});
    // Mirror 1 and 3 negate the x scale, 2 and 3 the y scale; other values, even near ones, nothing.
    cases.push_back({"action_sprite_transform",
                     {R(2), R(3), R(30), R(0)},
                     false,
                     {F(i_imagescalex, 2), F(i_imagescaley, 3), F(i_imageangle, 30)}});
    cases.push_back(
        {"action_sprite_transform", {R(2), R(3), R(30), R(1)}, false, {F(i_imagescalex, -2), F(i_imagescaley, 3)}});
    cases.push_back(
        {"action_sprite_transform", {R(2), R(3), R(30), R(2)}, false, {F(i_imagescalex, 2), F(i_imagescaley, -3)}});
    // Run with the flag on to show that scales are set and not added: the result is -2, with no
    // trace of the scale of 1 that self starts with.
    cases.push_back(
        {"action_sprite_transform", {R(2), R(2), R(0), R(3)}, true, {F(i_imagescalex, -2), F(i_imagescaley, -2)}});
    cases.push_back({"action_sprite_transform",
                     {R(2), R(2), R(0), R(2.9999999)},
                     false,
                     {F(i_imagescalex, 2), F(i_imagescaley, 2)}});
    // The mirror flips the sign that was given and does not force a negative one, so -2 becomes 2.
    cases.push_back({"action_sprite_transform", {R(-2), R(2), R(0), R(1)}, false, {F(i_imagescalex, 2)}});

    for (size_t k = 0; k < cases.size(); ++k) {
        FormCase& c = cases[k];
        PlaceSelf(self);
        // The arguments are moved out of the case, so each case can be run just once.
        Act(self, c.relative, c.name, std::move(c.args));
        for (const FieldValue& e : c.expected)
            EXPECT_NEAR(self->*e.field, e.value, 1e-4) << "case " << k << ": " << c.name << " " << e.label;
        // Checked inside the loop so that a report is blamed on the case that caused it.
        EXPECT_EQ(TakeError(), "") << "case " << k << ": " << c.name;
    }
}

#undef F

// The threshold is 0.5 with no upper limit: 0.49 and -1 clear the flag, 0.5 and 7 set it to
// exactly 1.
TEST_P(ActionMotionTest, RelativeFlagIsSetFromHalfAndReadByArgumentRelative)
{
    const int32_t mover = MakeShaped("obj_mover", false);
    Prepare();
    CGameInstance* self = Create(mover, 0, 0);
    const std::pair<double, int32_t> flags[] = {{1, 1}, {0.5, 1}, {0.49, 0}, {-1, 0}, {7, 1}, {0, 0}};
    for (const auto& [value, flag] : flags) {
        Answer(self, "action_set_relative", {R(value)});
        EXPECT_EQ(g_ActionRelative, flag) << value;
    }
    // The flag stays until set again: two relative moves add up.
    PlaceSelf(self);
    Answer(self, "action_set_relative", {R(1)});
    // Called through Answer() and not Act(), which would clear the flag between the calls. The
    // hspeed goes 3, 5, 7.
    Answer(self, "action_set_hspeed", {R(2)});
    Answer(self, "action_set_hspeed", {R(2)});
    EXPECT_FLOAT_EQ(self->i_hspeed, 7);
    Answer(self, "action_move_to", {R(10), R(0)});
    EXPECT_FLOAT_EQ(self->i_x, 20);
    // A compiled script sets it too, on both execution paths.
    ASSERT_TRUE(Run("action_set_relative(0.2);", self));
    // The flag was still 1 from the calls above, so a 0 here shows that the script itself wrote
    // it.
    EXPECT_EQ(g_ActionRelative, 0);
    EXPECT_EQ(TakeError(), "");
}

TEST_P(ActionMotionTest, MoveTakesADirectionFromTheArrowsMarkedOne)
{
    const int32_t mover = MakeShaped("obj_mover", false);
    Prepare();
    CGameInstance* self = Create(mover, 0, 0);
    // The single arrow at each place of the string, from the bottom row up.
    const float directions[9] = {225, 270, 315, 180, -1, 0, 135, 90, 45};
    // Place k stands for column k % 3 and row k / 3 counted from the bottom: place 0 is down and
    // left (225), place 8 up and right (45). Place 4 is the middle, which has no direction and is
    // tested separately below; its -1 is just a filler.
    for (int32_t k = 0; k < 9; ++k) {
        if (k == 4)
            continue;
        std::string arrows(9, '0');
        arrows[static_cast<size_t>(k)] = '1';
        PlaceSelf(self);
        Answer(self, "action_move", {S(arrows.c_str()), R(3)});
        EXPECT_FLOAT_EQ(self->i_direction, directions[k]) << arrows;
        EXPECT_FLOAT_EQ(self->i_speed, 3) << arrows;
    }
    // Relative: the speed adds to the current 5.
    PlaceSelf(self);
    // Place 5 is the arrow to the right. The flag affects the speed alone: 5 + 3 = 8, while the
    // direction becomes 0 and is not added to 53.13.
    Act(self, true, "action_move", {S("000001000"), R(3)});
    EXPECT_FLOAT_EQ(self->i_speed, 8);
    EXPECT_FLOAT_EQ(self->i_direction, 0);
    // The middle stops, whatever the speed.
    PlaceSelf(self);
    Answer(self, "action_move", {S("000010000"), R(4)});
    EXPECT_EQ(self->i_speed, 0);
    EXPECT_EQ(self->i_direction, 0);
    EXPECT_EQ(self->i_hspeed, 0);
    // Several arrows: each drawn one is among them, and over many draws each comes up.
    Random_Seed(5);
    // Collects the directions that came up. The fixed seed makes the draws repeatable, so the test
    // cannot fail by chance on some runs.
    std::set<float> seen;
    for (int k = 0; k < 60; ++k) {
        PlaceSelf(self);
        // The x at place 1 is not a mark: if it counted as one, 270 would turn up in the set as
        // well.
        Answer(self, "action_move", {S("1x0000001"), R(1)});
        seen.insert(self->i_direction);
    }
    EXPECT_EQ(seen, (std::set<float>{225, 45}));
    EXPECT_EQ(TakeError(), "");
}

// A string of nine places without a mark is valid and does nothing, whereas a string of any other
// tested length is reported. In both cases the motion of (3, -4) must survive.
TEST_P(ActionMotionTest, MoveWithoutAnArrowOrWithAWrongStringChangesNothing)
{
    const int32_t mover = MakeShaped("obj_mover", false);
    Prepare();
    CGameInstance* self = Create(mover, 0, 0);
    struct Case {
        ScriptValue arrows;
        const char* error;
    };
    std::vector<Case> cases;
    cases.push_back({S("000000000"), ""});
    cases.push_back({S("0000"), "Wrong argument to action_move()."});
    cases.push_back({S("0000100001"), "Wrong argument to action_move()."});
    cases.push_back({S(""), "Wrong argument to action_move()."});
    // Nine digits, but as a number: it is not converted to a string and is reported like a wrong
    // length.
    cases.push_back({R(111111111), "Wrong argument to action_move()."});
    for (Case& c : cases) {
        PlaceSelf(self);
        Act(self, true, "action_move", {c.arrows, R(4)});
        EXPECT_FLOAT_EQ(self->i_hspeed, 3);
        EXPECT_FLOAT_EQ(self->i_vspeed, -4);
        const std::string error = TakeError();
        EXPECT_EQ(error.rfind("FATAL", 0), std::string::npos) << error;
        // Searching for an empty text succeeds in any report, so a case that expects none also
        // needs the exact comparison below.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        if (*c.error == '\0') {
            EXPECT_EQ(error, "");
        }
    }
}

// A solid wall at x 100 and a ghost (not solid) below self: what each stops or bounces at.
TEST_P(ActionMotionTest, ContactAndBounceMeetSolidOrAllInstances)
{
    // All boxes are 16 wide and high, so self touches the wall when its x is 100 - 16 = 84.
    CGameInstance* self = MoverWallAndGhost().self;
    struct Case {
        const char* name;
        std::vector<ScriptValue> args;
        float x, y, hspeed, vspeed;  // where self starts and how it moves
        float endX, endY, endHspeed, endVspeed;
    };
    std::vector<Case> cases;
    // A distance of -1 sets no limit short of the wall, so self travels the whole way to 84. With
    // 10 in the next case it stops after 10, well before any contact.
    cases.push_back({"action_move_contact", {R(0), R(-1), R(0)}, 0, 0, 0, 0, 84, 0, 0, 0});
    cases.push_back({"action_move_contact", {R(0), R(10), R(0)}, 0, 0, 0, 0, 10, 0, 0, 0});
    cases.push_back({"action_move_contact", {R(270), R(50), R(0)}, 0, 60, 0, 0, 0, 110, 0, 0});   // passes the ghost
    // The last argument counts as "all" from 0.6 here, so the ghost stops self at y 84. With 0
    // above, self covers the full 50 and ends at 110.
    cases.push_back({"action_move_contact", {R(270), R(50), R(0.6)}, 0, 60, 0, 0, 0, 84, 0, 0});  // against all
    // At x 80 the next step of 5 would put the right edge at 101, inside the wall. The speed is
    // turned round and self stays where it is.
    cases.push_back({"action_bounce", {R(0), R(0)}, 80, 0, 5, 0, 80, 0, -5, 0});
    cases.push_back({"action_bounce", {R(0), R(0)}, 0, 80, 0, 5, 0, 80, 0, 5});   // the ghost is not solid
    cases.push_back({"action_bounce", {R(0), R(1)}, 0, 80, 0, 5, 0, 80, 0, -5});  // against all
    cases.push_back({"action_bounce", {R(1), R(2)}, 0, 80, 0, 5, 0, 80, 0, 5});   // 2 is not all
    for (size_t k = 0; k < cases.size(); ++k) {
        Case& c = cases[k];
        self->SetPosition(c.x, c.y);
        self->SetHSpeed(c.hspeed);
        self->SetVSpeed(c.vspeed);
        Answer(self, c.name, std::move(c.args));
        EXPECT_NEAR(self->i_x, c.endX, 1e-4) << "case " << k;
        EXPECT_NEAR(self->i_y, c.endY, 1e-4) << "case " << k;
        EXPECT_NEAR(self->i_hspeed, c.endHspeed, 1e-4) << "case " << k;
        EXPECT_NEAR(self->i_vspeed, c.endVspeed, 1e-4) << "case " << k;
    }
    EXPECT_EQ(TakeError(), "");
}

// Four calls, by name and directly, one of them without an instance, must leave a single entry in
// the log and in the probe text. Self can still be read afterwards because killing marks the
// instance and does not free it at once.
TEST_P(ActionMotionTest, KillObjectRunsTheDestroyEventOnce)
{
    const int32_t a = MakeShaped("obj_a", false, {{EVENT_DESTROY, 0, "world_log('D'); world_probe();"}});
    Prepare();
    CGameInstance* self = Create(a, 7, 0);
    EXPECT_EQ(Answer(self, "action_kill_object", {}), 0);
    EXPECT_EQ(Answer(self, "action_kill_object", {}), 0);
    Fast_ActionKillObject(self);
    Fast_ActionKillObject(nullptr);
    EXPECT_EQ(WorldLog(), "D@0:1:0;");
    EXPECT_EQ(Probes(), "7,0 self 0,0;");
    EXPECT_EQ(self->destroyed, 1);
    EXPECT_EQ(self->i_marked, 1);
    EXPECT_EQ(TakeError(), "");
}

TEST_P(ActionMotionTest, CreateObjectRunsTheCreateEventOfTheNewInstance)
{
    const int32_t a = MakeShaped("obj_a", false);
    const int32_t b = MakeShaped("obj_b", false, {{EVENT_CREATE, 0, "world_probe();"}});
    Prepare();
    CGameInstance* self = Create(a, 10, 20);
    // Looks up the newest instance at each call, so it refers to whatever the latest action made.
    const auto last = [&] { return Instance_FindById(Instance_GetLastId()); };

    // The object index is cut to a whole number and not rounded: b + 0.9 still means b.
    Answer(self, "action_create_object", {R(b + 0.9), R(5), R(6)});
    ASSERT_EQ(last()->i_objindex, b);
    EXPECT_EQ(last()->created, 1);
    Act(self, true, "action_create_object", {R(b), R(5), R(6)});
    // The motion is set before the Create event runs.
    Act(self, true, "action_create_object_motion", {R(b), R(0), R(0), R(3), R(90)});
    // One entry per creation: absolute at (5, 6), relative at (10 + 5, 20 + 6), and relative with
    // offset 0 and motion. The last shows 3,90 because the speed was already there when the event
    // ran.
    EXPECT_EQ(Probes(), "5,6 self 0,0;15,26 self 0,0;10,20 self 3,90;");
    EXPECT_NEAR(last()->i_vspeed, -3, 1e-5);
    EXPECT_EQ(last()->created, 1);
    EXPECT_EQ(TakeError(), "");

    // A missing object is reported, not fatally, and nothing is made.
    const int32_t before = Instance_GetLastId();
    Probes().clear();
    Answer(self, "action_create_object", {R(99), R(0), R(0)});
    ExpectReport("Creating instance for non-existing object: 99");
    Answer(self, "action_create_object_motion", {R(-1), R(0), R(0), R(1), R(1)});
    ExpectReport("Creating instance for non-existing object: -1");
    // None of the four exists: nothing, and no report.
    Answer(self, "action_create_object_random", {R(99), R(-1), R(-4), R(1e12), R(0), R(0)});
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(Instance_GetLastId(), before);
    EXPECT_EQ(Probes(), "");
}

TEST_P(ActionMotionTest, CreateObjectRandomDrawsAmongTheExistingObjects)
{
    const int32_t a = MakeShaped("obj_a", false);
    const int32_t b = MakeShaped("obj_b", false);
    Prepare();
    CGameInstance* self = Create(a, 10, 20);
    Random_Seed(3);
    std::set<int32_t> made;
    for (int k = 0; k < 40; ++k) {
        // Two of the four indices exist, and the draw must skip the others without a report and
        // without wasting a call: every pass makes an instance. The last two arguments are the
        // place, here (10 + 1, 20 + 2).
        Act(self, true, "action_create_object_random", {R(99), R(a), R(-1), R(b), R(1), R(2)});
        CGameInstance* created = Instance_FindById(Instance_GetLastId());
        // Self is the newest instance until the action makes another, so this catches a pass that
        // created nothing. It is an ASSERT because the checks below would otherwise look at self.
        ASSERT_NE(created, self);
        EXPECT_EQ(created->i_x, 11);
        EXPECT_EQ(created->i_y, 22);
        made.insert(created->i_objindex);
    }
    EXPECT_EQ(made, (std::set<int32_t>{a, b}));
    EXPECT_EQ(TakeError(), "");
}

TEST_P(ActionMotionTest, ChangeObjectAndKillPositionActOnTheWorld)
{
    const int32_t a = MakeShaped("obj_a", false, {{EVENT_DESTROY, 0, "world_log('Da');"}});
    const int32_t b =
        MakeShaped("obj_b", false, {{EVENT_CREATE, 0, "world_log('Cb');"}, {EVENT_DESTROY, 0, "world_log('Db');"}});
    Prepare();
    CGameInstance* self = Create(a, 10, 20);
    // The index is cut, so b + 0.7 means b, and 0.4 counts as "no events": the object changes but
    // neither Da nor Cb is logged.
    Answer(self, "action_change_object", {R(b + 0.7), R(0.4)});
    EXPECT_EQ(self->i_objindex, b);
    EXPECT_EQ(WorldLog(), "");
    // With events on, the Destroy event of the old object runs, then the Create event of the new
    // one if it has any.
    Fast_ActionChangeObject(self, a, true);
    EXPECT_EQ(self->i_objindex, a);
    EXPECT_EQ(WorldLog(), "Db@1:1:0;");  // a has no Create event
    Answer(self, "action_change_object", {R(99), R(1)});
    EXPECT_EQ(self->i_objindex, a);
    ExpectReport("Asking to change into non-existing object: 99");

    // The point (105, 5), given as is or counted from self.
    WorldLog().clear();
    CGameInstance* first = Create(b, 100, 0);
    // Taken as absolute, (95, -15) misses the box of the new instance, which covers x 100 to 116
    // and y 0 to 16. Counted from self at (10, 20) the same arguments give (105, 5), which is
    // inside.
    Answer(self, "action_kill_position", {R(95), R(-15)});
    EXPECT_EQ(first->i_marked, 0);
    Act(self, true, "action_kill_position", {R(95), R(-15)});
    EXPECT_EQ(first->i_marked, 1);
    CGameInstance* second = Create(b, 100, 0);
    Answer(self, "action_kill_position", {R(105), R(5)});
    EXPECT_EQ(second->i_marked, 1);
    EXPECT_EQ(self->i_marked, 0);
    // One Destroy event for each instance killed: the first, marked earlier at the same spot, does
    // not run its event again. No Cb appears either, so the test helper Create() runs no Create
    // event.
    EXPECT_EQ(WorldLog(), "Db@1:1:0;Db@1:1:0;");
    EXPECT_EQ(TakeError(), "");
}

TEST_P(ActionMotionTest, SpriteActionsSetSpriteFrameSpeedAndColour)
{
    // Made without a sprite, so that the index of 0 after the first action can only have come from
    // that action.
    const int32_t a = MakeObject("obj_plain", -1);
    Prepare();
    CGameInstance* self = Create(a, 0, 0);
    Answer(self, "action_set_sprite", {R(0.4), R(2)});
    EXPECT_EQ(self->i_spriteindex, 0);
    EXPECT_EQ(self->i_imagescalex, 2);
    EXPECT_EQ(self->i_imagescaley, 2);
    Answer(self, "action_set_sprite", {R(0), R(0)});  // a scale of 0 or less keeps the scale
    EXPECT_EQ(self->i_imagescalex, 2);
    EXPECT_EQ(TakeError(), "");
    Answer(self, "action_set_sprite", {R(77), R(3)});
    ExpectReport("Setting instance to non-existing sprite: 77");
    EXPECT_EQ(self->i_spriteindex, 0);
    // The scale is applied even though the sprite was refused.
    EXPECT_EQ(self->i_imagescaley, 3);

    Answer(self, "action_sprite_set", {R(0), R(0.5), R(0.5)});
    EXPECT_EQ(self->i_imageindex, 0.5f);
    EXPECT_EQ(self->i_imagespeed, 0.5f);
    Answer(self, "action_sprite_set", {R(0), R(-1), R(0.25)});
    EXPECT_EQ(self->i_imageindex, 0.5f);  // a negative frame keeps the frame
    EXPECT_EQ(self->i_imagespeed, 0.25f);
    // An infinite frame is ignored like a negative one, and the frame stays at 0.5.
    Answer(self, "action_sprite_set", {R(0), R(HUGE_VAL), R(1)});
    EXPECT_EQ(self->i_imageindex, 0.5f);

    Answer(self, "action_sprite_color", {R(255.4), R(0.5)});
    EXPECT_EQ(self->i_imageblend, 255);
    EXPECT_EQ(self->i_imagealpha, 0.5f);
    Answer(self, "action_sprite_colour", {R(0x00FF00), R(1)});
    EXPECT_EQ(self->i_imageblend, 0x00FF00);
    EXPECT_EQ(TakeError(), "");
}

TEST_P(ActionMotionTest, PathActionsStartAndEndAPath)
{
    const int32_t a = MakeShaped("obj_a", false);
    Prepare();
    CGameInstance* self = Create(a, 30, 40);
    const int32_t path = Path_Add();
    Path_Get(path)->SetPoints({{10, 5, 100}, {50, 5, 100}});
    // Relative to where self stands, then absolute: moved to the path's start.
    Answer(self, "action_path", {R(path + 0.2), R(3), R(1), R(0)});
    EXPECT_EQ(self->i_pathindex, path);
    EXPECT_EQ(self->i_pathspeed, 3);
    EXPECT_EQ(self->i_pathend, 1);
    EXPECT_EQ(self->i_x, 30);
    Answer(self, "action_path_end", {});
    EXPECT_EQ(self->i_pathindex, -1);
    Fast_ActionPath(self, path, 2, 0, true);
    EXPECT_EQ(self->i_x, 10);
    EXPECT_EQ(self->i_y, 5);
    // A path that does not exist is no error: it leaves self on no path, although one was running.
    Answer(self, "action_path", {R(path + 5), R(3), R(0), R(1)});
    EXPECT_EQ(self->i_pathindex, -1);
    EXPECT_EQ(TakeError(), "");
}

// These functions take plain numbers instead of script values, yet must read the same global flag
// as the table versions. Steps up to the second Fast_ActionSetRelative() build on one another, so
// their order matters.
TEST_P(ActionMotionTest, EntryPointsFollowTheRelativeFlag)
{
    const int32_t a = MakeShaped("obj_a", false);
    Prepare();
    CGameInstance* self = Create(a, 0, 0);
    PlaceSelf(self);
    Fast_ActionSetRelative(0.7);
    EXPECT_TRUE(Action_IsRelative());
    Fast_ActionSetGravity(self, 90, 1);
    EXPECT_FLOAT_EQ(self->i_gravitydir, 360);
    EXPECT_FLOAT_EQ(self->i_gravity, 1.5f);
    Fast_ActionMovePoint(self, 0, 20, 4);  // towards (10, 40)
    EXPECT_NEAR(self->i_hspeed, 0, 1e-5);
    EXPECT_NEAR(self->i_vspeed, 4, 1e-5);
    // The remaining distance of 4 is shorter than the step of 8, so self lands on the goal and
    // does not overshoot to 18.
    Fast_ActionLinearStep(self, 4, 0, 8, false);  // the goal (14, 20), within the step
    EXPECT_FLOAT_EQ(self->i_x, 14);
    Fast_ActionSetRelative(0.2);
    EXPECT_FALSE(Action_IsRelative());
    // The move towards the point left the motion at (0, 4), so it is set again to give both
    // reversals something to flip.
    self->SetHSpeed(3);
    self->SetVSpeed(-4);
    Fast_ActionReverseXdir(self);
    Fast_ActionReverseYdir(self);
    EXPECT_FLOAT_EQ(self->i_hspeed, -3);
    EXPECT_FLOAT_EQ(self->i_vspeed, 4);
    // Without an instance each does nothing.
    Fast_ActionSetGravity(nullptr, 1, 1);
    Fast_ActionMovePoint(nullptr, 1, 1, 1);
    Fast_ActionReverseXdir(nullptr);
    Fast_ActionReverseYdir(nullptr);
    Fast_ActionPath(nullptr, 0, 1, 0, true);
    Fast_ActionLinearStep(nullptr, 1, 1, 1, true);
    Fast_ActionChangeObject(nullptr, a, true);
    EXPECT_EQ(TakeError(), "");
}

// Every action of the group with the wrong count, a string where a number goes, and no self.
TEST_P(ActionMotionTest, BadArgumentsAreReportedAndNoSelfDoesNothing)
{
    const int32_t a = MakeShaped("obj_a", false);
    Prepare();
    CGameInstance* self = Create(a, 10, 20);
    PlaceSelf(self);
    // Each action with the number of arguments it accepts. action_move is handled apart below,
    // because its first argument must be a string and the all-strings call would not be wrong
    // there.
    const std::pair<const char*, int32_t> actions[] = {
        {"action_set_relative", 1},
        {"action_set_motion", 2},
        {"action_set_hspeed", 1},
        {"action_set_vspeed", 1},
        {"action_set_gravity", 2},
        {"action_set_friction", 1},
        {"action_move_point", 3},
        {"action_move_to", 2},
        {"action_move_random", 2},
        {"action_snap", 2},
        {"action_wrap", 1},
        {"action_move_contact", 3},
        {"action_bounce", 2},
        {"action_path", 4},
        {"action_path_position", 1},
        {"action_path_speed", 1},
        {"action_linear_step", 4},
        {"action_potential_step", 4},
        {"action_create_object", 3},
        {"action_create_object_motion", 5},
        {"action_create_object_random", 6},
        {"action_change_object", 2},
        {"action_kill_position", 2},
        {"action_set_sprite", 2},
        {"action_sprite_set", 3},
        {"action_sprite_transform", 4},
        {"action_sprite_color", 2},
    };
    for (const auto& [name, count] : actions) {
        // Called with no arguments at all, so this loop suits only actions that need at least one.
        // Those without any are called separately further down.
        Answer(self, name, {});
        EXPECT_NE(TakeError().find("Illegal argument count"), std::string::npos) << name;
        std::vector<ScriptValue> texts;
        for (int32_t i = 0; i < count; ++i)
            texts.push_back(S("1"));
        Answer(self, name, std::move(texts));
        // A string is refused even when it holds digits. Unlike a missing object or a malformed
        // arrow string, a wrong type is a fatal report.
        EXPECT_EQ(TakeError().rfind("FATAL", 0), 0u) << name;
        std::vector<ScriptValue> numbers;
        for (int32_t i = 0; i < count; ++i)
            numbers.push_back(R(1));
        Answer(nullptr, name, std::move(numbers));
        // Without self the requirement is just that nothing breaks. A report is allowed here, and
        // is dropped so that it does not show up under the next name.
        TakeError();
    }
    for (const char* name :
         {"action_move_start", "action_reverse_xdir", "action_reverse_ydir", "action_path_end", "action_kill_object"})
        Answer(nullptr, name, {});
    Answer(nullptr, "action_move", {S("000001000"), R(1)});
    Answer(self, "action_move", {S("000001000"), S("1")});
    EXPECT_EQ(TakeError().rfind("FATAL", 0), 0u);
    // Self was never touched.
    EXPECT_FLOAT_EQ(self->i_hspeed, 3);
    // Any of the correct calls made without self would have moved or changed this instance had it
    // been picked up by mistake.
    EXPECT_FLOAT_EQ(self->i_x, 10);
    EXPECT_EQ(self->i_objindex, a);
    EXPECT_EQ(self->i_marked, 0);
    // The table includes action_set_relative with an argument of 1, which may leave the flag on.
    g_ActionRelative = 0;
}

TEST_P(ActionMotionTest, EmptyActionsDoNothing)
{
    const int32_t a = MakeShaped("obj_a", false);
    Prepare();
    CGameInstance* self = Create(a, 10, 20);
    for (const char* name : {"action_path_old", "action_draw_font", "action_draw_font_old", "action_fill_color",
                             "action_fill_colour", "action_line_color", "action_line_colour", "action_highscore"}) {
        int32_t id = -1;
        // ASSERT ends the test if the name is missing, before the lookup below would use an id of
        // -1.
        ASSERT_TRUE(Code_Function_Find(name, &id));
        // Comparing the handler shows that the name is bound to the shared empty function, which a
        // call without visible effect could not prove.
        EXPECT_EQ(Code_Function_Get(id)->handler, &F_ActionEmpty) << name;
    }
    EXPECT_EQ(Answer(self, "action_path_old", {R(1), R(2), R(3)}), 0);
    EXPECT_EQ(TakeError(), "");
}

// Runs each TEST_P above twice, once with false and once with true as the parameter, named by
// MiscEngineName. A new test must be a TEST_P of this fixture to get both runs.
INSTANTIATE_TEST_SUITE_P(Paths, ActionMotionTest, testing::Bool(), MiscEngineName);

}  // namespace
