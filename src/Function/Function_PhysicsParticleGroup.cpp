// The particle group builtins of the physics family: the definition built step by step, the
// groups it makes, and their values.
#include "Function/Function_Game.h"
#include "Function/Function_Physics.h"
#include "Function/Function_PhysicsParticle.h"
#include "Physics/Physics_World.h"

namespace {

using GroupValueGetter = float (CPhysicsWorld::*)(int32_t) const;

// (group): a value of the group, its index truncated; -1 without a world.
void GroupValue(ScriptValue* result, int32_t argc, const ScriptValue* args, GroupValueGetter get)
{
    double v[1];
    // The member pointer picks which value is read, so the getters below share the argument check,
    // the default and the index conversion. Truncation makes 2.9 mean group 2, where the rounding
    // builtins in this file would take group 3.
    if (CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 1, v, -1))
        Function_SetReal(result, (world->*get)(Game_Trunc(v[0])));
}

}  // namespace

// (flags, group flags, x, y, angle, x velocity, y velocity, angular velocity, colour, alpha,
// strength, category).
FUNCTION_BUILTIN(F_PhysicsParticleGroupBegin)
{
    double v[12];
    // 0xFC | 0x600 = 0x6FC: arguments 2 to 7 (position, angle and velocities) and 9 to 10 (alpha
    // and strength) must be finite. The flag words, the colour at 8 and the category at 11 are not
    // checked for it.
    const uint32_t finite = PhysicsParticle_Args(2, 6) | PhysicsParticle_Args(9, 2);
    CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 12, v, 0, finite);
    if (world == nullptr)
        return;
    // The script gets 0 from this call; the index of the group comes from
    // F_PhysicsParticleGroupEnd. As with a single particle, the alpha v[9] is passed on as a
    // double while its neighbours are narrowed to float.
    world->BeginParticleGroup(PhysicsParticle_Flags(v[0]), PhysicsParticle_Flags(v[1]), Game_Float(v[2]),
                              Game_Float(v[3]), Game_Float(v[4]), Game_Float(v[5]), Game_Float(v[6]),
                              Game_Float(v[7]), static_cast<uint32_t>(Game_Round(v[8])), v[9], Game_Float(v[10]),
                              Game_Round(v[11]));
}

// (radius, not used).
FUNCTION_BUILTIN(F_PhysicsParticleGroupCircle)
{
    double v[2];
    // The second argument must still be present and a number, or the start function refuses the
    // call. Only the radius has to be finite.
    if (CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 2, v, 0, PhysicsParticle_Args(0, 1)))
        world->ParticleGroupCircle(Game_Float(v[0]));
}

// (half width, half height, not used).
FUNCTION_BUILTIN(F_PhysicsParticleGroupBox)
{
    double v[3];
    // Mask 3 covers the two half sizes; the third argument is read and then dropped.
    if (CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 3, v, 0, PhysicsParticle_Args(0, 2)))
        world->ParticleGroupBox(Game_Float(v[0]), Game_Float(v[1]));
}

// (not used).
FUNCTION_BUILTIN(F_PhysicsParticleGroupPolygon)
{
    // The array is needed only because the start function stores the argument it checks; the value
    // goes no further.
    double v[1];
    if (CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 1, v))
        world->ParticleGroupPolygon();
}

// (x, y, not used).
FUNCTION_BUILTIN(F_PhysicsParticleGroupAddPoint)
{
    double v[3];
    // Each call hands over one point, so a script calls this once for every corner. A coordinate
    // that is not finite is reported and that point is not added.
    if (CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 3, v, 0, PhysicsParticle_Args(0, 2)))
        world->AddParticleGroupPoint(Game_Float(v[0]), Game_Float(v[1]));
}

// (not used): the new group's index.
FUNCTION_BUILTIN(F_PhysicsParticleGroupEnd)
{
    double v[1];
    // Without a world the -1 default remains; otherwise whatever the world returns takes its
    // place.
    if (CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 1, v, -1))
        Function_SetReal(result, world->EndParticleGroup());
}

