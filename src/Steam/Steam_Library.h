// Loading the Steam library: beside the program first, then by name through the dynamic loader.
#pragma once

#include "Steam/Steam_FlatApi.h"

// Loads the library and resolves every entry point into `api`. Each failure writes its console
// line; false with `*reason` set to the start's failure reason, the library unloaded again.
bool Steam_LibraryLoad(SteamFlatApi* api, const char** reason);
// Unloads the library when it is loaded.
void Steam_LibraryUnload();
