// What the file layer asks of the layers above it: the game and save folders (the runner's
// folders) and the paths the user picked in file dialogs (the dialog builtins). The program
// installs the table at start; until then the file layer works without a game: the game folder is
// "./", there is no save folder (writes are refused) and no path was picked.
#pragma once

#include "Services/Services_Socket.h"

struct LoadSaveHost {
    // The game file path up to and including its last separator ("/" or "\\"), as "<folder>/";
    // "./" when the path has no separator or there is no game file path.
    const char* (*gameFolder)();
    // "<data home>/<game name>/" ("<config home>/..." when the game asks for the roaming folder);
    // nullptr when there is none. The folder is not created here.
    const char* (*saveFolder)();
    // Whether the user picked exactly this path in an open / save file dialog (case ignored); the
    // file layer lets reads / writes reach such paths.
    bool (*isPickedOpenPath)(const char* path);
    bool (*isPickedSavePath)(const char* path);
};

extern CSocket<LoadSaveHost> g_LoadSaveHost;
