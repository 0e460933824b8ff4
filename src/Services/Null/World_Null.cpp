// Stand-ins for the resource tables of the game world until they exist; each definition moves to
// its table's code when that is built. No resource exists yet, so no name is found.
#include "Services/World.h"

int32_t Path_Find(const char*)
{
    return -1;
}
int32_t TimeLine_Find(const char*)
{
    return -1;
}
int32_t Room_Find(const char*)
{
    return -1;
}
