// The physics world and fixture template builtins: their registration, the refusals of the whole
// group, the world's making and settings, and what the template builtins store.
#include <gtest/gtest.h>

#include "Function/PhysicsWorldFunctionTestSupport.h"

namespace {

// These texts are searched for inside the reported message in the refusal table, so extra words
// around them are accepted there. kNoFixture is also compared whole after a template is deleted,
// so extra words in that message would fail the last check of the template test.
constexpr const char* kNoWorld = "The current room does not have a physics world representation";
constexpr const char* kNoRoom = "No room is available to create a physics world for";
constexpr const char* kNoFixture = "The physics fixture does not exist";
constexpr const char* kNoBody = "The instance does not have an associated physics representation";
// Bind and remove have their own texts for a missing world, used both without a room and in a room
// that has no world. The shape and point builtins report kNoWorld in the same places.
constexpr const char* kCannotBind = "Cannot bind a fixture if no physics world exists for the current room";
constexpr const char* kCannotRemove = "Cannot remove a fixture if no physics world exists for the current room";

using PhysicsWorldBuiltinTest = PhysicsBuiltinTest;

TEST_F(PhysicsWorldBuiltinTest, TheGroupRegistersInItsOrderWithItsCounts)
{
    // A row pairs a builtin's name with its argument count, and the rows stand in registration
    // order. A new builtin must be inserted at its place in the order, not appended at the end.
    static const RegisteredBuiltin kRows[] = {
        {"physics_world_create", 1}, {"physics_world_gravity", 2}, {"physics_world_update_speed", 1},
        {"physics_world_update_iterations", 1}, {"physics_world_draw_debug", 1}, {"physics_pause_enable", 1},
        {"physics_fixture_create", 0}, {"physics_fixture_set_kinematic", 1}, {"physics_fixture_set_awake", 2},
        {"physics_fixture_set_density", 2}, {"physics_fixture_set_restitution", 2},
        {"physics_fixture_set_friction", 2}, {"physics_fixture_set_collision_group", 2},
        {"physics_fixture_set_sensor", 2}, {"physics_fixture_set_linear_damping", 2},
        {"physics_fixture_set_angular_damping", 2}, {"physics_fixture_set_circle_shape", 2},
        {"physics_fixture_set_box_shape", 3}, {"physics_fixture_set_edge_shape", 5},
        {"physics_fixture_set_polygon_shape", 1}, {"physics_fixture_set_chain_shape", 2},
        {"physics_fixture_add_point", 3}, {"physics_fixture_bind", 2}, {"physics_fixture_bind_ext", 4},
        {"physics_fixture_delete", 1}, {"physics_apply_force", 4}, {"physics_apply_impulse", 4},
        {"physics_apply_angular_impulse", 1}, {"physics_apply_local_force", 4}, {"physics_apply_local_impulse", 4},
        {"physics_apply_torque", 1}, {"physics_mass_properties", 4}, {"physics_draw_debug", 0},
        {"physics_test_overlap", 4}, {"physics_remove_fixture", 2}, {"physics_get_friction", 1},
        {"physics_get_density", 1}, {"physics_get_restitution", 1}, {"physics_set_friction", 2},
        {"physics_set_density", 2}, {"physics_set_restitution", 2},
    };
    // The size is checked at compile time, so a row lost or doubled while editing the table stops
    // the build.
    static_assert(std::size(kRows) == 41);
    ExpectRegisteredInOrder(kRows);
}

// Where a call is made: no current room, a room without a world, a world with self having no
// body, or a world with self having a body.
enum class Setting { NoRoom, NoWorld, World, Body };

TEST_F(PhysicsWorldBuiltinTest, EachRefusalReportsItsMessageAndAnswersItsDefault)
{
    // The real id exists only at run time, so the table holds this marker. It is looked for in the
    // first argument alone, and a row must not use -100 there as a real value.
    constexpr double kFix = -100;  // replaced by a template's id
    constexpr double kUnknown = 0;  // template ids start from 1
    // The rows also fix what is answered when a call fails: bind, bind_ext, remove and the three
    // getters give -1 on a refusal, the others 0. A getter given fixture index 7 on an instance
    // that does have a body answers 0, not -1, so a script can tell a missing body from a missing
    // fixture.
    const struct {
        Setting setting;
        const char* name;
        std::vector<double> args;
        // A part of the message is enough, which lets a row leave out a prefix or an ending.
        const char* message;
        double result;
    } cases[] = {
        {Setting::NoRoom, "physics_world_create", {0.1}, kNoRoom, 0},
        {Setting::NoRoom, "physics_world_gravity", {0, 1}, kNoRoom, 0},
        {Setting::NoRoom, "physics_world_update_speed", {30}, kNoRoom, 0},
        {Setting::NoRoom, "physics_world_update_iterations", {5}, kNoRoom, 0},
        {Setting::NoRoom, "physics_world_draw_debug", {1}, kNoWorld, 0},
        {Setting::NoRoom, "physics_pause_enable", {1}, "physics_pause_enable() The current room does not have", 0},
        {Setting::NoRoom, "physics_fixture_set_circle_shape", {kFix, 5}, kNoWorld, 0},
        {Setting::NoRoom, "physics_fixture_bind", {kFix, -3}, kCannotBind, -1},
        {Setting::NoRoom, "physics_remove_fixture", {-1, 0}, kCannotRemove, -1},
        {Setting::NoRoom, "physics_apply_force", {0, 0, 1, 1}, kNoBody, 0},
        {Setting::NoWorld, "physics_world_gravity", {0, 1}, kNoWorld, 0},
        {Setting::NoWorld, "physics_world_update_speed", {30}, kNoWorld, 0},
        {Setting::NoWorld, "physics_world_update_iterations", {5}, kNoWorld, 0},
        {Setting::NoWorld, "physics_world_draw_debug", {1}, kNoWorld, 0},
        {Setting::NoWorld, "physics_pause_enable", {0}, "physics_pause_enable() The current room does not have", 0},
        {Setting::NoWorld, "physics_fixture_set_box_shape", {kFix, 5, 5}, kNoWorld, 0},
        {Setting::NoWorld, "physics_fixture_set_edge_shape", {kFix, 0, 0, 5, 5}, kNoWorld, 0},
        {Setting::NoWorld, "physics_fixture_add_point", {kFix, 1, 1}, kNoWorld, 0},
        {Setting::NoWorld, "physics_fixture_bind_ext", {kFix, -1, 0, 0}, kCannotBind, -1},
        {Setting::NoWorld, "physics_draw_debug", {}, kNoWorld, 0},
        {Setting::NoWorld, "physics_remove_fixture", {-3, 0}, kCannotRemove, -1},
        {Setting::World, "physics_apply_force", {0, 0, 1, 1}, kNoBody, 0},
        {Setting::World, "physics_apply_impulse", {0, 0, 1, 1}, kNoBody, 0},
        {Setting::World, "physics_apply_angular_impulse", {1}, kNoBody, 0},
        {Setting::World, "physics_apply_local_force", {0, 0, 1, 1}, kNoBody, 0},
        {Setting::World, "physics_apply_local_impulse", {0, 0, 1, 1}, kNoBody, 0},
        {Setting::World, "physics_apply_torque", {1}, kNoBody, 0},
        {Setting::World, "physics_mass_properties", {1, 0, 0, 1}, kNoBody, 0},
        {Setting::World, "physics_test_overlap", {0, 0, 0, -1}, kNoBody, 0},
        {Setting::World, "physics_get_friction", {0}, kNoBody, -1},
        {Setting::World, "physics_get_density", {0}, kNoBody, -1},
        {Setting::World, "physics_get_restitution", {0}, kNoBody, -1},
        {Setting::World, "physics_set_density", {0, 1}, kNoBody, 0},
        {Setting::World, "physics_fixture_set_kinematic", {kUnknown}, kNoFixture, 0},
        {Setting::World, "physics_fixture_set_awake", {kUnknown, 1}, kNoFixture, 0},
        {Setting::World, "physics_fixture_set_density", {kUnknown, 1}, kNoFixture, 0},
        {Setting::World, "physics_fixture_set_restitution", {kUnknown, 1}, kNoFixture, 0},
        {Setting::World, "physics_fixture_set_friction", {kUnknown, 1}, kNoFixture, 0},
        {Setting::World, "physics_fixture_set_collision_group", {kUnknown, 1}, kNoFixture, 0},
        {Setting::World, "physics_fixture_set_sensor", {kUnknown, 1}, kNoFixture, 0},
        {Setting::World, "physics_fixture_set_linear_damping", {kUnknown, 1}, kNoFixture, 0},
        {Setting::World, "physics_fixture_set_angular_damping", {kUnknown, 1}, kNoFixture, 0},
        {Setting::World, "physics_fixture_set_circle_shape", {kUnknown, 1}, kNoFixture, 0},
        {Setting::World, "physics_fixture_set_box_shape", {kUnknown, 1, 1}, kNoFixture, 0},
        {Setting::World, "physics_fixture_set_edge_shape", {kUnknown, 0, 0, 1, 1}, kNoFixture, 0},
        {Setting::World, "physics_fixture_set_polygon_shape", {kUnknown}, kNoFixture, 0},
        {Setting::World, "physics_fixture_set_chain_shape", {kUnknown, 1}, kNoFixture, 0},
        {Setting::World, "physics_fixture_add_point", {kUnknown, 1, 1}, kNoFixture, 0},
        {Setting::World, "physics_fixture_bind", {kUnknown, -1}, kNoFixture, -1},
        {Setting::World, "physics_fixture_bind_ext", {kUnknown, -1, 0, 0}, kNoFixture, -1},
        {Setting::World, "physics_fixture_delete", {kUnknown}, "", 0},
        {Setting::World, "physics_fixture_bind", {kFix, 999999}, "Instance 999999 is not valid.", -1},
        {Setting::World, "physics_remove_fixture", {123456, 0}, "Instance 123456 is not valid.", -1},
        {Setting::Body, "physics_test_overlap", {0, 0, 0, 999999}, "physics_test_overlap: instance 999999 is not valid.",
         0},
        {Setting::Body, "physics_get_friction", {7}, "", 0},
        {Setting::Body, "physics_remove_fixture", {-1, 7}, "", 0},
        {Setting::Body, "physics_fixture_set_chain_shape", {kFix, 0}, "", 0},
    };
    // Every row builds its own room, self and template and clears the room state afterwards, so
    // the order of the rows does not matter to their setting.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " in setting " << static_cast<int>(c.setting));
        // Without a room EnterRoom is skipped entirely. Otherwise its flag decides whether the
        // room gets a physics world, which is the difference between NoWorld and the two settings
        // after it.
        if (c.setting != Setting::NoRoom)
            EnterRoom(c.setting != Setting::NoWorld);
        // Self is chosen to match the setting: Ball gives an instance with a body, while Place
        // gives one without. In NoRoom there is no room to place into, so the instance is merely
        // created.
        CGameInstance* self = c.setting == Setting::NoRoom ? Create(m_plain)
                              : c.setting == Setting::Body ? Ball(m_plain, 50, 50)
                                                           : Place(m_plain);
        // The template is made in every setting, so a row with kFix passes an id that exists. Its
        // refusal then comes from the missing world or the invalid instance and not from the
        // fixture.
        const double fixture = CircleTemplate(4, 1);
        std::vector<double> args = c.args;
        // The exact comparison of doubles is sound because the marker is copied unchanged from the
        // constant. The emptiness test comes first, since physics_draw_debug has no arguments to
        // look at.
        if (!args.empty() && args[0] == kFix)
            args[0] = fixture;
        double result = 0;
        const std::string message = Reported(self, c.name, args, &result);
        // An empty expected text needs its own branch: a search for an empty string succeeds in
        // any message, so find would accept a report that should not be there.
        if (*c.message == '\0')
            EXPECT_EQ(message, "");
        else
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // The answer is checked besides the message, because a builtin could report correctly and
        // still return the wrong default.
        EXPECT_EQ(result, c.result);
        // The entered room state is freed and the instances' current room is set back to the
        // test's own room, so the next row, which may be a NoRoom one, does not start in the room
        // of this row.
        Run_FreeRoomStates();
        Instance_SetCurrentRoom(m_room.get());
    }
}

