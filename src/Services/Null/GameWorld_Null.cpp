// Stand-ins for the game world until it exists; each definition moves to its component when
// that is built.
#include "Services/GameWorld.h"

#include "IO/IO_Shadow.h"

void IO_Clear()
{
    IO_ClearShadow();
}
