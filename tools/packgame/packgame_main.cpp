// packgame GAMEDIR -o FILE: builds a game data file from a game folder.
#include <cstdio>

#include "Corvantix/Corvantix_Hosts.h"
#include "packgame/Pack_Game.h"

int main(int argc, char** argv)
{
    Corvantix_InstallHosts();
    return packgame::Pack_Main(argc, argv, stderr);
}
