// The joint builtins in a current room with a physics world at 10 pixels a metre: each creator
// linking the right bodies and refusing what it must, values read and written by code, motors,
// gear joints and their joints, deletion, and joints of destroyed instances.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Code/Code_Function.h"
#include "Function/FunctionTestSupport.h"
#include "Function/Function_DataInterface.h"
#include "Function/Function_Physics.h"
#include "Physics/Box2D/Physics_JointBox2D.h"
#include "Physics/PhysicsTestSupport.h"
#include "Physics/Physics_Driver.h"
#include "Physics/Physics_Joint.h"
#include "Room/Room_Main.h"
#include "Run/Run_Commands.h"
#include "Run/Run_State.h"
#include "Services/SocketTestSupport.h"

namespace {

constexpr double kJointNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kJointInf = std::numeric_limits<double>::infinity();

// What a call gave: its result and the report it left ("" for none).
struct JointCall {
    double result;
    std::string error;
};

class PhysicsJointBuiltinsTest : public PhysicsWorldTest {
protected:
    void SetUp() override
    {
        int32_t id = -1;
        if (!Code_Function_Find("physics_joint_delete", &id))
            InitPhysicsFunctions();
        PhysicsWorldTest::SetUp();
        m_start = PhysicsJoint_Count();
        m_thing = MakeObject("thing", -1);
        m_empty = MakeObject("empty", -1);
        std::vector<std::unique_ptr<CGameRoom>> states;
        states.push_back(std::make_unique<CGameRoom>());
        Run_ReplaceRoomStates(std::move(states), 0);
        m_room = Run_CurrentRoom();
        // The room takes the world; the fixtures' world stays as a pointer for the helpers.
        m_room->SetPhysicsWorld(reinterpret_cast<PhysicsWorldHandle*>(m_world.release()));
        m_anchor = Body(100, 100, Box(4, 4, 0));
        m_bob = Body(150, 100, Circle(5, 1));
        m_plain = m_room->AddInstance(200, 100, m_thing);
    }
    void TearDown() override
    {
        Run_FreeRoomStates();
        m_room = nullptr;
        PhysicsWorldTest::TearDown();
        // The room's world took its joints with it.
        EXPECT_EQ(PhysicsJoint_Count(), m_start);
    }

    static CPhysicsWorld* World() { return Physics_WorldOf(Run_CurrentPhysicsWorld()); }
    static void Steps(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            World()->Step(60, false);
    }

    // An instance of "thing" at (x, y) in pixels with the template bound to it.
    CGameInstance* Body(float x, float y, const CPhysicsFixture& fixture)
    {
        CGameInstance* instance = m_room->AddInstance(x, y, m_thing);
        EXPECT_GE(World()->BindFixture(fixture, instance, 0, 0), 0);
        return instance;
    }

    // Calls the builtin through its row with exactly these arguments, `self` and `other` as given.
    JointCall Call(const char* name, const std::vector<double>& values, CGameInstance* self = nullptr,
                   CGameInstance* other = nullptr)
    {
        int32_t id = -1;
        EXPECT_TRUE(Code_Function_Find(name, &id)) << name;
        std::vector<ScriptValue> args;
        for (const double value : values)
            args.push_back(ScriptValue::Real(value));
        ScriptValue result = ScriptValue::Real(0);
        const std::string error = Reported([&] {
            if (BuiltinEntry* entry = Code_Function_Get(id)) {
                g_CurrentBuiltin = entry;
                entry->handler(&result, self, other, static_cast<int32_t>(args.size()), args.data());
            }
        });
        return {result.kind == VALUE_REAL ? result.real : std::nan(""), error};
    }
    // A call that must leave no report; its result.
    double Quiet(const char* name, const std::vector<double>& values)
    {
        const JointCall call = Call(name, values);
        EXPECT_EQ(call.error, "") << name;
        return call.result;
    }

    double A() const { return m_anchor->i_id; }
    double B() const { return m_bob->i_id; }

