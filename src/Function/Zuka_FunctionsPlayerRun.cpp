// player_run: at the end of the frame the run ends and the runner starts the other game file,
// returning to the return game (the running one when none is given) when that one ends.
#include "Function/Zuka_FunctionsService.h"

#include <string>

#include "Base/Base_CommandLineOptions.h"
#include "Code/Code_Error.h"
#include "LoadSave/LoadSave.h"
#include "Run/Run_Host.h"

namespace {

// The save folder's path when the file is there, else the game folder's when it is there, else
// the save folder's.
std::string GameFileOf(const char* name)
{
    if (!LoadSave_SaveFileExists(name) && LoadSave_BundleFileExists(name))
        return LoadSave_BundlePath(name);
    return LoadSave_SavePath(name);
}

}  // namespace

FUNCTION_BUILTIN(F_PlayerRun)
{
    if (argc != 2)
        Error_Show("Incorrect arguments to player_run()", false);
    if (argc < 2)
        return;
    const char* game = Function_TextOf(&args[0]);
    const char* back = Function_TextOf(&args[1]);
    if (game == nullptr || game[0] == '\0') {
        Error_Show("Incorrect arguments to player_run()", false);
        return;
    }
    const std::string gamePath = GameFileOf(game);
    const std::string backPath =
        back != nullptr && back[0] != '\0' ? GameFileOf(back) : std::string(g_GameFilePath != nullptr ? g_GameFilePath : "");
    g_RunHost->requestGameChange(gamePath.c_str(), backPath.empty() ? nullptr : backPath.c_str());
}
