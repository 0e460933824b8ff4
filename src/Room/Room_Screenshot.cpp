#include "Room/Room_Screenshot.h"

#include <algorithm>

#include "Graphics/Graphics_Interface.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics_API/Graphics_Device.h"
#include "Room/Room_Draw.h"

namespace {

// The application surface's rectangle, cut to the surface; nullptr when nothing is left.
uint32_t* GrabApplicationSurface(int32_t fullWidth, int32_t fullHeight, int32_t x, int32_t y, int32_t* width,
                                 int32_t* height)
{
    const int32_t id = GR_ApplicationSurface.id;
    x = std::max(x, 0);
    y = std::max(y, 0);
    const int32_t w = std::min({*width, fullWidth - x, GR_Surface_GetWidth(id) - x});
    const int32_t h = std::min({*height, fullHeight - y, GR_Surface_GetHeight(id) - y});
    *width = std::max(w, 0);
    *height = std::max(h, 0);
    if (w <= 0 || h <= 0)
        return nullptr;
    return GR_Surface_GrabRect(id, x, y, w, h);
}

}  // namespace

uint32_t* Room_GrabScreenshot(int32_t fullWidth, int32_t fullHeight, int32_t x, int32_t y, int32_t* width,
                              int32_t* height)
{
    const bool beforeSurface = Room_IsDrawingBeforeSurfaceShown() && GR_Surface_Exists(GR_ApplicationSurface.id);
    // The window shows the screen and the application surface without their alpha; a surface of
    // the game's own is saved as it is.
    const D3DTexture* target = Graphics::CurrentTargetTexture;
    const bool opaque = beforeSurface || target == nullptr ||
                        target == GR_Surface_GetDeviceTexture(GR_ApplicationSurface.id);
    uint32_t* pixels = beforeSurface ? GrabApplicationSurface(fullWidth, fullHeight, x, y, width, height)
                                     : Graphics::GrabScreenRect(fullWidth, fullHeight, x, y, width, height);
    if (pixels != nullptr && opaque) {
        const int64_t count = static_cast<int64_t>(*width) * *height;
        for (int64_t i = 0; i < count; ++i)
            pixels[i] |= 0xFF000000u;
    }
    return pixels;
}
