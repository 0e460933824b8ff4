// The folders the file layer works from: the program's path, the game folder and the save folder.
// Each is derived on first use and kept; a cached folder is derived again only when what it comes
// from (the game file path, the game's name or flags) changed, e.g. after a change of game.
#pragma once

#include <string>

// Full path of the running program; "" when it cannot be read.
const char* Win32_GetExecutablePath();
// The folder of the running program, with a trailing "/".
std::string Win32_GetProgramDirectory();

// The game file path up to and including its last separator ("/" or "\\"), as "<folder>/".
// "./" when the path has no separator or there is no game file path.
const char* Win32_GetGameDirectory();
// "<data home>/<game name>/" ("<config home>/..." when the game asks for the roaming folder);
// nullptr when no home folder can be found. The folder is not created here.
const char* Win32_GetSaveDirectory();

// The game's name made safe as one folder name: separators, control characters (C0, DEL and C1)
// and bytes that are not UTF-8 become "_", and a name of only dots (or an empty one) becomes
// underscores.
std::string Folder_SanitiseName(const std::string& name);
// The absolute, canonical form of `path`; when it cannot be resolved (the file is missing), the
// path made absolute against the current folder.
std::string Folder_FullPath(const std::string& path);
