/*
 * Runs the registrars of the data-structure builtins one after another, shared ones first, grids
 * last.
 */
#include "Function/Function_Data_Structures.h"

#include "Function/Function_DataInterface.h"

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
