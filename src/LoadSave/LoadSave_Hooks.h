// What the file layer asks of the layers above it, which define these: the game and save folders
// (the runner's folders) and the paths the user picked in file dialogs (the dialog builtins).
#pragma once

// The game file path up to and including its last separator ("/" or "\\"), as "<folder>/".
// "./" when the path has no separator or there is no game file path.
const char* Win32_GetGameDirectory();
// "<data home>/<game name>/" ("<config home>/..." when the game asks for the roaming folder);
// nullptr when no home folder can be found. The folder is not created here.
const char* Win32_GetSaveDirectory();
// Whether the user picked exactly this path in an open / save file dialog (case ignored); the
// file layer lets reads / writes reach such paths.
bool FileDialog_IsPickedOpenPath(const char* path);
bool FileDialog_IsPickedSavePath(const char* path);
