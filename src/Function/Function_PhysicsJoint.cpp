// A joint's motor, its values by code and its deletion, by joint id.
#include "Function/Function_Game.h"
#include "Function/Function_Physics.h"
#include "Function/Function_PhysicsJoint.h"
#include "Physics/Physics_Joint.h"

namespace {

// The joint named by argument 0, or null after the report.
CPhysicsJoint* JointNamed(const double* a)
{
    CPhysicsJoint* joint = PhysicsJoint_Find(Game_Round(a[0]));
    if (joint == nullptr)
        PhysicsFunction_Report(kPhysicsNoJoint);
    return joint;
}

}  // namespace

FUNCTION_BUILTIN(F_PhysicsJointEnableMotor)
{
    double a[2];
    if (!Function_NumberArgs(argc, args, 2, a))
        return;
    if (CPhysicsJoint* joint = JointNamed(a))
        joint->EnableMotor(a[1] > 0.5);
}

FUNCTION_BUILTIN(F_PhysicsJointGetValue)
{
    double a[2];
    if (!Function_NumberArgs(argc, args, 2, a))
        return;
    const CPhysicsJoint* joint = JointNamed(a);
    Function_SetReal(result, joint != nullptr ? joint->GetValue(Game_Round(a[1])) : 0.0);
}

FUNCTION_BUILTIN(F_PhysicsJointSetValue)
{
    double a[3];
    if (!Function_NumberArgs(argc, args, 3, a))
        return;
    CPhysicsJoint* joint = JointNamed(a);
    if (joint != nullptr && PhysicsFunction_Finite(a, 2, 1))
        joint->SetValue(Game_Round(a[1]), Game_Float(a[2]));
}

// An id that names no joint (any more) is ignored.
FUNCTION_BUILTIN(F_PhysicsJointDelete)
{
    double a[1];
    if (!Function_NumberArgs(argc, args, 1, a))
        return;
    if (PhysicsFunction_World() == nullptr)
        PhysicsFunction_Report(kPhysicsNoWorld);
    else
        PhysicsJoint_Destroy(Game_Round(a[0]));
}
