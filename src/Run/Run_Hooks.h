// What the game world asks of the layers above it, which define these: the platform builtins'
// per-step work, the data structures a game leaves alive, the window's focus and the program's
// game change and exit.
#pragma once

#include "Support/Support_DSIdTable.h"

class CDS_Grid;
struct SDL_Window;

// Once a step after input: the platform hook, queued achievement requests and the report of a
// pending OS pause event.
void Zuka_Step();
// Runs the script calls other components queued, under their lock.
void Zuka_RunQueuedCallbacks();
// Registers the read-only builtin variables os_type, os_device, os_version, os_browser,
// browser_width and browser_height.
void Zuka_RegisterOsVariables();

// The id table of the script grids (motion planning grids read them).
CDsIdTable<CDS_Grid>& Ds_GridTable();
// Destroys every script data structure still alive and empties the id tables (game end and
// restart).
void Ds_DestroyAll();

// Registers every builtin family; the header pass of the game data file calls it once per load.
void InitCVLFunctions();

// Whether the game window exists, its handle (nullptr without one) and whether it has the
// input focus.
bool Window_Exists();
SDL_Window* Window_Handle();
bool Window_HasFocus();
// Whether "player_run" asked for another game.
bool Runner_GameChangeRequested();
// Ends the process at once with `code`, removing what the runner made on disk first.
[[noreturn]] void Runner_Exit(int code);
