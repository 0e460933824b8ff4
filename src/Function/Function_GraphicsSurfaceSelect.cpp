// The surface module the surface builtins use: the natively built game keeps its own surface table
// (ids reused, four target slots without a stack); the runner uses the surface module with its
// target stack and application surface.
#include "Function/Function_GraphicsSurface.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_SurfaceTable.h"
#include "Graphics_API/Graphics_Device.h"

// Sends each surface operation to one of two stores, the surface table or the surface module.
// SurfaceTable_Selected is asked again on every call and nothing is remembered here, so an id has
// meaning only while the store that gave it out stays selected. Callers use these functions
// instead of a store's own, or they could look an id up in the wrong one.
bool Graphic_SurfaceKnown(int32_t id)
{
    return SurfaceTable_Selected() ? SurfaceTable_Exists(id) : GR_Surface_Exists(id);
}

int32_t Graphic_SurfaceCreate(int32_t width, int32_t height)
{
    // Only the surface module takes a third argument.
    return SurfaceTable_Selected() ? SurfaceTable_Create(width, height) : GR_Surface_Create(width, height, -1);
}

bool Graphic_SurfaceResize(int32_t id, int32_t width, int32_t height)
{
    return SurfaceTable_Selected() ? SurfaceTable_Resize(id, width, height) : GR_Surface_Resize(id, width, height);
}

void Graphic_SurfaceFree(int32_t id)
{
    if (SurfaceTable_Selected())
        SurfaceTable_Free(id);
    else
        GR_Surface_Free(id, false);
}

int32_t Graphic_SurfaceWidth(int32_t id)
{
    return SurfaceTable_Selected() ? SurfaceTable_GetWidth(id) : GR_Surface_GetWidth(id);
}

int32_t Graphic_SurfaceHeight(int32_t id)
{
    return SurfaceTable_Selected() ? SurfaceTable_GetHeight(id) : GR_Surface_GetHeight(id);
}

int32_t Graphic_SurfaceSlot(int32_t id)
{
    return SurfaceTable_Selected() ? SurfaceTable_GetTexture(id) : GR_Surface_GetTexture(id);
}

D3DTexture* Graphic_SurfaceDeviceTexture(int32_t id)
{
    return SurfaceTable_Selected() ? SurfaceTable_GetDeviceTexture(id) : GR_Surface_GetDeviceTexture(id);
}

bool Graphic_SurfaceSetTarget(int32_t index, int32_t id)
{
    // The target index comes before the id in both stores.
    return SurfaceTable_Selected() ? SurfaceTable_SetTarget(index, id) : GR_Surface_SetTargetExt(index, id);
}

bool Graphic_SurfaceResetTarget()
{
    return SurfaceTable_Selected() ? SurfaceTable_ResetTarget() : GR_Surface_ResetTarget();
}

uint32_t* Graphic_SurfaceGrabRect(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Checked before the read, so nullptr is the answer while no device is open. A returned block
    // is the caller's to release, with MemoryManager::Free.
    if (!Graphics::IsOpen())
        return nullptr;
    return Graphics::ReadTextureRect(Graphic_SurfaceDeviceTexture(id), x, y, width, height);
}
