#include "Corvantix/Corvantix_ReleaseMode.h"

#include "Buffer/Buffer_VertexMode.h"
#include "Services/DataWorld.h"

void CVL_SetReleaseMode(bool checked)
{
    SetGridAccessMode(checked);
    Vertex_SelectHandlers(checked);
}
