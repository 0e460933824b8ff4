// What the rest of the engine uses of the builtin library of media, resource and platform
// functions: the platform step and shutdown, queued script callbacks, the registration of its
// builtin families and OS variables and constants, and the pixel helper of screenshots.
#pragma once

#include <cstdint>

#include "Support/Support_ColourWords.h"

// Writes the achievement cache file and closes the store; the first step of the shutdown.
void Zuka_Shutdown();
// A game that failed to load leaves its cache file as it was: the shutdown writes none.
void Zuka_KeepAchievementCacheFile();
// The window lost the foreground: prints "OS has raised a pause event\n" and marks the event.
void Zuka_OnOsPause();
// Once a step after input: the platform hook, queued achievement requests and the report of a
// pending OS pause event.
void Zuka_Step();
// Runs the script calls platform code queued (Zuka_PostScriptCallback): a malformed entry is
// dropped, a script's run-time error is reported and the next entry runs.
void Zuka_RunQueuedCallbacks();
// Registers the read-only builtin variables os_type, os_device, os_version, os_browser,
// browser_width and browser_height.
void Zuka_RegisterOsVariables();
// Their names in that order, for tools that check names without registering (nullptr outside
// 0..count-1).
int32_t Zuka_OsVariableCount();
const char* Zuka_OsVariableName(int32_t index);

// Whether the user picked exactly this path in an open / save file dialog (case ignored).
bool FileDialog_IsPickedOpenPath(const char* path);
bool FileDialog_IsPickedSavePath(const char* path);


// Builtin families, registered in this order during the builtin table's start-up;
// InitZukaFunctions also creates the service layer's two named locks.
void InitGraphicFunctions();
void InitResourceFunctions();
void InitInteractionFunctions();
void InitD3DFunctions();
void InitSoundFunctions();
void InitGamepadFunctions();
void InitZukaFunctions();

// Defines the OS, device, browser, leaderboard, achievement, asset and ds_type constants.
void Zuka_RegisterOsConstants();
