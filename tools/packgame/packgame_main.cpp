// packgame GAMEDIR -o FILE: builds a game data file from a game folder.
#include <cstdio>

#include "Corvantix/Corvantix_Helpers.h"
#include "Corvantix/Corvantix_Hosts.h"
#include "packgame/Pack_Game.h"
#include "packgame/Pack_Stop.h"

int main(int argc, char** argv)
{
    // Started again as a helper (the translator of the game's shaders), as every program is.
    Corvantix_RunHelperIfCalled(argc, argv);
    packgame::Pack_InstallStopHandlers();
    Corvantix_InstallHosts();
    return packgame::Pack_Main(argc, argv, stderr);
}
