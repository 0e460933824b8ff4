// packgame GAMEDIR -o FILE: builds a game data file from a game folder.
#include <cstdio>

#include "Corvantix/Corvantix_Hosts.h"
#include "Graphics_API/Graphics_ShaderChild.h"
#include "packgame/Pack_Game.h"
#include "packgame/Pack_Stop.h"

int main(int argc, char** argv)
{
    // Started again to translate the game's shaders.
    if (ShaderHelper_IsCall(argc, argv))
        return ShaderHelper_Main(argc, argv);
    packgame::Pack_InstallStopHandlers();
    Corvantix_InstallHosts();
    return packgame::Pack_Main(argc, argv, stderr);
}
