// What every physics builtin shares: the current world and the family's reports.
#include <cmath>
#include <cstdio>

#include "Code/Code_Error.h"
#include "Function/Function_Physics.h"
#include "Physics/Physics_Driver.h"
#include "Run/Run_State.h"

// Gives the physics builtins their current world and passes their error texts to Error_ShowAction.
// The texts that are put together here use 256-byte stack buffers, so snprintf cuts a longer one
// at 255 characters.
CPhysicsWorld* PhysicsFunction_World()
{
    return Physics_WorldOf(Run_CurrentPhysicsWorld());
}

void PhysicsFunction_Report(const char* text)
{
    Error_ShowAction(text, false);
}

void PhysicsFunction_ReportAfter(const char* prefix, const char* text)
{
    char message[256];
    std::snprintf(message, sizeof message, "%s %s", prefix, text);
    Error_ShowAction(message, false);
}

bool PhysicsFunction_Finite(const double* values, int32_t first, int32_t count)
{
    for (int32_t i = first; i < first + count; ++i) {
        if (std::isfinite(values[i]))
            continue;
        char message[256];
        // Argument numbers count from 1, so a NaN in values[0] is reported as argument 1. The
        // first bad value ends the check.
        std::snprintf(message, sizeof message, "%s: argument %d is not a finite number", Function_Name(), i + 1);
        Error_ShowAction(message, false);
        return false;
    }
    return true;
}
