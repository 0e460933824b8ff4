// The physics builtins that act on bodies: binding templates to the instances a target names,
// forces and mass, the overlap test, fixture removal and the material of bound fixtures.
#include <gtest/gtest.h>

#include "Function/PhysicsWorldFunctionTestSupport.h"

namespace {

using PhysicsBodyBuiltinTest = PhysicsBuiltinTest;

TEST_F(PhysicsBodyBuiltinTest, BindingReachesTheInstancesATargetNamesAndAnswersTheLastNumber)
{
    EnterRoom(true);
    CGameInstance* self = Place(m_plain, 10, 10);
    CGameInstance* first = Place(m_other, 100, 10);
    CGameInstance* second = Place(m_other, 200, 10);
    CGameInstance* marked = Place(m_other, 300, 10);
    CGameInstance* deactivated = Place(m_other, 400, 10);
    marked->SetMarked(1);
    deactivated->SetDeactivated(1);
    const int32_t lonely = MakeObject("lonely", -1);
    const double circle = CircleTemplate(4, 1);
    const struct {
        double target;
        double result;
        size_t bodies;  // in the world after the bind
    } cases[] = {
        {-1, 0, 1},                            // self, its first fixture
        {-1, 1, 1},                            // self again: the next number on the same body
        {static_cast<double>(m_other), 0, 3},  // the two live instances of the object
        {static_cast<double>(lonely), -1, 3},  // an object without instances, silently
        {-2, -1, 3},                           // other names no object
        {12345, -1, 3},                        // nor does an index past the table
        {static_cast<double>(second->i_id), 1, 3},
        {-3, 2, 3},  // every live instance: self's third, the last (second's) third
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        double result = 0;
        EXPECT_EQ(Reported(self, "physics_fixture_bind", {circle, c.target}, &result), "");
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(World()->Objects().size(), c.bodies);
    }
    EXPECT_EQ(Physics_ObjectOf(self)->FixtureCount(), 3);
    EXPECT_EQ(Physics_ObjectOf(first)->FixtureCount(), 2);
    EXPECT_EQ(Physics_ObjectOf(second)->FixtureCount(), 3);
    EXPECT_EQ(Physics_ObjectOf(marked), nullptr);
    EXPECT_EQ(Physics_ObjectOf(deactivated), nullptr);
    // Without a calling instance, self names nothing.
    EXPECT_EQ(Call(nullptr, "physics_fixture_bind", {circle, -1}), -1);
}

TEST_F(PhysicsBodyBuiltinTest, TheBindOffsetPlacesTheBodyOriginAwayFromTheInstance)
{
    EnterRoom(true);
    CGameInstance* ball = Place(m_plain, 100, 50);
    EXPECT_EQ(Call(ball, "physics_fixture_bind_ext", {CircleTemplate(4, 1), -1, 20, -10}), 0);
    const CPhysicsObject* body = Physics_ObjectOf(ball);
    ASSERT_NE(body, nullptr);
    // The instance lies at the offset from the body origin.
    EXPECT_NEAR(body->GetX() / World()->Scale(), 80, 1e-3);
    EXPECT_NEAR(body->GetY() / World()->Scale(), 60, 1e-3);
    // An offset that is not finite binds nothing.
    CGameInstance* bare = Place(m_plain, 0, 0);
    double result = 0;
    EXPECT_EQ(Reported(bare, "physics_fixture_bind_ext", {CircleTemplate(4, 1), -1, 0, kBuiltinNaN}, &result),
              "physics_fixture_bind_ext: argument 4 is not a finite number");
    EXPECT_EQ(result, -1);
    EXPECT_EQ(Physics_ObjectOf(bare), nullptr);
}

TEST_F(PhysicsBodyBuiltinTest, AChainTemplateBindsAgainAndAgain)
{
    EnterRoom(true);
    const double chain = Template();
    Call(nullptr, "physics_fixture_set_chain_shape", {chain, 0});
    for (const double x : {0.0, 100.0, 200.0})
        Call(nullptr, "physics_fixture_add_point", {chain, x, x / 4});
    CGameInstance* ground = Place(m_plain, 0, 200);
    CGameInstance* again = Place(m_plain, 0, 300);
    EXPECT_EQ(Call(ground, "physics_fixture_bind", {chain, -1}), 0);
    EXPECT_EQ(Call(ground, "physics_fixture_bind", {chain, -1}), 1);
    EXPECT_EQ(Call(again, "physics_fixture_bind", {chain, -1}), 0);
    World()->Step(60, false);
    EXPECT_EQ(Physics_ObjectOf(ground)->FixtureCount(), 2);
}

// A ball in a world without gravity, so that only the builtin moves it.
class PhysicsForceBuiltinTest : public PhysicsBuiltinTest {
protected:
    void SetUp() override
    {
        PhysicsBuiltinTest::SetUp();
        EnterRoom(true);
        Call(nullptr, "physics_world_gravity", {0, 0});
        m_ball = Ball(m_plain, 100, 100);
    }
    const CPhysicsObject& Body() const { return *Physics_ObjectOf(m_ball); }
    // The ball gets a fresh body at rest where it began.
    void Restart()
    {
        m_ball->physicsObject.reset();
        m_ball->SetPosition(100, 100);
        m_ball->i_imageangle = 0;
        EXPECT_EQ(Call(m_ball, "physics_fixture_bind", {CircleTemplate(8, 1), -1}), 0);
    }

