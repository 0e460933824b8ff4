// What the rest of the engine uses of the builtin library of media, resource and platform
// functions: the platform step and shutdown, queued script callbacks, the registration of its
// builtin families and OS variables and constants, and the pixel helper of screenshots.
#pragma once

#include "Run/Run_Hooks.h"
#include <cstdint>

#include "IO/LoadSave_Hooks.h"
#include "Support/Support_ColourWords.h"

// Writes the achievement cache file; the first step of the shutdown.
void Zuka_Shutdown();
// The window lost the foreground: prints "OS has raised a pause event\n" and marks the event.
void Zuka_OnOsPause();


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
