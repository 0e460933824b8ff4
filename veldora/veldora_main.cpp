// veldora: the dungeon crawler whose code is compiled into the program and whose data file is
// built into it. Installing its program switches the run-time library into compiled mode; the
// entry and restart loop are the runner's.
#include "Corvantix/Corvantix_Main.h"
#include "Veldora_Program.h"

int main(int argc, char** argv)
{
    Veldora_InstallProgram();
    return Corvantix_Main(argc, argv);
}
