// Stand-ins for the game world until it exists: no time lines; each definition moves to its
// component when that is built.
#include "Services/GameWorld.h"

#include "IO/IO_Shadow.h"

const char* TimeLine_GetName(int32_t)
{
    return "<undefined>";
}

void IO_Clear()
{
    IO_ClearShadow();
}