    static b2Joint* Library(double id)
    {
        return static_cast<CLibraryJoint*>(PhysicsJoint_Find(static_cast<int32_t>(id)))->Library();
    }

    // The room's world is a real one, and so is its teardown.
    CInstalled<PhysicsDriver> m_driver{g_PhysicsDriver, Physics_Driver()};
    int32_t m_start = 0;
    int32_t m_thing = -1;
    int32_t m_empty = -1;
    CGameRoom* m_room = nullptr;
    CGameInstance* m_anchor = nullptr;
    CGameInstance* m_bob = nullptr;
    CGameInstance* m_plain = nullptr;
};

// A creator with arguments that make a joint between the anchor box (100, 100) and the bob
// (150, 100), the first two replaced by the instances, and which of its arguments are flags.
struct CreatorCase {
    const char* name;
    std::vector<double> args;
    std::vector<int32_t> flags;
    EPhysicsJointKind kind;
    const char* noBody;
};

const std::vector<CreatorCase>& Creators()
{
    static const std::vector<CreatorCase> cases = {
        {"physics_joint_distance_create",
         {0, 0, 100, 100, 150, 100, 0},
         {6},
         EPhysicsJointKind::Distance,
         "physics_joint_distance_create: "},
        {"physics_joint_rope_create",
         {0, 0, 100, 100, 150, 100, 60, 0},
         {7},
         EPhysicsJointKind::Rope,
         "physics_rope_distance_create: "},
        {"physics_joint_revolute_create",
         {0, 0, 100, 100, -45, 45, 1, 0, 0, 0, 0},
         {6, 9, 10},
         EPhysicsJointKind::Revolute,
         "physics_joint_revolute_create: "},
        {"physics_joint_prismatic_create",
         {0, 0, 100, 100, 1, 0, -10, 10, 1, 0, 0, 0, 0},
         {8, 11, 12},
         EPhysicsJointKind::Prismatic,
         "physics_joint_prismatic_create: "},
        {"physics_joint_pulley_create",
         {0, 0, 100, 50, 150, 50, 0, 0, 0, 0, 1, 0},
         {11},
         EPhysicsJointKind::Pulley,
         "physics_joint_pulley_create: "},
        {"physics_joint_wheel_create",
         {0, 0, 150, 100, 0, 1, 0, 0, 0, 4, 0.7, 0},
         {6, 11},
         EPhysicsJointKind::Wheel,
         "physics_joint_wheel_create: "},
        {"physics_joint_weld_create",
         {0, 0, 125, 100, 0, 0, 0, 0},
         {7},
         EPhysicsJointKind::Weld,
         "physics_joint_weld_create: "},
        {"physics_joint_friction_create",
         {0, 0, 125, 100, 1, 1, 0},
         {6},
         EPhysicsJointKind::Friction,
         "physics_joint_friction_create: "},
    };
    return cases;
}

std::vector<double> With(std::vector<double> args, double first, double second)
{
    args[0] = first;
    args[1] = second;
    return args;
}

TEST_F(PhysicsJointBuiltinsTest, TheThirteenBuiltinsStandInTheirOrderWithTheirCounts)
{
    const RegisteredBuiltin rows[] = {
        {"physics_joint_distance_create", 7},  {"physics_joint_rope_create", 8},
        {"physics_joint_revolute_create", 11}, {"physics_joint_prismatic_create", 13},
        {"physics_joint_pulley_create", 12},   {"physics_joint_wheel_create", 12},
        {"physics_joint_gear_create", 5},      {"physics_joint_weld_create", 8},
        {"physics_joint_friction_create", 7},  {"physics_joint_enable_motor", 2},
        {"physics_joint_get_value", 2},        {"physics_joint_set_value", 3},
        {"physics_joint_delete", 1},
    };
    ExpectRegisteredInOrder(rows);
}

TEST_F(PhysicsJointBuiltinsTest, EachCreatorLinksTheTwoBodiesWithItsKind)
{
    for (const CreatorCase& c : Creators()) {
        SCOPED_TRACE(c.name);
        const double id = Quiet(c.name, With(c.args, A(), B()));
        ASSERT_GE(id, 1);
        EXPECT_EQ(PhysicsJoint_Find(static_cast<int32_t>(id))->Kind(), c.kind);
        EXPECT_EQ(Library(id)->GetBodyA(), Physics_ObjectOf(m_anchor)->Body());
        EXPECT_EQ(Library(id)->GetBodyB(), Physics_ObjectOf(m_bob)->Body());
    }
    Steps(3);
}

TEST_F(PhysicsJointBuiltinsTest, InstanceArgumentsNameTheCallerTheOtherAnIdOrAnObjectsFirstInstance)
{
    CGameInstance* later = Body(300, 100, Circle(5, 1));
    const struct {
        double first;
        double second;
        CGameInstance* self;
        CGameInstance* other;
        CGameInstance* bodyA;
        CGameInstance* bodyB;
    } cases[] = {
        {-1, -2, m_bob, m_anchor, m_bob, m_anchor},
        {-2, -1, m_bob, m_anchor, m_anchor, m_bob},
        {static_cast<double>(later->i_id), -1, m_bob, nullptr, later, m_bob},
        // The object index means its first instance: the anchor, made first.
        {static_cast<double>(m_thing), static_cast<double>(later->i_id), nullptr, nullptr, m_anchor, later},
        {later->i_id + 0.4, m_thing - 0.4, nullptr, nullptr, later, m_anchor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ", " << c.second);
        const JointCall call =
            Call("physics_joint_distance_create", {c.first, c.second, 100, 100, 150, 100, 0}, c.self, c.other);
        EXPECT_EQ(call.error, "");
        ASSERT_GE(call.result, 1);
        EXPECT_EQ(Library(call.result)->GetBodyA(), Physics_ObjectOf(c.bodyA)->Body());
        EXPECT_EQ(Library(call.result)->GetBodyB(), Physics_ObjectOf(c.bodyB)->Body());
    }
}

// Every creator refuses with -1 and makes nothing: an instance argument naming no instance (the
// first reported before the second), an instance without a body, one body twice.
TEST_F(PhysicsJointBuiltinsTest, EachCreatorRefusesMissingInstancesAndBodies)
{
    const double plain = m_plain->i_id;
    const struct {
        double first;
        double second;
        std::string error;  // empty: the creator's own no-body text
    } cases[] = {
        {static_cast<double>(m_empty), B(), "Unable to find instance: " + std::to_string(m_empty)},
        {A(), 123456, "Unable to find instance: 123456"},
        {777777, 888888, "Unable to find instance: 777777"},
        {-2, A(), "Unable to find instance: -2"},
        {A(), -1, "Unable to find instance: -1"},
        {-3, A(), "Unable to find instance: -3"},
        {1e12, A(), "Unable to find instance: 2147483647"},
        {plain, B(), ""},
        {A(), plain, ""},
        {A(), A(), "physics: a joint needs two different bodies\n"},
    };
    for (const CreatorCase& creator : Creators()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << creator.name << " (" << c.first << ", " << c.second << ")");
            const JointCall call = Call(creator.name, With(creator.args, c.first, c.second));
            EXPECT_EQ(call.result, -1);
            const std::string expected =
                !c.error.empty()
                    ? c.error
                    : std::string(creator.noBody) + "An instance does not have an associated physics representation";
            EXPECT_NE(call.error.find(expected), std::string::npos) << call.error;
            EXPECT_EQ(PhysicsJoint_Count(), m_start);
        }
    }
}

