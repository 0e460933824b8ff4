// Registration of the physics world, fixture and force builtins, in their fixed order.
#include "Function/Function_Physics.h"

void PhysicsFunctions_RegisterWorld() {}
