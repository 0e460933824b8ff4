/*
 * Passes one flag to both builtin sets, keeping their modes matched.
 */
#include "Corvantix/Corvantix_ReleaseMode.h"

#include "Buffer/Buffer_VertexMode.h"
#include "Function/Function_DataInterface.h"

void CVL_SetReleaseMode(bool checked)
{
    SetGridAccessMode(checked);
    Vertex_SelectHandlers(checked);
}
