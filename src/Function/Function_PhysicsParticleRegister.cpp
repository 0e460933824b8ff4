// Registration of the physics particle builtins, in their fixed order.
#include "Function/Function_Physics.h"

void PhysicsFunctions_RegisterParticles() {}
