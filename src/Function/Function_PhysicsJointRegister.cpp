// Registration of the physics joint builtins, in their fixed order, each with its argument count.
#include "Code/Code_Function.h"
#include "Function/Function_Physics.h"
#include "Function/Function_PhysicsJoint.h"

namespace {

// Binds script names to their handlers and argument counts in one constant table, which
// PhysicsFunctions_RegisterJoints walks from the first row to the last, handing each row to
// Code_Function_Add. The handlers themselves are defined elsewhere, so a joint builtin reaches
// scripts from here only by having a row.
struct PhysicsJointBuiltin {
    const char* name;
    BuiltinHandler handler;
    int32_t argCount;
};

// Rows are registered in the order they stand, so moving or inserting one changes the order of the
// Code_Function_Add calls.
constexpr PhysicsJointBuiltin kPhysicsJointBuiltins[] = {
    {"physics_joint_distance_create", F_PhysicsJointDistanceCreate, 7},
    {"physics_joint_rope_create", F_PhysicsJointRopeCreate, 8},
    {"physics_joint_revolute_create", F_PhysicsJointRevoluteCreate, 11},
    {"physics_joint_prismatic_create", F_PhysicsJointPrismaticCreate, 13},
    {"physics_joint_pulley_create", F_PhysicsJointPulleyCreate, 12},
    {"physics_joint_wheel_create", F_PhysicsJointWheelCreate, 12},
    {"physics_joint_gear_create", F_PhysicsJointGearCreate, 5},
    {"physics_joint_weld_create", F_PhysicsJointWeldCreate, 8},
    {"physics_joint_friction_create", F_PhysicsJointFrictionCreate, 7},
    {"physics_joint_enable_motor", F_PhysicsJointEnableMotor, 2},
    {"physics_joint_get_value", F_PhysicsJointGetValue, 2},
    {"physics_joint_set_value", F_PhysicsJointSetValue, 3},
    {"physics_joint_delete", F_PhysicsJointDelete, 1},
};

}  // namespace

void PhysicsFunctions_RegisterJoints()
{
    for (const PhysicsJointBuiltin& builtin : kPhysicsJointBuiltins)
        Code_Function_Add(builtin.name, builtin.handler, builtin.argCount);
}