TEST_F(PhysicsWorldBuiltinTest, AWorldIsMadeAtTheRoomSpeedAndAnotherCreateOnlyRescalesIt)
{
    // The room starts without a world, so the first create below really makes one and does not
    // just rescale.
    EnterRoom(false);
    // The room speed must be set before the create, which reads it at that moment: 30 here becomes
    // the world's update speed.
    Run_CurrentRoom()->speed = 30;
    EXPECT_EQ(Reported(nullptr, "physics_world_create", {0.05}), "");
    CPhysicsWorld* world = World();
    ASSERT_NE(world, nullptr);
    EXPECT_FLOAT_EQ(world->Scale(), 0.05f);
    EXPECT_EQ(world->UpdateSpeed(), 30);
    EXPECT_FLOAT_EQ(world->GravityX(), 0);
    // A new world has a downward gravity of 10 until physics_world_gravity changes it.
    EXPECT_FLOAT_EQ(world->GravityY(), 10);

    // A body is put into the world so that the second create has something it could lose or move.
    CGameInstance* ball = Ball(m_plain, 100, 100);
    const float bodyX = Physics_ObjectOf(ball)->GetX();
    // The settings are moved away from their starting values before the second create. Otherwise a
    // world that had been reset could not be told from one that kept them.
    Call(nullptr, "physics_world_gravity", {1, -2});
    Call(nullptr, "physics_world_update_speed", {120});
    Call(nullptr, "physics_world_update_iterations", {4});
    Run_CurrentRoom()->speed = 40;
    EXPECT_EQ(Reported(nullptr, "physics_world_create", {0.2}), "");
    // The same pointer means the world was kept and not rebuilt, so its bodies live on and the
    // pointer taken above is still good for the checks that follow.
    EXPECT_EQ(World(), world);
    EXPECT_FLOAT_EQ(world->Scale(), 0.2f);
    // The update speed is the exception among the settings: the second create takes it from the
    // room again, so the 120 set above gives way to 40, while the iterations and gravity stay.
    EXPECT_EQ(world->UpdateSpeed(), 40);
    EXPECT_EQ(world->Iterations(), 4);
    EXPECT_FLOAT_EQ(world->GravityX(), 1);
    EXPECT_FLOAT_EQ(world->GravityY(), -2);
    ASSERT_NE(Physics_ObjectOf(ball), nullptr);
    // Existing bodies are not converted to the new scale: GetX gives the same value at 0.2 as it
    // gave at 0.05.
    EXPECT_FLOAT_EQ(Physics_ObjectOf(ball)->GetX(), bodyX);
}

