// Registration of the "Physics.." family: the world, fixture and force builtins, then the joint
// builtins, then the particle builtins (98 names).
#include "Function/Function_DataInterface.h"
#include "Function/Function_Physics.h"

void InitPhysicsFunctions()
{
    PhysicsFunctions_RegisterWorld();
    PhysicsFunctions_RegisterJoints();
    PhysicsFunctions_RegisterParticles();
}
