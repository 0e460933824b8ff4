// Registration of the physics joint builtins, in their fixed order.
#include "Function/Function_Physics.h"

void PhysicsFunctions_RegisterJoints() {}