TEST_F(PhysicsJointBuiltinsTest, WithoutAWorldEveryCreatorReportsIt)
{
    // The world goes: the bodies stay without one, and the plain instance has none.
    m_room->SetPhysicsWorld(nullptr);
    for (const CreatorCase& creator : Creators()) {
        for (const CGameInstance* second : {m_bob, m_plain}) {
            SCOPED_TRACE(creator.name);
            const JointCall call = Call(creator.name, With(creator.args, A(), second->i_id));
            EXPECT_EQ(call.result, -1);
            EXPECT_NE(call.error.find(kPhysicsNoWorld), std::string::npos) << call.error;
        }
    }
    const JointCall gear = Call("physics_joint_gear_create", {A(), static_cast<double>(m_plain->i_id), 1, 2, 1});
    EXPECT_EQ(gear.result, -1);
    EXPECT_NE(gear.error.find(kPhysicsNoWorld), std::string::npos) << gear.error;
    EXPECT_EQ(PhysicsJoint_Count(), m_start);
}

// A number that is not finite is refused with its argument's position and nothing is made; a flag
// is only a flag, whatever it holds.
TEST_F(PhysicsJointBuiltinsTest, EachCreatorRefusesNumbersThatAreNotFinite)
{
    for (const CreatorCase& creator : Creators()) {
        for (size_t i = 2; i < creator.args.size(); ++i) {
            const bool flag =
                std::find(creator.flags.begin(), creator.flags.end(), static_cast<int32_t>(i)) != creator.flags.end();
            for (const double bad : {kJointNaN, -kJointInf}) {
                SCOPED_TRACE(testing::Message() << creator.name << " argument " << i + 1 << " = " << bad);
                std::vector<double> args = With(creator.args, A(), B());
                args[i] = bad;
                const int32_t before = PhysicsJoint_Count();
                const JointCall call = Call(creator.name, args);
                if (flag) {
                    EXPECT_GE(call.result, 1);
                    EXPECT_EQ(call.error, "");
                    continue;
                }
                EXPECT_EQ(call.result, -1);
                EXPECT_NE(call.error.find(std::string(creator.name) + ": argument " + std::to_string(i + 1) +
                                          " is not a finite number"),
                          std::string::npos)
                    << call.error;
                EXPECT_EQ(PhysicsJoint_Count(), before);
            }
        }
    }
    // Beyond single precision: the joint layer refuses it.
    const JointCall huge = Call("physics_joint_distance_create", {A(), B(), 1e300, 100, 150, 100, 0});
    EXPECT_EQ(huge.result, -1);
    EXPECT_NE(huge.error, "");
    Steps(3);
}

