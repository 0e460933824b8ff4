// Surface and screen read-backs: PNG saves of surfaces and of the screen, single pixels and copies
// between surfaces. Sizes from scripts are limited to 8192 a side and rectangles are clipped to
// their source; a NaN or infinite position or size saves or copies nothing.
#include "Code/Code_Error.h"
#include "Function/Function_GraphicsArgs.h"
#include "Function/Function_GraphicsMedia.h"
#include "Function/Function_GraphicsSurface.h"
#include "Function/Function_ResourceArgs.h"
#include "Function/Function_ResourceImage.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics_API/Graphics_Device.h"
#include "Platform/MemoryManager.h"
#include "Graphics/Graphics_Interface.h"
#include "Room/Room_Screenshot.h"

namespace {

// The name of a save: a non-empty string, or nullptr after `emptyMessage`.
const char* SaveName(const ScriptValue* args, int32_t i, const char* emptyMessage)
{
    const char* name = Resource_Text(args, i);
    if (name[0] != '\0')
        return name;
    Error_ShowAction(emptyMessage, false);
    return nullptr;
}

// Reads a w x h rectangle of a surface (negative corners taken as 0, the part beyond the surface
// transparent black) and writes it as a PNG file.
void SaveSurfaceRect(int32_t id, const char* name, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!ResourceImage_SizeAllowed(w, h))
        return;
    uint32_t* pixels = Graphics::ReadTextureRect(Graphic_SurfaceDeviceTexture(id), x, y, w, h);
    if (pixels == nullptr)
        return;
    ResourceImage_SavePixels(pixels, w, h, name);
    MemoryManager::Free(pixels);
}

// Writes the clipped rectangle of the drawn screen as a PNG file, opaque as the window shows it;
// nothing when nothing is left.
void SaveScreenRect(const char* name, int32_t x, int32_t y, int32_t w, int32_t h)
{
    int32_t fullWidth = 0, fullHeight = 0;
    ResourceImage_ScreenSize(&fullWidth, &fullHeight);
    if (!ResourceImage_Clip(fullWidth, fullHeight, &x, &y, &w, &h))
        return;
    uint32_t* pixels = Room_GrabScreenshot(fullWidth, fullHeight, x, y, &w, &h);
    if (pixels == nullptr)
        return;
    ResourceImage_SavePixels(pixels, w, h, name);
    MemoryManager::Free(pixels);
}

}  // namespace

FUNCTION_BUILTIN(F_SurfaceSave)
{
    const int32_t id = Graphic_Int(args, 0);
    if (!Graphic_SurfaceExists(id))
        return;
    if (const char* name = SaveName(args, 1, "Trying to save surface to empty image file name."))
        SaveSurfaceRect(id, name, 0, 0, Graphic_SurfaceWidth(id), Graphic_SurfaceHeight(id));
}

// surface_save_part(id, fname, x, y, w, h).
FUNCTION_BUILTIN(F_SurfaceSavePart)
{
    const int32_t id = Graphic_Int(args, 0);
    if (!Graphic_SurfaceExists(id))
        return;
    const char* name = SaveName(args, 1, "Trying to save surface to empty image file name.");
    int32_t rect[4];
    if (name != nullptr && Graphic_Pixels(args, 2, 4, rect))
        SaveSurfaceRect(id, name, rect[0], rect[1], rect[2], rect[3]);
}

FUNCTION_BUILTIN(F_ScreenSave)
{
    if (const char* name = SaveName(args, 0, "Trying to save screen to empty image file name."))
        SaveScreenRect(name, 0, 0, INT32_MAX, INT32_MAX);
}

// screen_save_part(fname, x, y, w, h).
FUNCTION_BUILTIN(F_ScreenSavePart)
{
    const char* name = SaveName(args, 0, "Trying to save screen to empty image file name.");
    int32_t rect[4];
    if (name != nullptr && Graphic_Pixels(args, 1, 4, rect))
        SaveScreenRect(name, rect[0], rect[1], rect[2], rect[3]);
}

// surface_getpixel_ext(id, x, y): 0xAABBGGRR as an unsigned number; 0 outside the surface.
FUNCTION_BUILTIN(F_SurfaceGetpixelExt)
{
    const int32_t id = Graphic_Int(args, 0);
    if (!Graphic_SurfaceExists(id))
        return;
    const int32_t x = Function_RoundInt32(Graphic_Float(args, 1));
    const int32_t y = Function_RoundInt32(Graphic_Float(args, 2));
    if (x < 0 || y < 0 || x >= Graphic_SurfaceWidth(id) || y >= Graphic_SurfaceHeight(id))
        return;
    uint32_t* pixel = Graphics::ReadTextureRect(Graphic_SurfaceDeviceTexture(id), x, y, 1, 1);
    if (pixel == nullptr)
        return;
    const uint32_t argb = pixel[0];
    MemoryManager::Free(pixel);
    const uint32_t abgr = (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
    Function_SetReal(result, abgr);
}
FUNCTION_BUILTIN(F_SurfaceGetpixel)
{
    F_SurfaceGetpixelExt(result, self, other, argc, args);
    if (result->Kind() == VALUE_REAL)
        result->real = static_cast<double>(static_cast<uint32_t>(result->real) & 0xFFFFFFu);
}

// surface_copy(dest, x, y, src).
FUNCTION_BUILTIN(F_SurfaceCopy)
{
    const int32_t destination = Graphic_Int(args, 0);
    const int32_t source = Graphic_Int(args, 3);
    int32_t at[2];
    if (!Graphic_SurfaceExists(destination) || !Graphic_SurfaceExists(source) || !Graphic_Pixels(args, 1, 2, at))
        return;
    Graphics::CopyTextureRect(Graphic_SurfaceDeviceTexture(destination), at[0], at[1],
                              Graphic_SurfaceDeviceTexture(source), 0, 0, Graphic_SurfaceWidth(source),
                              Graphic_SurfaceHeight(source));
}

// surface_copy_part(dest, x, y, src, xs, ys, w, h).
FUNCTION_BUILTIN(F_SurfaceCopyPart)
{
    const int32_t destination = Graphic_Int(args, 0);
    const int32_t source = Graphic_Int(args, 3);
    int32_t at[2], part[4];
    if (!Graphic_SurfaceExists(destination) || !Graphic_SurfaceExists(source) || !Graphic_Pixels(args, 1, 2, at) ||
        !Graphic_Pixels(args, 4, 4, part))
        return;
    Graphics::CopyTextureRect(Graphic_SurfaceDeviceTexture(destination), at[0], at[1],
                              Graphic_SurfaceDeviceTexture(source), part[0], part[1], part[2], part[3]);
}