TEST_F(PhysicsWorldBuiltinTest, AScaleThatCannotConvertIsRefusedAndNothingChanges)
{
    EnterRoom(false);
    // Two of these are ordinary doubles that fail only as floats: 1e-60 is above 0 but underflows
    // to 0, and 1e300 is beyond the largest float. A check made on the double alone would let both
    // through.
    for (const double scale : {0.0, -0.1, 1e-60, kBuiltinNaN, kBuiltinInf, -kBuiltinInf, 1e300}) {
        SCOPED_TRACE(scale);
        EXPECT_EQ(Reported(nullptr, "physics_world_create", {scale}), "physics_world_create: the scale must be above 0");
        // A refused create must not leave a half-made world behind, so the room still has none
        // after each value.
        EXPECT_EQ(World(), nullptr);
    }
    // Now a world exists, and the same refusal must hold on the rescaling path too: the scale
    // stays at 0.1 after the 0 is turned down.
    Call(nullptr, "physics_world_create", {0.1});
    ASSERT_NE(World(), nullptr);
    EXPECT_NE(Reported(nullptr, "physics_world_create", {0}).find("the scale must be above 0"), std::string::npos);
    EXPECT_FLOAT_EQ(World()->Scale(), 0.1f);
}

TEST_F(PhysicsWorldBuiltinTest, TheWorldSettingsReachTheWorld)
{
    EnterRoom(true);
    CPhysicsWorld* world = World();
    // A flag counts as true only above one half: 0.6 pauses the world and exactly 0.5 resumes it.
    Call(nullptr, "physics_pause_enable", {0.6});
    EXPECT_TRUE(world->Paused());
    Call(nullptr, "physics_pause_enable", {0.5});
    EXPECT_FALSE(world->Paused());
    // Whole-number settings are rounded to the nearest and not cut off: 90.4 gives 90, and 7.6
    // below gives 8.
    Call(nullptr, "physics_world_update_speed", {90.4});
    EXPECT_EQ(world->UpdateSpeed(), 90);
    Call(nullptr, "physics_world_update_iterations", {7.6});
    EXPECT_EQ(world->Iterations(), 8);
    // A huge count would stall every step: it is limited, with a message.
    EXPECT_NE(Reported(nullptr, "physics_world_update_iterations", {1e9}).find("1000 are used"), std::string::npos);
    EXPECT_EQ(world->Iterations(), 1000);
    // The iteration count is limited at both ends, so -4 becomes 0. Unlike a refused value, a
    // limited one does replace the 8 or 1000 stored before.
    EXPECT_NE(Reported(nullptr, "physics_world_update_iterations", {-4}).find("0 are used"), std::string::npos);
    EXPECT_EQ(world->Iterations(), 0);
    // The value 1e300 is finite as a double but not as a float, and is reported like an infinity.
    // Arguments are counted from 1 in the message, so the bad second value is argument 2, and the
    // vertical gravity keeps its 10.
    for (const double bad : {kBuiltinNaN, kBuiltinInf, 1e300}) {
        EXPECT_EQ(Reported(nullptr, "physics_world_gravity", {3, bad}),
                  "physics_world_gravity: argument 2 is not a finite number");
        EXPECT_FLOAT_EQ(world->GravityY(), 10);
    }
}

