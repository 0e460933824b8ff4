// packgame GAMEDIR -o FILE: builds a game data file from a game folder.
#include <cstdio>

#include "packgame/Pack_Game.h"

int main(int argc, char** argv)
{
    return packgame::Pack_Main(argc, argv, stderr);
}