TEST_F(PhysicsJointBuiltinsTest, ValuesReadAndWriteByCodeThroughTheBuiltins)
{
    const double revolute = Quiet("physics_joint_revolute_create", {A(), B(), 100, 100, -45, 45, 1, 0, 0, 0, 0});
    const double distance = Quiet("physics_joint_distance_create", {A(), B(), 100, 100, 150, 100, 0});
    const double rope = Quiet("physics_joint_rope_create", {A(), B(), 100, 100, 150, 100, 60, 0});
    const double friction = Quiet("physics_joint_friction_create", {A(), B(), 125, 100, 2, 3, 0});
    // The limits reached the library in radians, with no sign change.
    const auto* library = static_cast<const b2RevoluteJoint*>(Library(revolute));
    EXPECT_NEAR(library->GetLowerLimit(), -0.785398f, 1e-5);
    EXPECT_NEAR(library->GetUpperLimit(), 0.785398f, 1e-5);
    EXPECT_TRUE(library->IsLimitEnabled());
    const struct {
        double joint;
        int32_t code;
        double write;  // NaN: read only
        double read;
    } steps[] = {
        {revolute, 19, kJointNaN, -45},
        {revolute, 20, kJointNaN, 45},
        {revolute, 21, kJointNaN, 1},
        {revolute, 19, -30, -30},
        {revolute, 20, 60, 60},
        {revolute, 21, 0.4, 0},
        {revolute, 10, 50, 0},  // written, never read on a revolute joint
        {revolute, 99, 5, 0},
        {distance, 15, kJointNaN, 5},  // metres
        {distance, 15, 3, 3},
        {distance, 0, kJointNaN, 10},
        {rope, 22, kJointNaN, 6},
        {rope, 15, 2, 0},  // a rope joint has no length of its own
        {rope, 22, 4, 4},
        {friction, 24, kJointNaN, 2},
        {friction, 23, kJointNaN, 3},
        {friction, 23, 7, 7},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "joint " << s.joint << " code " << s.code);
        if (!std::isnan(s.write)) {
            EXPECT_EQ(Quiet("physics_joint_set_value", {s.joint, static_cast<double>(s.code), s.write}), 0);
        }
        EXPECT_NEAR(Quiet("physics_joint_get_value", {s.joint, static_cast<double>(s.code)}), s.read, 1e-4);
    }
    // Not a finite value: refused, the value kept.
    const JointCall nan = Call("physics_joint_set_value", {distance, 15, kJointNaN});
    EXPECT_NE(nan.error.find("physics_joint_set_value: argument 3 is not a finite number"), std::string::npos)
        << nan.error;
    EXPECT_NEAR(Quiet("physics_joint_get_value", {distance, 15}), 3, 1e-4);
    Steps(3);
}