TEST_F(PhysicsWorldBuiltinTest, AHugeUpdateSpeedStepsAtMostTheCapAFrame)
{
    EnterRoom(true);
    CGameInstance* ball = Ball(m_plain, 100, 100);
    // A million updates a second at 60 frames a second would ask for about 16,667 steps in one
    // frame, which is what the cap has to cut short.
    Call(nullptr, "physics_world_update_speed", {1e6});
    World()->Step(60, false);
    EXPECT_EQ(World()->LastStepCount(), PHYSICS_STEPS_PER_FRAME);
    EXPECT_TRUE(std::isfinite(ball->i_y));
    // 64 steps of a millionth of a second each: the ball has hardly moved, and falls on after.
    EXPECT_NEAR(ball->i_y, 100, 0.01);
    // Back at 60 updates and 60 frames a second, one frame makes one step. A count of 1 also shows
    // that the steps cut off in the frame before are not saved up and made later.
    Call(nullptr, "physics_world_update_speed", {60});
    World()->Step(60, false);
    EXPECT_EQ(World()->LastStepCount(), 1);
    // The room's y grows downwards, so a falling ball has a larger y.
    EXPECT_GT(ball->i_y, 100);
}

TEST_F(PhysicsWorldBuiltinTest, TemplateSettingsAreStoredAndShapesConvertWithTheScale)
{
    EnterRoom(true);
    const int32_t id = Template();
    const double f = id;
    // The reference follows the live template, so each check below sees what the calls before it
    // stored. It must not be used after physics_fixture_delete near the end of the test.
    const CPhysicsFixture& fixture = *PhysicsFixture_Find(id);
    EXPECT_GE(id, 1);
    Call(nullptr, "physics_fixture_set_density", {f, 2.5});
    Call(nullptr, "physics_fixture_set_restitution", {f, 0.25});
    Call(nullptr, "physics_fixture_set_friction", {f, 0.75});
    Call(nullptr, "physics_fixture_set_linear_damping", {f, 0.5});
    Call(nullptr, "physics_fixture_set_angular_damping", {f, 1.5});
    // Sensor and awake share the rule of the pause flag: 0.51 is true, and 0.5 on the next line is
    // false.
    Call(nullptr, "physics_fixture_set_sensor", {f, 0.51});
    Call(nullptr, "physics_fixture_set_awake", {f, 0.5});
    Call(nullptr, "physics_fixture_set_kinematic", {f});
    // The group is rounded to the nearest whole number, away from zero here: -2.6 becomes -3,
    // where cutting off would give -2.
    Call(nullptr, "physics_fixture_set_collision_group", {f, -2.6});
    EXPECT_FLOAT_EQ(fixture.Density(), 2.5f);
    EXPECT_FLOAT_EQ(fixture.Restitution(), 0.25f);
    EXPECT_FLOAT_EQ(fixture.Friction(), 0.75f);
    EXPECT_FLOAT_EQ(fixture.LinearDamping(), 0.5f);
    EXPECT_FLOAT_EQ(fixture.AngularDamping(), 1.5f);
    EXPECT_TRUE(fixture.Sensor());
    EXPECT_FALSE(fixture.Awake());
    EXPECT_TRUE(fixture.Kinematic());
    EXPECT_EQ(fixture.Group(), -3);
    // A group beyond 16 signed bits is clamped, with a message.
    EXPECT_NE(Reported(nullptr, "physics_fixture_set_collision_group", {f, 40000}), "");
    EXPECT_EQ(fixture.Group(), 32767);
    // Refused values leave the template as it was.
    EXPECT_NE(Reported(nullptr, "physics_fixture_set_density", {f, -1}), "");
    EXPECT_EQ(Reported(nullptr, "physics_fixture_set_friction", {f, kBuiltinNaN}),
              "physics_fixture_set_friction: argument 2 is not a finite number");
    // Both values are still those stored at the start, which shows that the negative density and
    // the NaN friction were turned down before anything was written.
    EXPECT_FLOAT_EQ(fixture.Density(), 2.5f);
    EXPECT_FLOAT_EQ(fixture.Friction(), 0.75f);

    // Sizes are given in pixels and stored multiplied by the world's scale, here 0.1: a radius of
    // 20 becomes 2. This is why the shape builtins need a world.
    Call(nullptr, "physics_fixture_set_circle_shape", {f, 20});
    EXPECT_EQ(fixture.Shape(), PhysicsShapeKind::Circle);
    EXPECT_FLOAT_EQ(fixture.Radius(), 2);
    // The box arguments are already half sizes: 30 and 10 become 3 and 1 by the scale alone, with
    // no halving.
    Call(nullptr, "physics_fixture_set_box_shape", {f, 30, 10});
    EXPECT_EQ(fixture.Shape(), PhysicsShapeKind::Box);
    EXPECT_FLOAT_EQ(fixture.HalfWidth(), 3);
    EXPECT_FLOAT_EQ(fixture.HalfHeight(), 1);
    Call(nullptr, "physics_fixture_set_edge_shape", {f, 0, 10, 50, 20});
    ASSERT_EQ(fixture.Shape(), PhysicsShapeKind::Edge);
    // The size is asserted before Points()[1] is read, since a missing second point would make
    // that read run past the end. The far end (50, 20) is stored as (5, 2).
    ASSERT_EQ(fixture.Points().size(), 2u);
    EXPECT_FLOAT_EQ(fixture.Points()[1].x, 5);
    EXPECT_FLOAT_EQ(fixture.Points()[1].y, 2);
    // Choosing a new shape drops the points of the old one: the edge left two, yet after one added
    // point the chain has exactly one. The argument 1 makes the chain a closed loop.
    Call(nullptr, "physics_fixture_set_chain_shape", {f, 1});
    Call(nullptr, "physics_fixture_add_point", {f, 10, -20});
    EXPECT_EQ(fixture.Shape(), PhysicsShapeKind::Chain);
    EXPECT_TRUE(fixture.Loop());
    ASSERT_EQ(fixture.Points().size(), 1u);
    EXPECT_FLOAT_EQ(fixture.Points()[0].x, 1);
    EXPECT_FLOAT_EQ(fixture.Points()[0].y, -2);
    // A shape size that converts to nothing or to infinity is refused by the template.
    EXPECT_NE(Reported(nullptr, "physics_fixture_set_circle_shape", {f, 0}), "");
    EXPECT_EQ(Reported(nullptr, "physics_fixture_set_box_shape", {f, 1e300, 5}),
              "physics_fixture_set_box_shape: argument 2 is not a finite number");
    // Neither refused shape replaced the chain, so a failed call changes the kind as little as it
    // changes the sizes.
    EXPECT_EQ(fixture.Shape(), PhysicsShapeKind::Chain);

    Call(nullptr, "physics_fixture_delete", {f});
    // After the delete the id is unknown, and using it again gives the ordinary refusal for a
    // missing fixture. From here on only the id may be used, not the reference.
    EXPECT_EQ(PhysicsFixture_Find(id), nullptr);
    EXPECT_EQ(Reported(nullptr, "physics_fixture_set_density", {f, 1}), kNoFixture);
}

