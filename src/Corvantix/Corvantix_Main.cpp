#include "Corvantix/Corvantix_Main.h"

int Corvantix_Main(int, char**)
{
    return 0;
}