    CGameInstance* m_ball = nullptr;
};

TEST_F(PhysicsForceBuiltinTest, ForcesAndImpulsesMoveAndTurnTheCallersBody)
{
    const struct {
        const char* name;
        std::vector<double> args;
        bool step;  // a force acts through the next step
        int32_t vx;  // the sign of the velocity after
        int32_t vy;
        int32_t turn;  // the sign of the angular velocity after
    } cases[] = {
        {"physics_apply_impulse", {100, 100, 5, 0}, false, 1, 0, 0},
        {"physics_apply_impulse", {100, 90, 5, 0}, false, 1, 0, 1},  // above the centre: it turns too
        {"physics_apply_local_impulse", {0, 0, 0, -5}, false, 0, -1, 0},
        {"physics_apply_force", {100, 100, 0, 500}, true, 0, 1, 0},
        {"physics_apply_local_force", {0, 0, -500, 0}, true, -1, 0, 0},
        {"physics_apply_angular_impulse", {2}, false, 0, 0, 1},
        {"physics_apply_torque", {-200}, true, 0, 0, -1},
    };
    const auto sign = [](float v) { return v > 1e-4f ? 1 : v < -1e-4f ? -1 : 0; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        EXPECT_EQ(Reported(m_ball, c.name, c.args), "");
        if (c.step)
            World()->Step(60, false);
        EXPECT_EQ(sign(Body().GetLinearVelX()), c.vx);
        EXPECT_EQ(sign(Body().GetLinearVelY()), c.vy);
        EXPECT_EQ(sign(Physics_ObjectOf(m_ball)->GetAngularVelocity()), c.turn);
    }
}

TEST_F(PhysicsForceBuiltinTest, NumbersThatAreNotFiniteAreRefusedBeforeTheyReachTheBody)
{
    const struct {
        const char* name;
        std::vector<double> args;
        int32_t bad;  // the argument (from 1) the report names
    } cases[] = {
        {"physics_apply_force", {100, 100, kBuiltinNaN, 0}, 3},
        {"physics_apply_force", {kBuiltinInf, 100, 1, 0}, 1},
        {"physics_apply_impulse", {100, 100, 0, 1e300}, 4},
        {"physics_apply_local_force", {0, -kBuiltinInf, 1, 1}, 2},
        {"physics_apply_local_impulse", {0, 0, kBuiltinNaN, kBuiltinNaN}, 3},
        {"physics_apply_angular_impulse", {kBuiltinNaN}, 1},
        {"physics_apply_torque", {kBuiltinInf}, 1},
        {"physics_mass_properties", {5, 0, 0, kBuiltinNaN}, 4},
        {"physics_mass_properties", {kBuiltinNaN, 0, 0, 1}, 1},
        {"physics_set_friction", {0, kBuiltinNaN}, 2},
        {"physics_set_density", {0, 1e300}, 2},
        {"physics_set_restitution", {0, -kBuiltinInf}, 2},
        {"physics_test_overlap", {kBuiltinNaN, 0, 0, -1}, 1},
        {"physics_test_overlap", {0, 0, kBuiltinInf, -1}, 3},
    };
    const float mass = Body().GetMass();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double result = -5;
        EXPECT_EQ(Reported(m_ball, c.name, c.args, &result),
                  std::string(c.name) + ": argument " + std::to_string(c.bad) + " is not a finite number");
        EXPECT_EQ(result, 0);
        World()->Step(60, false);
        EXPECT_FLOAT_EQ(Body().GetLinearVelX(), 0);
        EXPECT_FLOAT_EQ(Body().GetLinearVelY(), 0);
        EXPECT_FLOAT_EQ(Physics_ObjectOf(m_ball)->GetAngularVelocity(), 0);
        EXPECT_FLOAT_EQ(Body().GetMass(), mass);
        EXPECT_FLOAT_EQ(Body().GetFriction(0), 0.2f);
        EXPECT_FLOAT_EQ(Body().GetRestitution(0), 0);
        EXPECT_FLOAT_EQ(m_ball->i_x, 100);
        EXPECT_FLOAT_EQ(m_ball->i_y, 100);
    }
}