TEST_F(PhysicsWorldBuiltinTest, PolygonPointsBeyondWhatTheLibraryTakesAreRefused)
{
    EnterRoom(true);
    constexpr const char* kRefused =
        "The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points";
    // A point added to a circle.
    const double circle = CircleTemplate(5, 1);
    // AllReported gives the full list of messages, so comparing it with a list of one also proves
    // that the point is not reported twice.
    EXPECT_EQ(AllReported(nullptr, "physics_fixture_add_point", {circle, 1, 1}), std::vector<std::string>{kRefused});

    // Nine points of a convex octagon and one more: the ninth is refused.
    const double nine = Template();
    Call(nullptr, "physics_fixture_set_polygon_shape", {nine});
    for (int32_t i = 0; i < 8; ++i) {
        // The angle grows by 45 degrees a point, from (20, 0) towards (0, 20). With y growing
        // downwards this runs clockwise on the screen, the order a polygon must have, so the eight
        // points are taken without a report.
        const double angle = i * M_PI / 4;
        EXPECT_EQ(Reported(nullptr, "physics_fixture_add_point", {nine, 20 * std::cos(angle), 20 * std::sin(angle)}),
                  "")
            << i;
    }
    EXPECT_EQ(AllReported(nullptr, "physics_fixture_add_point", {nine, 0, 0}), std::vector<std::string>{kRefused});
    // The ninth point is not kept, unlike a point that merely makes the polygon faulty in the next
    // test.
    EXPECT_EQ(PhysicsFixture_Find(static_cast<int32_t>(nine))->Points().size(), 8u);
    CGameInstance* octagon = Place(m_plain, 100, 100);
    // The refusal does not spoil the template: the eight points still bind, answering 0 where a
    // refusal would give -1.
    EXPECT_EQ(Call(octagon, "physics_fixture_bind", {nine, -1}), 0);

}

