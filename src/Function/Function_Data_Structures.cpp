#include "Function/Function_Data_Structures.h"

#include "Services/DataWorld.h"

void InitDataStructureFunctions()
{
    Ds_RegisterShared();
    Ds_RegisterStack();
    Ds_RegisterQueue();
    Ds_RegisterList();
    Ds_RegisterMap();
    Ds_RegisterPriority();
    Ds_RegisterGrid();
}
