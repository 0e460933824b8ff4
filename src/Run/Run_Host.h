// What the game world asks of the layers above it: the platform builtins' per-step work and
// queued callbacks, the registration of the builtin families and of the OS variables, the main
// window (whether it exists, its handle, its focus), the program's game change (asking and whether asked) and its exit. The
// program installs its table at start; until then the world runs without them: no step work, no
// callbacks, no builtins or OS variables registered, no window (and so never out of focus), no
// game change, and the exit only removes the temporary folder and ends the process.
#pragma once

#include "Services/Services_Socket.h"

struct SDL_Window;

struct RunHost {
    // Once a step after input: the platform hook, queued achievement requests and the report of
    // a pending OS pause event.
    void (*serviceStep)();
    // Runs the script calls other components queued, under their lock.
    void (*runQueuedCallbacks)();
    // Registers every builtin family; the header pass of the game data file calls it once a load.
    void (*registerBuiltins)();
    // Registers the read-only builtin variables of the OS (os_type, os_device, ...).
    void (*registerOsVariables)();
    // Whether the game window exists, its handle (nullptr without one) and whether it has the
    // input focus.
    bool (*windowExists)();
    SDL_Window* (*windowHandle)();
    bool (*windowHasFocus)();
    // Whether "player_run" asked for another game.
    bool (*gameChangeRequested)();
    // Ends the process at once with `code`, removing what the runner made on disk first; must not
    // return.
    void (*exit)(int code);
    // Asks for the game change of "player_run": full paths of the next game and of the game to
    // return to (nullptr: none).
    void (*requestGameChange)(const char* game, const char* exitGame);
};

extern CSocket<RunHost> g_RunHost;

// Ends the process through the installed exit (the process ends even should that one return).
[[noreturn]] void Run_HostExit(int code);
