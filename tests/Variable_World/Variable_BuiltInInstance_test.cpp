/*
 * Checks the built-in variables of a single instance: motion, position and box, alarms, flags,
 * image, path, timeline and depth. Most tests are lists of cases that RunCases plays through,
 * writing in order to a fresh instance and then reading, so a case can show how one write changes
 * other variables. The rest build an instance themselves to look at refused writes, the depth
 * queue, values of other kinds and a missing physics body, or pass no instance at all. The
 * instances are plain local objects outside a room.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Variable/BuiltinVariableSupport.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// An index of -1 means that none was given, as for a variable that is not an array.
struct Write {
    const char* name;
    double value;
    int32_t index = -1;
};
struct Read {
    const char* name;
    double expected;
    int32_t index = -1;
};
// The writes are applied in the order listed, which matters where one builds on another; the text
// in what is printed when a check fails.
struct Case {
    const char* what;
    std::vector<Write> writes;
    std::vector<Read> reads;
};

class BuiltinInstanceTest : public ::testing::Test {
protected:
    // The queue of depth changes holds pointers to instances that were local to a test, so it has
    // to be emptied before another test can meet them.
    void TearDown() override { Instance_ClearDeferred(); }

    // Runs each case on a fresh instance at (10, 20) with no object.
    void RunCases(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            CGameInstance self(10, 20, INSTANCE_ID_FIRST + 7, -9, false);
            for (const Write& w : c.writes)
                EXPECT_TRUE(BuiltinSet(&self, w.name, w.value, w.index)) << c.what << ": " << w.name;
            // The tolerance covers the rounding of sines, cosines and roots in speed and
            // direction.
            for (const Read& r : c.reads)
                EXPECT_NEAR(BuiltinReal(&self, r.name, r.index), r.expected, 1e-3)
                    << c.what << ": " << r.name << "[" << r.index << "]";
        }
    }

    // Registered when the fixture is constructed, so names can be looked up in the test's body,
    // and gone with it.
    CBuiltinTable m_table;
};

// The y axis points down, so direction 90 at speed 2 gives a vspeed of -2. Components 3 and 4 give
// speed 5 and an angle of 53.1301 below the axis, read as 360 - 53.1301 = 306.8699. Directions
// wrap into one turn: -90 becomes 270 and 720.5 becomes 0.5. NaN and infinity become direction 0,
// and the components follow, which leaves hspeed at 1.
TEST_F(BuiltinInstanceTest, SpeedDirectionAndTheirComponentsFollowEachOther)
{
    RunCases({
        {"speed then direction", {{"speed", 2}, {"direction", 90}}, {{"hspeed", 0}, {"vspeed", -2}}},
        {"direction then speed", {{"direction", 180}, {"speed", 3}}, {{"hspeed", -3}, {"vspeed", 0}}},
        {"components", {{"hspeed", 3}, {"vspeed", 4}}, {{"speed", 5}, {"direction", 306.8699}}},
        {"downwards", {{"vspeed", 2}}, {{"speed", 2}, {"direction", 270}}},
        {"negative direction wraps", {{"direction", -90}}, {{"direction", 270}}},
        {"large direction wraps", {{"direction", 720.5}}, {{"direction", 0.5}}},
        {"direction not a number", {{"speed", 1}, {"direction", kNaN}}, {{"direction", 0}, {"hspeed", 1}}},
        {"direction infinite", {{"direction", kInf}}, {{"direction", 0}}},
        {"stored fields",
         {{"friction", 0.25}, {"gravity", 1.5}, {"gravity_direction", 45}},
         {{"friction", 0.25}, {"gravity", 1.5}, {"gravity_direction", 45}}},
    });
}

// Without a sprite the box shrinks to the position itself, so left and right are equal. Its edges
// are cut towards zero: y = -7.5 gives -7, where rounding to even would give -8. Positions too far
// off stop at INT32_MIN, and NaN gives 0.
TEST_F(BuiltinInstanceTest, PositionMovesOneCoordinateAndTheBoxFollows)
{
    RunCases({
        {"x", {{"x", 5}}, {{"x", 5}, {"y", 20}, {"bbox_left", 5}, {"bbox_top", 20}, {"bbox_right", 5}}},
        {"y", {{"y", -7.5}}, {{"x", 10}, {"y", -7.5}, {"bbox_top", -7}, {"bbox_bottom", -7}}},
        {"far off", {{"x", -1e30}}, {{"bbox_left", INT32_MIN}, {"bbox_right", INT32_MIN}}},
        {"not a number", {{"x", kNaN}}, {{"bbox_left", 0}}},
        {"previous and start",
         {{"xprevious", 1}, {"yprevious", 2}, {"xstart", 3}, {"ystart", 4}},
         {{"xprevious", 1}, {"yprevious", 2}, {"xstart", 3}, {"ystart", 4}}},
    });
}

// Indices 0 to 11 are alarms of their own; 12, -3 and 111 all reach alarm 0. An alarm that was not
// set reads -1, which some cases use to show that alarm 0 was left alone. Values are rounded with
// halves to even, so 7.6 gives 8 and 2.5 gives 2.
TEST_F(BuiltinInstanceTest, AlarmsAddressTwelveAndAnythingElseIsAlarmZero)
{
    RunCases({
        {"rounded", {{"alarm", 7.6, 3}, {"alarm", 2.5, 4}}, {{"alarm", 8, 3}, {"alarm", 2, 4}, {"alarm", -1, 0}}},
        {"index 12 is alarm 0", {{"alarm", 5, 12}}, {{"alarm", 5, 0}, {"alarm", 5, 12}, {"alarm", 5, -1}}},
        {"negative index", {{"alarm", 9, -3}}, {{"alarm", 9, 0}, {"alarm", 9, 11 + 100}}},
        {"last alarm", {{"alarm", 1, 11}}, {{"alarm", 1, 11}, {"alarm", -1, 0}}},
        {"not a number", {{"alarm", kNaN, 2}}, {{"alarm", 0, 2}}},
        {"beyond the range", {{"alarm", 1e20, 2}}, {{"alarm", INT32_MAX, 2}}},
    });
}

// The sign matters for some flags only: -1 turns visible on but timeline_loop off. The cases at
// 0.5 are off and those at 0.6 are on.
TEST_F(BuiltinInstanceTest, FlagsFollowTheirOnOffRules)
{
    RunCases({
        {"visible -1 is on", {{"visible", -1}}, {{"visible", 1}}},
        {"visible 0.4 is off", {{"visible", 0.4}}, {{"visible", 0}}},
        {"solid 0.6 is on", {{"solid", 0.6}}, {{"solid", 1}}},
        {"persistent 0.5 is off", {{"persistent", 0.5}}, {{"persistent", 0}}},
        {"timeline_running 0.6 is on", {{"timeline_running", 0.6}}, {{"timeline_running", 1}}},
        {"timeline_running 0.5 is off", {{"timeline_running", 0.5}}, {{"timeline_running", 0}}},
        {"timeline_loop -1 is off", {{"timeline_loop", -1}}, {{"timeline_loop", 0}}},
        {"timeline_loop 1.5 is on", {{"timeline_loop", 1.5}}, {{"timeline_loop", 1}}},
    });
}

// Writing image_single acts on two other variables: -1 sets image_speed to 1 and keeps frame 2,
// while 3 sets the frame to 3 and the speed to 0. Sprite 3 has no frames here, so choosing it puts
// image_index back from 2.5 to 0, and the sizes read 0. A blend of -1 has all 32 bits set and
// reads as 4294967295.
TEST_F(BuiltinInstanceTest, ImageIndexSingleAndSprite)
{
    RunCases({
        {"single -1 runs the animation",
         {{"image_index", 2}, {"image_speed", 0}, {"image_single", -1}},
         {{"image_speed", 1}, {"image_index", 2}, {"image_single", -1}}},
        {"single 3 stops on frame 3",
         {{"image_single", 3}},
         {{"image_index", 3}, {"image_speed", 0}, {"image_single", 3}}},
        {"sprite without frames resets the image",
         {{"image_index", 2.5}, {"sprite_index", 3}},
         {{"image_index", 0}, {"sprite_index", 3}, {"image_number", 0}, {"sprite_width", 0}, {"sprite_yoffset", 0}}},
        {"image index not finite", {{"image_index", kNaN}}, {{"image_index", 0}}},
        {"image single infinite", {{"image_single", kInf}}, {{"image_index", 0}, {"image_speed", 0}}},
        {"blend reads unsigned", {{"image_blend", -1}}, {{"image_blend", 4294967295.0}}},
        {"scales and angle",
         {{"image_xscale", -2}, {"image_yscale", 0.5}, {"image_angle", 30}, {"image_alpha", 0.25}},
         {{"image_xscale", -2}, {"image_yscale", 0.5}, {"image_angle", 30}, {"image_alpha", 0.25}}},
        {"mask", {{"mask_index", 4.4}}, {{"mask_index", 4}}},
    });
}

TEST_F(BuiltinInstanceTest, PathAndTimelineFields)
{
    RunCases({
        {"position clamped",
         {{"path_position", 2}, {"path_positionprevious", -1}},
         {{"path_position", 1}, {"path_positionprevious", 0}}},
        {"position not a number",
         {{"path_position", 0.5}, {"path_position", kNaN}, {"path_positionprevious", kNaN}},
         {{"path_position", 0}, {"path_positionprevious", 0}}},
        {"position infinite", {{"path_position", -kInf}}, {{"path_position", 0}}},
        {"stored",
         {{"path_speed", 3}, {"path_scale", 2}, {"path_orientation", 90}, {"path_endaction", 2.6}},
         {{"path_speed", 3}, {"path_scale", 2}, {"path_orientation", 90}, {"path_endaction", 3}, {"path_index", -1}}},
        {"timeline",
         {{"timeline_index", 1.4}, {"timeline_position", 12.5}, {"timeline_speed", -1}},
         {{"timeline_index", 1}, {"timeline_position", 12.5}, {"timeline_speed", -1}}},
    });
}

TEST_F(BuiltinInstanceTest, ReadOnlyRowsRefuseAndChangeNothing)
{
    CGameInstance self(1, 2, INSTANCE_ID_FIRST + 3, -9, false);
    for (const char* name : {"id", "object_index", "bbox_left", "image_number", "sprite_width", "path_index",
                             "phy_mass", "delta_time", "webgl_enabled"}) {
        const double before = BuiltinReal(&self, name);
        EXPECT_FALSE(BuiltinSet(&self, name, 42)) << name;
        const double after = BuiltinReal(&self, name);
        // NaN is not equal to itself, so a variable that reads NaN both times needs its own test
        // to count as unchanged.
        EXPECT_TRUE(before == after || (std::isnan(before) && std::isnan(after))) << name;
    }
    EXPECT_EQ(BuiltinReal(&self, "id"), INSTANCE_ID_FIRST + 3);
}

// Writing the depth already held queues nothing. Two real changes queue the instance once, and the
// new depth reads back at once without waiting for the resort.
TEST_F(BuiltinInstanceTest, DepthQueuesAResortOnlyWhenItChanges)
{
    CGameInstance self(0, 0, INSTANCE_ID_FIRST + 1, -9, false);
    // The queue is shared, so entries left by earlier work would spoil the counts below.
    Instance_ClearDeferred();
    EXPECT_TRUE(BuiltinSet(&self, "depth", self.i_depth));
    EXPECT_TRUE(Instance_DepthChanges().empty());
    EXPECT_TRUE(BuiltinSet(&self, "depth", 5));
    EXPECT_TRUE(BuiltinSet(&self, "depth", -3));
    ASSERT_EQ(Instance_DepthChanges().size(), 1u);
    EXPECT_EQ(Instance_DepthChanges()[0], &self);
    EXPECT_EQ(BuiltinReal(&self, "depth"), -3);
}

// A text is not parsed: writing "12" stores 0, and x drops from 4 to 0.
TEST_F(BuiltinInstanceTest, ValuesThatAreNotNumbersWriteZero)
{
    CGameInstance self(4, 4, INSTANCE_ID_FIRST + 2, -9, false);
    ScriptValue text = ScriptValue::String("12");
    EXPECT_TRUE(BuiltinSet(&self, "x", text));
    EXPECT_TRUE(BuiltinSet(&self, "alarm", text, 1));
    ScriptValue::Free(&text);
    EXPECT_EQ(BuiltinReal(&self, "x"), 0);
    EXPECT_EQ(BuiltinReal(&self, "alarm", 1), 0);
    // Built as a real and then given another kind and payload, to have a 32-bit integer. Unlike a
    // text it counts as a number, so y becomes 9.
    ScriptValue whole = ScriptValue::Real(0);
    whole.kind = VALUE_INT32;
    whole.i32 = 9;
    EXPECT_TRUE(BuiltinSet(&self, "y", whole));
    EXPECT_EQ(BuiltinReal(&self, "y"), 9);
}

TEST_F(BuiltinInstanceTest, WithoutAnInstanceEveryInstanceRowFails)
{
    for (const char* name : {"x", "alarm", "visible", "depth", "bbox_left", "sprite_index", "image_single",
                             "path_position", "timeline_running", "phy_rotation"}) {
        // Starts at 5, so the 0 afterwards shows that a failed read also clears the result.
        ScriptValue out = ScriptValue::Real(5);
        EXPECT_FALSE(Variable_GetValue(nullptr, BuiltinId(name), -1, &out)) << name;
        EXPECT_EQ(out.real, 0) << name;
        EXPECT_FALSE(BuiltinSet(nullptr, name, 1)) << name;
    }
}

// Here an instance is given but has no physics body. The reads still fail and set the result to 0,
// and the position cannot be written.
TEST_F(BuiltinInstanceTest, PhysicsRowsFailWithoutABody)
{
    CGameInstance self(0, 0, INSTANCE_ID_FIRST + 4, -9, false);
    for (const char* name : {"phy_rotation", "phy_position_x", "phy_speed_x", "phy_bullet", "phy_collision_points"}) {
        ScriptValue out = ScriptValue::Real(5);
        EXPECT_FALSE(Variable_GetValue(&self, BuiltinId(name), -1, &out)) << name;
        EXPECT_EQ(out.real, 0) << name;
    }
    EXPECT_FALSE(BuiltinSet(&self, "phy_position_x", 3));
}

// These variables need no instance, so a null one still gives their values.
TEST_F(BuiltinInstanceTest, GameStateRowsRegisteredWithTheInstanceRows)
{
    EXPECT_EQ(BuiltinReal(nullptr, "async_load"), -1);
    EXPECT_EQ(BuiltinReal(nullptr, "webgl_enabled"), 1);
}

}  // namespace
