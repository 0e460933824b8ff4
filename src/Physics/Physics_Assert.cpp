#include "Physics/Physics_Assert.h"

#include <cstdio>
#include <cstring>

#include "Base/Base_Console.h"
#include "Code/Code_Error.h"

namespace {

bool g_debugReport = false;
char g_context[512] = "";

}  // namespace

void PhysicsAssert_Install()
{
    g_debugReport = true;
    g_context[0] = '\0';
}

void PhysicsAssert_Uninstall()
{
    g_debugReport = false;
    g_context[0] = '\0';
}

bool PhysicsAssert_Installed()
{
    return g_debugReport;
}

void Physics_SetAssertContext(const char* text)
{
    if (!g_debugReport)
        return;
    std::snprintf(g_context, sizeof g_context, "%s", text != nullptr ? text : "");
}

void Physics_Refuse(const char* refusal)
{
    DebugConsole.Output("physics: %s\n", refusal != nullptr ? refusal : "");
}

bool Physics_Check(bool condition, const char* refusal)
{
    if (condition)
        return true;
    if (g_debugReport) {
        char text[1024];
        std::snprintf(text, sizeof text, "%s %s", refusal != nullptr ? refusal : "", g_context);
        Error_ShowAction(text, false);
    } else {
        Physics_Refuse(refusal);
    }
    return false;
}

bool Physics_CheckUnlocked(bool locked)
{
    return Physics_Check(!locked, "bodies, fixtures and joints cannot be changed while the world steps (in a "
                                  "contact callback of the step)");
}
