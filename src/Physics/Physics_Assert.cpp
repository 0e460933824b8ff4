/*
 * A refusal has two channels, and one file-wide flag picks between them: a console line while it
 * is off, a non-fatal error with the stored context appended while it is on. Physics_Check and
 * Physics_CheckUnlocked only report and hand the answer back, so the caller must itself skip the
 * refused operation.
 */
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
    // A null text empties the context, and a longer one is cut to fit with its terminator.
    std::snprintf(g_context, sizeof g_context, "%s", text != nullptr ? text : "");
}

void Physics_Refuse(const char* refusal)
{
    const char* what = refusal != nullptr ? refusal : "";
    if (!g_debugReport) {
        DebugConsole.Output("physics: %s\n", what);
        return;
    }
    char text[1024];
    std::snprintf(text, sizeof text, "%s %s", what, g_context);
    Error_ShowAction(text, false);
}

bool Physics_Check(bool condition, const char* refusal)
{
    if (!condition)
        Physics_Refuse(refusal);
    return condition;
}

bool Physics_CheckUnlocked(bool locked)
{
    return Physics_Check(!locked, "bodies, fixtures and joints cannot be changed while the world steps (in a "
                                  "contact callback of the step)");
}
