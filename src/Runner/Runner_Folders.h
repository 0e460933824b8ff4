// The folders the file layer works from: the program's path, the game folder and the save folder.
// Each is derived on first use and kept; a cached folder is derived again only when what it comes
// from (the game file path, the game's name or flags) changed, e.g. after a change of game.
#pragma once

#include "LoadSave/LoadSave_Hooks.h"

#include <string>

// Full path of the running program; "" when it cannot be read.
const char* Win32_GetExecutablePath();
// The folder of the running program, with a trailing "/".
std::string Win32_GetProgramDirectory();

// The game's name made safe as one folder name: separators and control bytes become "_", and a name
// of only dots (or an empty one) becomes underscores.
std::string Folder_SanitiseName(const std::string& name);
// The absolute, canonical form of `path`; when it cannot be resolved (the file is missing), the
// path made absolute against the current folder.
std::string Folder_FullPath(const std::string& path);
