/*
 * Keeps the run state behind several builtin variables and raises the events tied to lives and
 * health. Both setters store the new value before comparing it with the old one, so event code
 * already sees the change. The working directory is kept apart from the resettable state and has
 * its own known flag.
 */
#include "Variable_World/Variable_RunGlobals.h"

#include <cstring>

#include "Base/Base_Console.h"
#include "Object/Event_Main.h"
#include "Room/Room_Draw.h"
#include "Run/Run_State.h"
#include "Support/Support_ShownText.h"

VariableRunGlobals g_VariableRun;

namespace {

std::string s_workingDirectory;
bool s_workingDirectoryKnown = false;

constexpr int32_t kOtherNoMoreLives = 6;
constexpr int32_t kOtherNoMoreHealth = 9;

constexpr const char* kHashLine = "#########################################################################\n";

}  // namespace

void Variable_ResetRunGlobals()
{
    g_VariableRun = VariableRunGlobals{};
    Room_SetCurrentView(0);
}

void Variable_SetLives(int32_t lives)
{
    const int32_t old = g_Run.lives;
    g_Run.lives = lives;
    // Fires on the crossing only: 1 to 0 runs the event, 0 to -1 does not.
    if (old > 0 && lives < 1)
        Event_PerformAll(EVENT_OTHER, kOtherNoMoreLives);
}

void Variable_SetHealth(double health)
{
    const double old = g_VariableRun.health;
    g_VariableRun.health = health;
    if (old > 0 && health <= 0)
        Event_PerformAll(EVENT_OTHER, kOtherNoMoreHealth);
}

void Variable_InitWorkingDirectory(const char* gameFilePath)
{
    if (s_workingDirectoryKnown)
        return;
    // Set even when the path is null or has no separator, so an empty result also counts as known.
    s_workingDirectoryKnown = true;
    const char* path = gameFilePath != nullptr ? gameFilePath : "";
    const char* last = strrchr(path, '/');
    if (last == nullptr)
        last = strrchr(path, '\\');
    // The + 1 keeps the separator: "dir/game.dat" gives "dir/".
    s_workingDirectory = last != nullptr ? std::string(path, static_cast<size_t>(last - path) + 1) : std::string();
    DebugConsole.Output("%s", kHashLine);
    DebugConsole.Output("####!!!!$$$$$$ pwd - %s\n", Support_ShownText(s_workingDirectory).c_str());
    DebugConsole.Output("%s", kHashLine);
}

const char* Variable_GetWorkingDirectory()
{
    return s_workingDirectory.c_str();
}

void Variable_FreeWorkingDirectory()
{
    s_workingDirectory.clear();
    s_workingDirectoryKnown = false;
}
