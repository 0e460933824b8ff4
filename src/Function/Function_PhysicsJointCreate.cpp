// The joint creators: two instance arguments resolved to their bodies, then the joint made in the
// current room's world from the numbers that follow. Every creator answers the new joint's id, or
// -1 after a message.
#include <cstdio>
#include <initializer_list>

#include "Function/Function_Game.h"
#include "Function/Function_Physics.h"
#include "Function/Function_PhysicsJoint.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Object_Main.h"
#include "Physics/Physics_Joint.h"
#include "Physics/Physics_Object.h"
#include "Physics/Physics_World.h"

namespace {

constexpr int32_t kJointMostArgs = 13;

// The two bodies a creator links, and the world it makes the joint in (null when the room has none).
struct JointPair {
    CPhysicsWorld* world = nullptr;
    CPhysicsObject* a = nullptr;
    CPhysicsObject* b = nullptr;
};

// What a creator takes: its argument count, its text for an instance without a body, and which
// arguments are flags (bit i for argument i); the others from the third on are numbers.
struct JointForm {
    int32_t count;
    const char* noBody;
    uint32_t flags;
};

constexpr uint32_t JointFlagArgs(std::initializer_list<int32_t> indices)
{
    uint32_t bits = 0;
    for (const int32_t i : indices)
        bits |= 1u << i;
    return bits;
}

bool JointFlag(double x)
{
    return x > 0.5;
}

float JointFloat(double x)
{
    return Game_Float(x);
}

// Degrees to the radians the revolute creator takes (no sign change).
float JointRadians(double degrees)
{
    return static_cast<float>(degrees * PHYSICS_PI / 180.0);
}

// An instance argument: -1 the caller, -2 the other instance, an id that instance, anything else
// an object index meaning the first instance of that object's list. An instance marked for
// destruction counts as gone.
CGameInstance* JointInstance(int32_t which, CGameInstance* self, CGameInstance* other)
{
    CGameInstance* found = nullptr;
    if (which == -1) {
        found = self;
    } else if (which == -2) {
        found = other;
    } else if (which >= INSTANCE_ID_FIRST) {
        found = Instance_FindById(which);
    } else if (const CObjectType* object = Object_FindByIndex(which)) {
        for (CGameInstance* instance : object->OwnInstanceArray()) {
            if (!instance->i_marked)
                return instance;
        }
    }
    return found != nullptr && !found->i_marked ? found : nullptr;
}

// Resolves the first two arguments to instances with bodies. Reports the first argument that
// names no instance, or an instance without a body (`noBody` when the room has a world, the
// no-world text otherwise), and answers false then.
bool JointPairOf(const double* a, CGameInstance* self, CGameInstance* other, const char* noBody, JointPair* pair)
{
    CGameInstance* instances[2] = {};
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t which = Game_Round(a[k]);
        instances[k] = JointInstance(which, self, other);
        if (instances[k] == nullptr) {
            char message[64];
            std::snprintf(message, sizeof message, "Unable to find instance: %d", which);
            PhysicsFunction_Report(message);
            return false;
        }
    }
    pair->world = PhysicsFunction_World();
    pair->a = Physics_ObjectOf(instances[0]);
    pair->b = Physics_ObjectOf(instances[1]);
    if (pair->a == nullptr || pair->b == nullptr) {
        PhysicsFunction_Report(pair->world != nullptr ? noBody : kPhysicsNoWorld);
        return false;
    }
    return true;
}

// The shared course of the creators: the arguments read, the pair resolved, the world present,
// every number finite, then `make` (pair, arguments) answers the id.
template <typename Make>
void JointCreate(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args,
                 const JointForm& form, Make make)
{
    double a[kJointMostArgs];
    if (!Function_NumberArgs(argc, args, form.count, a))
        return;
    Function_SetReal(result, -1);
    JointPair pair;
    if (!JointPairOf(a, self, other, form.noBody, &pair))
        return;
    if (pair.world == nullptr) {
        PhysicsFunction_Report(kPhysicsNoWorld);
        return;
    }
    for (int32_t i = 2; i < form.count; ++i) {
        if ((form.flags & (1u << i)) == 0 && !PhysicsFunction_Finite(a, i, 1))
            return;
    }
    Function_SetReal(result, make(pair, a));
}

constexpr JointForm kDistanceForm = {
    7, "physics_joint_distance_create: An instance does not have an associated physics representation",
    JointFlagArgs({6})};
constexpr JointForm kRopeForm = {
    8, "physics_rope_distance_create: An instance does not have an associated physics representation",
    JointFlagArgs({7})};
constexpr JointForm kRevoluteForm = {
    11, "physics_joint_revolute_create: An instance does not have an associated physics representation",
    JointFlagArgs({6, 9, 10})};
constexpr JointForm kPrismaticForm = {
    13, "physics_joint_prismatic_create: An instance does not have an associated physics representation",
    JointFlagArgs({8, 11, 12})};
constexpr JointForm kPulleyForm = {
    12, "physics_joint_pulley_create: An instance does not have an associated physics representation",
    JointFlagArgs({11})};
constexpr JointForm kWheelForm = {
    12, "physics_joint_wheel_create: An instance does not have an associated physics representation",
    JointFlagArgs({6, 11})};
constexpr JointForm kWeldForm = {
    8, "physics_joint_weld_create: An instance does not have an associated physics representation", JointFlagArgs({7})};