TEST_F(PhysicsJointBuiltinsTest, TheMotorSwitchesOnAndOff)
{
    const double revolute = Quiet("physics_joint_revolute_create", {A(), B(), 100, 100, 0, 0, 0, 10, 2, 0, 0});
    const auto* library = static_cast<const b2RevoluteJoint*>(Library(revolute));
    EXPECT_FALSE(library->IsMotorEnabled());
    const struct {
        double flag;
        bool on;
    } cases[] = {{1, true}, {0.5, false}, {0.6, true}, {0, false}, {kJointNaN, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        EXPECT_EQ(Quiet("physics_joint_enable_motor", {revolute, c.flag}), 0);
        EXPECT_EQ(library->IsMotorEnabled(), c.on);
    }
}

// An id that names no joint: the value builtins report it (the getter answers 0), deletion is silent.
TEST_F(PhysicsJointBuiltinsTest, AnUnknownJointIsReportedExceptByDeletion)
{
    const double gone = Quiet("physics_joint_distance_create", {A(), B(), 100, 100, 150, 100, 0});
    EXPECT_EQ(Quiet("physics_joint_delete", {gone}), 0);
    EXPECT_EQ(PhysicsJoint_Find(static_cast<int32_t>(gone)), nullptr);
    const struct {
        const char* name;
        std::vector<double> args;
    } cases[] = {
        {"physics_joint_enable_motor", {gone, 1}},   {"physics_joint_get_value", {gone, 15}},
        {"physics_joint_set_value", {gone, 15, 2}},  {"physics_joint_get_value", {-1, 0}},
        {"physics_joint_get_value", {kJointNaN, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JointCall call = Call(c.name, c.args);
        EXPECT_EQ(call.result, 0);
        EXPECT_NE(call.error.find("A joint does not exist"), std::string::npos) << call.error;
    }
    for (const double id : {gone, 0.0, -5.0, 1e12, kJointNaN})
        EXPECT_EQ(Quiet("physics_joint_delete", {id}), 0);
    // Without a world, deletion reports that.
    const double kept = Quiet("physics_joint_distance_create", {A(), B(), 100, 100, 150, 100, 0});
    m_room->SetPhysicsWorld(nullptr);
    EXPECT_EQ(PhysicsJoint_Find(static_cast<int32_t>(kept)), nullptr);
    const JointCall call = Call("physics_joint_delete", {kept});
    EXPECT_NE(call.error.find(kPhysicsNoWorld), std::string::npos) << call.error;
}

TEST_F(PhysicsJointBuiltinsTest, GearJointsNeedTwoRevoluteOrPrismaticJointsAndGoBeforeThem)
{
    const double revolute = Quiet("physics_joint_revolute_create", {A(), B(), 100, 100, 0, 0, 0, 0, 0, 0, 0});
    const double prismatic =
        Quiet("physics_joint_prismatic_create", {A(), B(), 100, 100, 1, 0, -10, 10, 1, 0, 0, 0, 0});
    const double distance = Quiet("physics_joint_distance_create", {A(), B(), 100, 100, 150, 100, 0});
    // Over a distance joint: -1, nothing made and only a console line: the game goes on.
    const int32_t count = PhysicsJoint_Count();
    const JointCall overDistance = Call("physics_joint_gear_create", {A(), B(), revolute, distance, 1});
    EXPECT_EQ(overDistance.result, -1);
    EXPECT_EQ(overDistance.error, "physics: a gear joint needs two revolute or prismatic joints of the room's world\n");
    EXPECT_EQ(PhysicsJoint_Count(), count);
    const struct {
        std::vector<double> args;
        const char* error;
    } refused[] = {
        {{A(), B(), revolute, 999999, 1}, "A joint does not exist"},
        {{A(), B(), 999999, prismatic, 1}, "A joint does not exist"},
        {{A(), B(), revolute, prismatic, kJointNaN}, "physics_joint_gear_create: argument 5 is not a finite number"},
        {{A(), 123456, revolute, prismatic, 1}, "Unable to find instance: 123456"},
        {{A(), static_cast<double>(m_plain->i_id), revolute, prismatic, 1},
         "physics_joint_gear_create: An instance does not have an associated physics representation"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.error);
        const JointCall call = Call("physics_joint_gear_create", c.args);
        EXPECT_EQ(call.result, -1);
        EXPECT_NE(call.error.find(c.error), std::string::npos) << call.error;
        EXPECT_EQ(PhysicsJoint_Count(), count);
    }
    const double gear = Quiet("physics_joint_gear_create", {A(), B(), revolute, prismatic, 2});
    ASSERT_GE(gear, 1);
    Steps(3);
    // The revolute joint goes, and the gear joint over it before it.
    EXPECT_EQ(Quiet("physics_joint_delete", {revolute}), 0);
    const JointCall read = Call("physics_joint_get_value", {gear, 0});
    EXPECT_EQ(read.result, 0);
    EXPECT_NE(read.error.find("A joint does not exist"), std::string::npos) << read.error;
    EXPECT_NE(PhysicsJoint_Find(static_cast<int32_t>(prismatic)), nullptr);
    Steps(3);
}

// A destroyed instance takes its joints with it, and a creator no longer finds it: marked for
// destruction, or gone from the room.
TEST_F(PhysicsJointBuiltinsTest, JointsOfDestroyedInstancesGoWithThem)
{
    CGameInstance* spare = Body(300, 100, Circle(5, 1));
    const double spareId = spare->i_id;
    const double joint = Quiet("physics_joint_distance_create", {A(), spareId, 100, 100, 300, 100, 0});
    const double kept = Quiet("physics_joint_distance_create", {A(), B(), 100, 100, 150, 100, 0});
    Run_DestroyInstance(spare);
    const JointCall marked = Call("physics_joint_rope_create", {A(), spareId, 100, 100, 300, 100, 60, 0});
    EXPECT_EQ(marked.result, -1);
    EXPECT_NE(marked.error.find("Unable to find instance: " + std::to_string(spare->i_id)), std::string::npos)
        << marked.error;
    m_room->PurgeDeleted();
    const JointCall read = Call("physics_joint_get_value", {joint, 15});
    EXPECT_NE(read.error.find("A joint does not exist"), std::string::npos) << read.error;
    const JointCall purged = Call("physics_joint_distance_create", {spareId, A(), 100, 100, 300, 100, 0});
    EXPECT_EQ(purged.result, -1);
    EXPECT_NE(purged.error.find("Unable to find instance: " + std::to_string(static_cast<int64_t>(spareId))),
              std::string::npos)
        << purged.error;
    EXPECT_NE(PhysicsJoint_Find(static_cast<int32_t>(kept)), nullptr);
    Steps(3);
}

}  // namespace
