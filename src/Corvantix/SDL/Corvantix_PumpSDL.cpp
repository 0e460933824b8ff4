#include <SDL2/SDL.h>

#include <cstdint>

#include "Code/Code_Stop.h"
#include "Corvantix/Corvantix_Pump.h"
#include "Corvantix/Corvantix_Window.h"
#include "Platform/SDL/Platform_EventWindowSDL.h"
#include "Corvantix/SDL/Corvantix_WindowSDL.h"
#include "Base/Base_CommandLineOptions.h"
#include "Dialog/Dialog_InputQuery.h"
#include "Run/Run_State.h"
#include "Services/Debug.h"

namespace {

// Input to another window of the program (the local debug form's) is not the game's.
bool IsOtherWindowsInput(const SDL_Event& event)
{
    if (event.type == SDL_WINDOWEVENT)
        return false;  // the window procedure looks at the window itself
    const uint32_t id = Platform_EventWindowId(event);
    SDL_Window* game = Window_Handle();
    return id != 0 && game != nullptr && id != SDL_GetWindowID(game);
}

// Asks the system for new input at most once a millisecond. Gathering polls the system and the
// devices (a system call or more each time), and long script loops pump every 4096 branches,
// which is every few microseconds: gathering each time took a quarter of such a loop's time.
// What is already queued (posted by the runner itself, or gathered before) is taken every time.
void GatherSystemEvents()
{
    static uint64_t lastGathered = UINT64_MAX;
    const uint64_t now = SDL_GetTicks64();
    if (now == lastGathered)
        return;
    lastGathered = now;
    SDL_PumpEvents();
}

}  // namespace

void Win32_ProcessMessages()
{
    // The system asked the runner to end (SIGTERM, SIGINT).
    if (Code_StopSignalled()) {
        g_Run.runFlag = 0;
        return;
    }
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return;
    GatherSystemEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (event.type == SDL_QUIT) {
            g_Run.runFlag = 0;
            return;
        }
        if (g_Options.debugMode && DebugForm_Exists())
            DebugForm::FilterMessage(&event);
        if (IsOtherWindowsInput(event))
            continue;
        // A queued dialog on screen takes the keyboard and mouse; the game sees none of it.
        if (Dialog_FilterEvent(&event))
            continue;
        Window_Proc(event);
    }
}

void Win32_PostQuit()
{
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}
