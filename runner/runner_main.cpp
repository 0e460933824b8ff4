// The runner: loads a game data file and runs the game it describes.
#include "Corvantix/Corvantix_Main.h"

int main(int argc, char** argv)
{
    return Corvantix_Main(argc, argv);
}