// A point that leaves a polygon's points faulty is reported once, naming the fault and what becomes
// of the points: the point is kept, and a bind makes their convex hull, which binds when it has an
// area and is refused without a body when it has none.
TEST_F(PhysicsWorldBuiltinTest, ABadPolygonPointIsReportedOnceAndABindMakesTheHull)
{
    EnterRoom(true);
    // The turn at each corner tells the cases apart. With y downwards a clockwise corner has a
    // positive cross product: (0, 0), (10, 10), (10, 0) gives 10 * -10 - 10 * 0 = -100, so it is
    // anti-clockwise. The dent (12, 6) lies inside the square of the other four points, and the
    // hull simply leaves it out. Three points on one line give 0, and their hull has no area.
    const struct {
        const char* what;
        std::vector<std::pair<double, double>> points;  // pixels; the last one makes the fault
        const char* fault;  // null: no report
        bool binds;
    } cases[] = {
        {"anti-clockwise", {{0, 0}, {10, 10}, {10, 0}}, "is ordered anti-clockwise on the screen", true},
        {"a dent", {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {12, 6}}, "is not convex", true},
        {"on one line", {{0, 0}, {10, 0}, {20, 0}}, "has points 0, 1 and 2 on one line", false},
        // No area is judged at the bind, for a later point may widen a sliver.
        {"too small", {{0, 0}, {0.001, 0}, {0, 0.001}}, nullptr, false},
        {"a sliver widened", {{0, 0}, {0.1, 0}, {0.2, 0.001}, {0, 10}}, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh template per case keeps the points apart. Its id differs from case to case, so
        // the expected message is built from it.
        const double f = Template();
        Call(nullptr, "physics_fixture_set_polygon_shape", {f});
        for (size_t i = 0; i + 1 < c.points.size(); ++i)
            EXPECT_EQ(Reported(nullptr, "physics_fixture_add_point", {f, c.points[i].first, c.points[i].second}), "");
        // The list stays empty when the case has no fault, and the comparison then demands that
        // the last point brings no report at all.
        std::vector<std::string> expected;
        if (c.fault != nullptr)
            expected.push_back("ERROR: The polygon shape for fixture " + std::to_string(static_cast<int32_t>(f)) + " " +
                               c.fault + "; the point is kept, and a bind makes the convex hull of all the points");
        EXPECT_EQ(AllReported(nullptr, "physics_fixture_add_point", {f, c.points.back().first, c.points.back().second}),
                  expected);
        // The faulty point is counted too: it is stored in spite of the report, so the bind below
        // works on the complete set of points.
        EXPECT_EQ(PhysicsFixture_Find(static_cast<int32_t>(f))->Points().size(), c.points.size());
        // A new instance for each case has no body yet, so a body found after the bind can only
        // have come from that bind.
        CGameInstance* instance = Place(m_plain, 100, 100);
        double bound = 0;
        const std::string report = Reported(instance, "physics_fixture_bind", {f, -1}, &bound);
        // The bind judges the hull and not the reported fault. The widened sliver gets its area
        // from the last point (0, 10), while the tiny triangle covers only 0.0000005 square pixels
        // and is refused although its points brought no report.
        if (c.binds) {
            EXPECT_EQ(report, "");
            EXPECT_EQ(bound, 0);
            EXPECT_NE(Physics_ObjectOf(instance), nullptr);
        } else {
            EXPECT_EQ(report, "The polygon shape fixture for plain has no area");
            EXPECT_EQ(bound, -1);
            // A refused bind must not leave an empty body on the instance, which would make it
            // count as a physics instance in later calls.
            EXPECT_EQ(Physics_ObjectOf(instance), nullptr);
        }
    }
}

}  // namespace