TEST_F(PhysicsForceBuiltinTest, MassAndMaterialsAreReadAndWrittenByFixtureNumber)
{
    Call(m_ball, "physics_mass_properties", {3, 0, 0, 10});
    EXPECT_FLOAT_EQ(Body().GetMass(), 3);
    // An inertia too small for the mass and centre is refused by the body.
    EXPECT_NE(Reported(m_ball, "physics_mass_properties", {3, 50, 0, 1}), "");
    EXPECT_FLOAT_EQ(Body().GetMass(), 3);

    const float mass = Body().GetMass();
    Call(m_ball, "physics_set_density", {0, 4});
    EXPECT_FLOAT_EQ(Call(m_ball, "physics_get_density", {0}), 4);
    EXPECT_GT(Body().GetMass(), mass);  // worked out again from the fixtures
    Call(m_ball, "physics_set_friction", {0, 0.6});
    EXPECT_FLOAT_EQ(Call(m_ball, "physics_get_friction", {0}), 0.6f);
    Call(m_ball, "physics_set_restitution", {0.4, 0.9});  // the number is rounded
    EXPECT_FLOAT_EQ(Call(m_ball, "physics_get_restitution", {0}), 0.9f);
    // A negative friction is refused; an unknown number is left alone and reads 0.
    EXPECT_NE(Reported(m_ball, "physics_set_friction", {0, -1}), "");
    EXPECT_FLOAT_EQ(Call(m_ball, "physics_get_friction", {0}), 0.6f);
    EXPECT_EQ(Reported(m_ball, "physics_set_friction", {3, 0.5}), "");
    for (const double number : {3.0, -1.0, 1e12, -1e12})
        EXPECT_EQ(Call(m_ball, "physics_get_friction", {number}), 0) << number;
}

TEST_F(PhysicsBodyBuiltinTest, TheOverlapTestPlacesTheCallerAndLooksAtTheTarget)
{
    EnterRoom(true);
    CGameInstance* self = Ball(m_plain, 100, 100);
    CGameInstance* near = Ball(m_other, 130, 100);
    Ball(m_other, 400, 100);
    CGameInstance* bare = Place(m_other, 110, 100);
    const int32_t lonely = MakeObject("lonely", -1);
    const struct {
        double x;
        double target;
        double result;
    } cases[] = {
        {100, -1, 1},  // self against itself, wherever it is placed
        {1000, -1, 1},
        {1000, static_cast<double>(self->i_id), 1},
        {1000, -3, 1},  // self is among them
        {100, static_cast<double>(m_other), 0},
        {120, static_cast<double>(m_other), 1},
        {395, static_cast<double>(m_other), 1},
        {120, static_cast<double>(near->i_id), 1},
        {300, static_cast<double>(near->i_id), 0},
        {120, static_cast<double>(bare->i_id), 0},  // no body: nothing to meet
        {120, static_cast<double>(lonely), 0},
        {120, -2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " against " << c.target);
        double result = -5;
        EXPECT_EQ(Reported(self, "physics_test_overlap", {c.x, 100, 30, c.target}, &result), "");
        EXPECT_EQ(result, c.result);
    }
    near->SetMarked(1);
    EXPECT_EQ(Call(self, "physics_test_overlap", {120, 100, 0, static_cast<double>(m_other)}), 0);
    EXPECT_FLOAT_EQ(self->i_x, 100);  // the test moves nothing
    // A body whose fixtures are all removed meets nothing, itself included.
    Call(self, "physics_remove_fixture", {-1, 0});
    EXPECT_EQ(Call(self, "physics_test_overlap", {100, 100, 0, -1}), 0);
}

