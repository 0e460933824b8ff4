// packgame GAMEDIR -o FILE: builds a game data file from a game folder.
#include <cstdio>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::fprintf(stderr, "usage: packgame GAMEDIR -o FILE\n");
    return 2;
}