// (group, group merged into it).
FUNCTION_BUILTIN(F_PhysicsParticleGroupJoin)
{
    double v[2];
    // Argument order matters: the first group is the one that takes in the second.
    if (CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 2, v))
        world->JoinParticleGroups(Game_Round(v[0]), Game_Round(v[1]));
}

FUNCTION_BUILTIN(F_PhysicsParticleGroupDelete)
{
    double v[1];
    // The answer is 0 with or without a world, so a script cannot tell from it whether a group was
    // deleted.
    if (CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 1, v))
        world->DeleteParticleGroup(Game_Round(v[0]));
}

FUNCTION_BUILTIN(F_PhysicsParticleGroupCount)
{
    double v[1];
    // The -1 set beforehand survives only when there is no world; with one, the world's own answer
    // is returned, whatever it is for an unknown group.
    if (CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 1, v, -1))
        Function_SetReal(result, world->GetParticleGroupCount(Game_Round(v[0])));
}

// (group, buffer, fields): -1 whether it wrote or not.
FUNCTION_BUILTIN(F_PhysicsParticleGroupGetData)
{
    double v[3];
    CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 3, v, -1);
    if (world == nullptr)
        return;
    // The group id comes before the buffer id, so the buffer is argument 1. It is resolved before
    // the world is asked to write, and a bad id ends in its report alone.
    if (IBuffer* buffer = PhysicsParticle_Buffer(v[1]))
        world->GetParticleGroupData(Game_Round(v[0]), buffer, static_cast<uint32_t>(Game_Round(v[2])));
}

FUNCTION_BUILTIN(F_PhysicsParticleGroupGetMass)
{
    // The method named must be a const member of CPhysicsWorld taking an int32_t and returning
    // float, as GroupValueGetter requires. A getter of another type, such as the group flags
    // below, needs its own body.
    GroupValue(result, argc, args, &CPhysicsWorld::GetParticleGroupMass);
}

FUNCTION_BUILTIN(F_PhysicsParticleGroupGetInertia)
{
    GroupValue(result, argc, args, &CPhysicsWorld::GetParticleGroupInertia);
}

FUNCTION_BUILTIN(F_PhysicsParticleGroupGetCentreX)
{
    GroupValue(result, argc, args, &CPhysicsWorld::GetParticleGroupCentreX);
}

FUNCTION_BUILTIN(F_PhysicsParticleGroupGetCentreY)
{
    GroupValue(result, argc, args, &CPhysicsWorld::GetParticleGroupCentreY);
}

FUNCTION_BUILTIN(F_PhysicsParticleGroupGetVelX)
{
    GroupValue(result, argc, args, &CPhysicsWorld::GetParticleGroupVelX);
}

FUNCTION_BUILTIN(F_PhysicsParticleGroupGetVelY)
{
    GroupValue(result, argc, args, &CPhysicsWorld::GetParticleGroupVelY);
}

FUNCTION_BUILTIN(F_PhysicsParticleGroupGetAngVel)
{
    GroupValue(result, argc, args, &CPhysicsWorld::GetParticleGroupAngVel);
}

FUNCTION_BUILTIN(F_PhysicsParticleGroupGetX)
{
    GroupValue(result, argc, args, &CPhysicsWorld::GetParticleGroupX);
}

FUNCTION_BUILTIN(F_PhysicsParticleGroupGetY)
{
    GroupValue(result, argc, args, &CPhysicsWorld::GetParticleGroupY);
}

FUNCTION_BUILTIN(F_PhysicsParticleGroupGetAngle)
{
    GroupValue(result, argc, args, &CPhysicsWorld::GetParticleGroupAngle);
}

// (group, group flags).
FUNCTION_BUILTIN(F_PhysicsParticleSetGroupFlags)
{
    double v[2];
    // Setting and getting group flags both round the group index, so a fractional index names the
    // same group in either call.
    if (CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 2, v))
        world->SetParticleGroupFlags(Game_Round(v[0]), PhysicsParticle_Flags(v[1]));
}

FUNCTION_BUILTIN(F_PhysicsParticleGetGroupFlags)
{
    double v[1];
    // The flag word is returned as a real, and -1 stands for no world.
    if (CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 1, v, -1))
        Function_SetReal(result, world->GetParticleGroupFlags(Game_Round(v[0])));
}