TEST_F(PhysicsBodyBuiltinTest, RemovingAFixtureAnswersFromTheLastInstanceWithABody)
{
    EnterRoom(true);
    CGameInstance* self = Place(m_plain, 10, 10);
    CGameInstance* first = Ball(m_other, 100, 10);
    Place(m_other, 200, 10);  // no body: skipped
    EXPECT_EQ(Call(self, "physics_remove_fixture", {-3, 0}), 1);  // first's fixture 0
    const struct {
        double target;
        double number;
        double result;
    } cases[] = {
        {-1, 0, -1},  // self has no body
        {static_cast<double>(first->i_id), 0, 0},  // removed already
        {static_cast<double>(m_other), 0, 0},
        {static_cast<double>(m_plain), 0, -1},
        {-3, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        double result = -5;
        EXPECT_EQ(Reported(self, "physics_remove_fixture", {c.target, c.number}, &result), "");
        EXPECT_EQ(result, c.result);
    }
    ASSERT_NE(Physics_ObjectOf(first), nullptr);
    EXPECT_EQ(Physics_ObjectOf(first)->Fixture(0), nullptr);
    EXPECT_EQ(Call(first, "physics_fixture_bind", {CircleTemplate(4, 1), -1}), 1);
    EXPECT_EQ(Call(self, "physics_remove_fixture", {static_cast<double>(first->i_id), 1}), 1);
}

TEST_F(PhysicsBodyBuiltinTest, RemovingEveryBodysFixturesWhereNoneHasABodyAnswersMinusOne)
{
    EnterRoom(true);
    Place(m_plain, 10, 10);
    Place(m_other, 10, 10);
    EXPECT_EQ(Reported(nullptr, "physics_remove_fixture", {-3, 0}), "");
    EXPECT_EQ(Call(nullptr, "physics_remove_fixture", {-3, 0}), -1);
}

TEST_F(PhysicsBodyBuiltinTest, ValuesThatAreNotFiniteInAnyArgumentLeaveTheWorldSound)
{
    constexpr double kFix = -100;  // replaced by a circle template's id
    const struct {
        const char* name;
        std::vector<double> args;
    } calls[] = {
        {"physics_world_create", {0.1}},
        {"physics_world_gravity", {0, 10}},
        {"physics_world_update_speed", {60}},
        {"physics_world_update_iterations", {10}},
        {"physics_pause_enable", {0}},
        {"physics_fixture_set_kinematic", {kFix}},
        {"physics_fixture_set_awake", {kFix, 1}},
        {"physics_fixture_set_density", {kFix, 1}},
        {"physics_fixture_set_restitution", {kFix, 0.5}},
        {"physics_fixture_set_friction", {kFix, 0.5}},
        {"physics_fixture_set_collision_group", {kFix, 1}},
        {"physics_fixture_set_sensor", {kFix, 0}},
        {"physics_fixture_set_linear_damping", {kFix, 0.1}},
        {"physics_fixture_set_angular_damping", {kFix, 0.1}},
        {"physics_fixture_set_circle_shape", {kFix, 6}},
        {"physics_fixture_set_box_shape", {kFix, 6, 4}},
        {"physics_fixture_set_edge_shape", {kFix, 0, 0, 10, 5}},
        {"physics_fixture_set_chain_shape", {kFix, 0}},
        {"physics_fixture_add_point", {kFix, 10, 10}},
        {"physics_fixture_bind", {kFix, -1}},
        {"physics_fixture_bind_ext", {kFix, -1, 2, 2}},
        {"physics_apply_force", {100, 100, 1, 1}},
        {"physics_apply_impulse", {100, 100, 1, 1}},
        {"physics_apply_angular_impulse", {1}},
        {"physics_apply_local_force", {0, 0, 1, 1}},
        {"physics_apply_local_impulse", {0, 0, 1, 1}},
        {"physics_apply_torque", {1}},
        {"physics_mass_properties", {2, 0, 0, 5}},
        {"physics_test_overlap", {100, 100, 0, -3}},
        {"physics_get_density", {0}},
        {"physics_set_friction", {0, 0.5}},
        {"physics_set_density", {0, 2}},
        {"physics_set_restitution", {0, 0.5}},
        {"physics_remove_fixture", {-1, 1}},
        {"physics_fixture_delete", {kFix}},
    };
    EnterRoom(true);
    CGameInstance* self = Ball(m_plain, 100, 100);
    Ball(m_other, 100, 140);
    for (const auto& call : calls) {
        for (size_t at = 0; at < call.args.size(); ++at) {
            for (const double bad : {kBuiltinNaN, kBuiltinInf, -kBuiltinInf, 1e300, -1e300}) {
                SCOPED_TRACE(testing::Message() << call.name << " argument " << at + 1 << " = " << bad);
                const double fixture = CircleTemplate(4, 1);
                std::vector<double> args = call.args;
                for (double& arg : args) {
                    if (arg == kFix)
                        arg = fixture;
                }
                args[at] = bad;
                Reported(self, call.name, args);
                World()->Step(60, false);
                ASSERT_NE(World(), nullptr);
                EXPECT_TRUE(Physics_IsValidScale(World()->Scale()));
                EXPECT_TRUE(std::isfinite(World()->GravityX()) && std::isfinite(World()->GravityY()));
                for (CGameInstance* i = Run_CurrentRoom()->instances.active.first; i != nullptr; i = i->next)
                    EXPECT_TRUE(std::isfinite(i->i_x) && std::isfinite(i->i_y) && std::isfinite(i->i_imageangle));
            }
        }
    }
    // The world still moves its bodies.
    Call(nullptr, "physics_world_update_speed", {60});
    Call(nullptr, "physics_pause_enable", {0});
    Call(nullptr, "physics_world_gravity", {0, 10});
    const float y = self->i_y;
    for (int32_t i = 0; i < 10; ++i)
        World()->Step(60, false);
    EXPECT_NE(self->i_y, y);
}

}  // namespace