constexpr JointForm kFrictionForm = {
    7, "physics_joint_friction_create: An instance does not have an associated physics representation",
    JointFlagArgs({6})};
constexpr const char* kGearNoBody =
    "physics_joint_gear_create: An instance does not have an associated physics representation";

}  // namespace

FUNCTION_BUILTIN(F_PhysicsJointDistanceCreate)
{
    JointCreate(result, self, other, argc, args, kDistanceForm, [](const JointPair& p, const double* a) {
        return PhysicsJoint_CreateDistance(p.world, p.a, p.b, JointFloat(a[2]), JointFloat(a[3]), JointFloat(a[4]),
                                           JointFloat(a[5]), JointFlag(a[6]));
    });
}

FUNCTION_BUILTIN(F_PhysicsJointRopeCreate)
{
    JointCreate(result, self, other, argc, args, kRopeForm, [](const JointPair& p, const double* a) {
        return PhysicsJoint_CreateRope(p.world, p.a, p.b, JointFloat(a[2]), JointFloat(a[3]), JointFloat(a[4]),
                                       JointFloat(a[5]), JointFloat(a[6]), JointFlag(a[7]));
    });
}

FUNCTION_BUILTIN(F_PhysicsJointRevoluteCreate)
{
    JointCreate(result, self, other, argc, args, kRevoluteForm, [](const JointPair& p, const double* a) {
        return PhysicsJoint_CreateRevolute(p.world, p.a, p.b, JointFloat(a[2]), JointFloat(a[3]), JointRadians(a[4]),
                                           JointRadians(a[5]), JointFlag(a[6]), JointFloat(a[7]), JointFloat(a[8]),
                                           JointFlag(a[9]), JointFlag(a[10]));
    });
}

FUNCTION_BUILTIN(F_PhysicsJointPrismaticCreate)
{
    JointCreate(result, self, other, argc, args, kPrismaticForm, [](const JointPair& p, const double* a) {
        return PhysicsJoint_CreatePrismatic(p.world, p.a, p.b, JointFloat(a[2]), JointFloat(a[3]), JointFloat(a[4]),
                                            JointFloat(a[5]), JointFloat(a[6]), JointFloat(a[7]), JointFlag(a[8]),
                                            JointFloat(a[9]), JointFloat(a[10]), JointFlag(a[11]), JointFlag(a[12]));
    });
}

FUNCTION_BUILTIN(F_PhysicsJointPulleyCreate)
{
    JointCreate(result, self, other, argc, args, kPulleyForm, [](const JointPair& p, const double* a) {
        return PhysicsJoint_CreatePulley(p.world, p.a, p.b, JointFloat(a[2]), JointFloat(a[3]), JointFloat(a[4]),
                                         JointFloat(a[5]), JointFloat(a[6]), JointFloat(a[7]), JointFloat(a[8]),
                                         JointFloat(a[9]), JointFloat(a[10]), JointFlag(a[11]));
    });
}

FUNCTION_BUILTIN(F_PhysicsJointWheelCreate)
{
    JointCreate(result, self, other, argc, args, kWheelForm, [](const JointPair& p, const double* a) {
        return PhysicsJoint_CreateWheel(p.world, p.a, p.b, JointFloat(a[2]), JointFloat(a[3]), JointFloat(a[4]),
                                        JointFloat(a[5]), JointFlag(a[6]), JointFloat(a[7]), JointFloat(a[8]),
                                        JointFloat(a[9]), JointFloat(a[10]), JointFlag(a[11]));
    });
}

// The gear joint names two joints: both must exist before the world is asked; the world refuses
// joints that are not revolute or prismatic joints.
FUNCTION_BUILTIN(F_PhysicsJointGearCreate)
{
    double a[5];
    if (!Function_NumberArgs(argc, args, 5, a))
        return;
    Function_SetReal(result, -1);
    JointPair pair;
    if (!JointPairOf(a, self, other, kGearNoBody, &pair))
        return;
    CPhysicsJoint* first = PhysicsJoint_Find(Game_Round(a[2]));
    CPhysicsJoint* second = PhysicsJoint_Find(Game_Round(a[3]));
    if (first == nullptr || second == nullptr) {
        PhysicsFunction_Report(kPhysicsNoJoint);
        return;
    }
    if (pair.world == nullptr) {
        PhysicsFunction_Report(kPhysicsNoWorld);
        return;
    }
    if (PhysicsFunction_Finite(a, 4, 1))
        Function_SetReal(result, PhysicsJoint_CreateGear(pair.world, pair.a, pair.b, first, second, JointFloat(a[4])));
}

FUNCTION_BUILTIN(F_PhysicsJointWeldCreate)
{
    JointCreate(result, self, other, argc, args, kWeldForm, [](const JointPair& p, const double* a) {
        return PhysicsJoint_CreateWeld(p.world, p.a, p.b, JointFloat(a[2]), JointFloat(a[3]), JointFloat(a[4]),
                                       JointFloat(a[5]), JointFloat(a[6]), JointFlag(a[7]));
    });
}

FUNCTION_BUILTIN(F_PhysicsJointFrictionCreate)
{
    JointCreate(result, self, other, argc, args, kFrictionForm, [](const JointPair& p, const double* a) {
        return PhysicsJoint_CreateFriction(p.world, p.a, p.b, JointFloat(a[2]), JointFloat(a[3]), JointFloat(a[4]),
                                           JointFloat(a[5]), JointFlag(a[6]));
    });
}