namespace {

// Fixtures removed from a Collision event, while the contacts of the step are being dispatched.
TEST_F(PhysicsBodyBuiltinTest, FixturesRemovedInsideACollisionEventLeaveTheContactsSound)
{
    const int32_t ground = MakeObject("ground", -1);
    // g is the ground object: both grounds lose their fixture, then the ball its own; the second
    // ground's contact, recorded in the same step, is then no longer dispatched.
    const int32_t ball = MakeObject("ball", -1,
                                    {{EVENT_COLLISION, ground,
                                      "world_log(physics_remove_fixture(g, 0)); world_log(physics_remove_fixture(-1, 0));"
                                      "world_log(physics_test_overlap(x, y, 0, g));"}});
    Prepare();
    EnterRoom(true);
    const int32_t box = Template();
    Call(nullptr, "physics_fixture_set_box_shape", {static_cast<double>(box), 100, 8});
    Place(ground, 100, 148);
    Place(ground, 100, 148);
    CGameInstance* faller = Place(ball, 100, 120);
    ASSERT_EQ(Call(nullptr, "physics_fixture_bind", {static_cast<double>(box), static_cast<double>(ground)}), 0);
    ASSERT_EQ(Call(faller, "physics_fixture_bind", {CircleTemplate(8, 1), -1}), 0);
    ASSERT_TRUE(Run(("g = " + std::to_string(ground) + ";").c_str(), faller));
    for (int32_t i = 0; i < 60 && WorldLog().empty(); ++i)
        World()->Step(60, false);
    const std::string tag = "@" + std::to_string(ball) + ":" + std::to_string(EVENT_COLLISION) + ":" +
                            std::to_string(ground) + ";";
    // The last ground answers for the removal; the body's fixture goes; with no fixture left the
    // ball meets nothing.
    EXPECT_EQ(WorldLog(), "1" + tag + "1" + tag + "0" + tag);
    // The world steps on; the bodies stay, without fixtures, and meet nothing more.
    WorldLog().clear();
    for (int32_t i = 0; i < 120; ++i)
        World()->Step(60, false);
    EXPECT_EQ(WorldLog(), "");
    EXPECT_EQ(World()->Objects().size(), 3u);
    EXPECT_EQ(Physics_ObjectOf(faller)->Fixture(0), nullptr);
}

}  // namespace
