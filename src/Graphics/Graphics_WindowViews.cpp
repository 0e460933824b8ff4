// The view mappings and the mapping of points between window and room.
#include "Base/Base_Numeric.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Window.h"
#include "Graphics_API/Graphics_Device.h"
#include "IO/IO_Main.h"
#include "Room/Room_Main.h"
#include "Room/Room_Views.h"
#include "Run/Run_State.h"

#include <cmath>

namespace {

// Shared by both directions of mapping. s_inUse must equal the number of entries whose inUse is
// true, so the two change together, in reset, set and clear below.
GR_ViewMapping s_mappings[kViewMappings];
int32_t s_inUse = 0;

int32_t Trunc(float v)
{
    return Num_TruncateToInt32(v);
}

// std::round takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int32_t RoundView(float v)
{
    return Num_TruncateToInt32(std::round(v));
}

// The id is checked before it is used for the lookup, and both sizes must be positive, so width
// and height switch to the back buffer as a pair.
bool ApplicationSurfaceExists()
{
    return GR_ApplicationSurface.id >= 0 && GR_Surface_Exists(GR_ApplicationSurface.id) &&
           GR_ApplicationSurface.width > 0 && GR_ApplicationSurface.height > 0;
}

// Turns (u, v) about the origin by `radians`.
void Turn(float radians, float u, float v, float* x, float* y)
{
    // A quarter turn shows the direction: cos is 0 and sin is 1, so (1, 0) becomes (0, -1).
    // Callers subtract a centre first and add it back afterwards.
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    *x = c * u + s * v;
    *y = -s * u + c * v;
}

}  // namespace

// Puts every field back to its default, surface -1 included, whereas clearing one mapping only
// drops its inUse flag.
void GR_Window_ResetViewMappings()
{
    for (GR_ViewMapping& mapping : s_mappings)
        mapping = GR_ViewMapping{};
    s_inUse = 0;
}

void GR_Window_SetViewMapping(int32_t index, int32_t portX, int32_t portY, int32_t portWidth, int32_t portHeight,
                              float viewX, float viewY, float viewWidth, float viewHeight, float angle, int32_t surface)
{
    if (index < 0 || index >= kViewMappings)
        return;
    GR_ViewMapping& mapping = s_mappings[index];
    // Setting an index again replaces its entry without counting it twice.
    if (!mapping.inUse)
        ++s_inUse;
    mapping = GR_ViewMapping{true,
                             viewX,
                             viewY,
                             viewWidth,
                             viewHeight,
                             static_cast<float>(portX),
                             static_cast<float>(portY),
                             static_cast<float>(portWidth),
                             static_cast<float>(portHeight),
                             angle,
                             surface};
}

void GR_Window_ClearViewMapping(int32_t index)
{
    if (index < 0 || index >= kViewMappings)
        return;
    // Clearing an unused entry leaves the count alone, so repeated clears cannot push it below
    // zero.
    if (s_mappings[index].inUse)
        --s_inUse;
    s_mappings[index].inUse = false;
}

const GR_ViewMapping* GR_Window_GetViewMapping(int32_t index)
{
    // The pointer leads into the live table, and an unused entry is returned too, perhaps with old
    // rectangles, so callers must test inUse.
    return index >= 0 && index < kViewMappings ? &s_mappings[index] : nullptr;
}

int32_t GR_Window_ViewMappingsInUse()
{
    return s_inUse;
}

int32_t GR_GetRenderWidth()
{
    return ApplicationSurfaceExists() ? GR_ApplicationSurface.width : g_GraphicsDevice.backBufferWidth;
}

int32_t GR_GetRenderHeight()
{
    return ApplicationSurfaceExists() ? GR_ApplicationSurface.height : g_GraphicsDevice.backBufferHeight;
}

// Takes a snapshot by value, so one mapping works with a single set of numbers. The client size is
// 0 while no main window is set, and the view mapping then fails.
GR_WindowMetrics GR_Window_CurrentMetrics()
{
    GR_WindowMetrics m;
    m.clientWidth = GR_Window_GetWidth();
    m.clientHeight = GR_Window_GetHeight();
    m.backWidth = g_GraphicsDevice.backBufferWidth;
    m.backHeight = g_GraphicsDevice.backBufferHeight;
    m.surfaceWidth = GR_GetRenderWidth();
    m.surfaceHeight = GR_GetRenderHeight();
    m.keepAspect = g_GraphicsDevice.keepAspect != 0;
    m.portScaleX = Room_GetPortScaleX();
    m.portScaleY = Room_GetPortScaleY();
    if (const CGameRoom* room = Run_CurrentRoom()) {
        m.hasRoom = true;
        m.roomWidth = room->width;
        m.roomHeight = room->height;
    }
    return m;
}

void GR_Window_ApplicationSurfaceRectOf(const GR_WindowMetrics& m, int32_t* left, int32_t* top, int32_t* right,
                                        int32_t* bottom)
{
    const int32_t W = m.backWidth;
    const int32_t H = m.backHeight;
    int32_t rect[4] = {0, 0, W, H};
    // Without a surface size there is no aspect to keep.
    if (m.keepAspect && m.surfaceWidth > 0 && m.surfaceHeight > 0) {
        const float a = static_cast<float>(m.surfaceWidth) / static_cast<float>(m.surfaceHeight);
        // The back buffer is taller than the surface's shape, so the width is filled and bars go
        // above and below. An 800x800 buffer with a 400x200 surface has a = 2 and 800 > 400, so h
        // = 400, t = 200 and the rectangle is 0, 200, 800, 600.
        if (static_cast<float>(H) > static_cast<float>(W) / a) {
            const float h = static_cast<float>(m.surfaceHeight) / static_cast<float>(m.surfaceWidth) * W;
            const int32_t t = Trunc((static_cast<float>(H) - h) * 0.5f);
            rect[1] = t;
            rect[3] = Trunc(static_cast<float>(t) + h);
        } else {
            // Here the height is filled and bars go left and right: a 1000x400 buffer with a
            // square surface gives w = 400, l = 300 and a right edge of 700. Equal shapes also
            // come here and get no bars.
            const float w = static_cast<float>(H) * a;
            const int32_t l = Trunc((static_cast<float>(W) - w) * 0.5f);
            rect[0] = l;
            rect[2] = Trunc(static_cast<float>(l) + w);
        }
    }
    int32_t* outs[4] = {left, top, right, bottom};
    for (int32_t i = 0; i < 4; ++i) {
        // Each output may be null; the mapping functions below ask for the left and top only.
        if (outs[i] != nullptr)
            *outs[i] = rect[i];
    }
}

void GR_Window_GetApplicationSurfaceRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom)
{
    GR_Window_ApplicationSurfaceRectOf(GR_Window_CurrentMetrics(), left, top, right, bottom);
}

bool GR_Window_ViewWindowToRoomOf(const GR_WindowMetrics& m, int32_t view, float windowX, float windowY, int32_t* roomX,
                                  int32_t* roomY)
{
    const GR_ViewMapping* mapping = GR_Window_GetViewMapping(view);
    // The port size is the divisor in this direction; the view size may be zero here.
    if (mapping == nullptr || !mapping->inUse || mapping->portWidth == 0 || mapping->portHeight == 0)
        return false;
    int32_t left = 0;
    int32_t top = 0;
    GR_Window_ApplicationSurfaceRectOf(m, &left, &top, nullptr, nullptr);
    // The bars are equal on both sides, so twice the left or top offset comes off the client size,
    // leaving the part the surface covers.
    const float width = static_cast<float>(m.clientWidth - 2 * left);
    const float height = static_cast<float>(m.clientHeight - 2 * top);
    // A minimised window has no client area to map from.
    if (width <= 0 || height <= 0 || m.portScaleX == 0 || m.portScaleY == 0)
        return false;
    // Scales to surface pixels, undoes the port scale and drops the fraction before the view is
    // applied. With a 1280 client, a 640 surface, no bars and scale 1, window x 101 gives 50.5,
    // then 50; a port at 0 of width 640 showing a view of width 320 at 100 makes that 25, so room
    // x is 125.
    const float x = static_cast<float>(Trunc(windowX * (static_cast<float>(m.surfaceWidth) / width) / m.portScaleX) -
                                       Trunc(mapping->portX));
    const float y = static_cast<float>(Trunc(windowY * (static_cast<float>(m.surfaceHeight) / height) / m.portScaleY) -
                                       Trunc(mapping->portY));
    const float dx = x * mapping->viewWidth / mapping->portWidth;
    const float dy = y * mapping->viewHeight / mapping->portHeight;
    // Angles under a hundredth of a degree count as none, which skips the turn about the centre.
    if (std::fabs(mapping->angle) < 0.01f) {
        *roomX = RoundView(mapping->viewX + dx);
        *roomY = RoundView(mapping->viewY + dy);
        return true;
    }
    float tx = 0;
    float ty = 0;
    // The offset is already in room units, so it turns about the view's centre. The angle is
    // negated here and positive in RoomToWindowExact, which goes the other way.
    Turn(-mapping->angle * 3.1415927f / 180.0f, dx - mapping->viewWidth / 2, dy - mapping->viewHeight / 2, &tx, &ty);
    *roomX = RoundView(tx + mapping->viewX + mapping->viewWidth / 2);
    *roomY = RoundView(ty + mapping->viewY + mapping->viewHeight / 2);
    return true;
}

bool GR_Window_ViewWindowToRoom(int32_t view, float windowX, float windowY, int32_t* roomX, int32_t* roomY)
{
    return GR_Window_ViewWindowToRoomOf(GR_Window_CurrentMetrics(), view, windowX, windowY, roomX, roomY);
}

void GR_Window_WindowToRoomViewsOf(const GR_WindowMetrics& m, float windowX, float windowY, int32_t* roomX,
                                   int32_t* roomY)
{
    int32_t left = 0;
    int32_t top = 0;
    GR_Window_ApplicationSurfaceRectOf(m, &left, &top, nullptr, nullptr);
    const float x = windowX - static_cast<float>(left);
    const float y = windowY - static_cast<float>(top);
    if (s_inUse > 0) {
        // Runs from the highest index down, so where views overlap the higher index wins.
        for (int32_t view = kViewMappings - 1; view >= 0; --view) {
            const GR_ViewMapping& mapping = s_mappings[view];
            if (!mapping.inUse || !GR_Window_ViewWindowToRoomOf(m, view, x, y, roomX, roomY))
                continue;
            const float rx = static_cast<float>(*roomX);
            const float ry = static_cast<float>(*roomY);
            // Tests the rounded room point, with the right and bottom edges excluded: in a view
            // from 0 to 320, 319.6 rounds to 320 and falls outside.
            if (mapping.viewX <= rx && rx < mapping.viewX + mapping.viewWidth && mapping.viewY <= ry &&
                ry < mapping.viewY + mapping.viewHeight)
                return;
        }
        // No view holds the point, so the outputs keep the result of the lowest view that could
        // map it, or stay untouched if none could. The plain room scaling is not tried.
        return;
    }
    // Without a room the scale stays 1 and only the bars are taken off. With one, the whole room
    // spans the covered client area: a room 320 wide over 1280 turns x 641 into 160.25, then 160.
    float scaleX = 1;
    float scaleY = 1;
    if (m.hasRoom) {
        const int32_t width = m.clientWidth - 2 * left;
        const int32_t height = m.clientHeight - 2 * top;
        // Leaves the outputs as the caller set them, so they need a value beforehand.
        if (width <= 0 || height <= 0)
            return;
        scaleX = static_cast<float>(m.roomWidth) / static_cast<float>(width);
        scaleY = static_cast<float>(m.roomHeight) / static_cast<float>(height);
    }
    *roomX = Trunc(x * scaleX);
    *roomY = Trunc(y * scaleY);
}

void GR_Window_WindowToRoomViews(float windowX, float windowY, int32_t* roomX, int32_t* roomY)
{
    GR_Window_WindowToRoomViewsOf(GR_Window_CurrentMetrics(), windowX, windowY, roomX, roomY);
}

namespace {

// The window point of a room point through a usable mapping, unrounded.
bool RoomToWindowExact(int32_t view, float roomX, float roomY, float* windowX, float* windowY)
{
    const GR_ViewMapping* mapping = GR_Window_GetViewMapping(view);
    // The view size is the divisor in this direction. On false nothing is written, and both
    // callers rely on that.
    if (mapping == nullptr || !mapping->inUse || mapping->viewWidth == 0 || mapping->viewHeight == 0)
        return false;
    // Scales the offset inside the view to port units: room x 260 in a view at 100 of width 320,
    // with a port of width 640, gives 320, to which portX is added.
    const float dx = (roomX - mapping->viewX) * mapping->portWidth / mapping->viewWidth;
    const float dy = (roomY - mapping->viewY) * mapping->portHeight / mapping->viewHeight;
    if (std::fabs(mapping->angle) < 0.01f) {
        *windowX = mapping->portX + dx;
        *windowY = mapping->portY + dy;
        return true;
    }
    float tx = 0;
    float ty = 0;
    Turn(mapping->angle * 3.1415927f / 180.0f, dx - mapping->portWidth / 2, dy - mapping->portHeight / 2, &tx, &ty);
    *windowX = tx + mapping->portX + mapping->portWidth / 2;
    *windowY = ty + mapping->portY + mapping->portHeight / 2;
    return true;
}

}  // namespace

void GR_Window_RoomToWindow(int32_t view, float roomX, float roomY, int32_t* windowX, int32_t* windowY)
{
    float x = roomX;
    float y = roomY;
    // The result can be ignored because x and y already hold the room point and change only on
    // success.
    RoomToWindowExact(view, roomX, roomY, &x, &y);
    *windowX = RoundView(x);
    *windowY = RoundView(y);
}

void GR_Window_MapThroughView(int32_t view, float roomX, float roomY)
{
    float x = roomX;
    float y = roomY;
    RoomToWindowExact(view, roomX, roomY, &x, &y);
    // Passes the unrounded point on; GR_Window_MouseSet cuts off the fraction, so 10.7 moves the
    // mouse to 10 where GR_Window_RoomToWindow would report 11.
    GR_Window_MouseSet(x, y);
}

// Does nothing when no mapping is in use. The search stops at the first one in use, even if its
// view has no size, and the room point then passes through unchanged.
void GR_Window_MouseSetRoom(float roomX, float roomY)
{
    for (int32_t view = 0; view < kViewMappings; ++view) {
        if (s_mappings[view].inUse) {
            GR_Window_MapThroughView(view, roomX, roomY);
            return;
        }
    }
}

void GR_Window_DeviceMouseRoom(int32_t* x, int32_t* y, int32_t device)
{
    if (device < 0 || device >= IO_MOUSE_DEVICES) {
        *x = 0;
        *y = 0;
        return;
    }
    *x = IO_GetMouseX(device);
    *y = IO_GetMouseY(device);
    // The outputs already hold the window position, which is what remains when the mapping leaves
    // them untouched. They go in by value as well, so writing the results cannot disturb the
    // input.
    if (Run_CurrentRoom() != nullptr)
        GR_Window_WindowToRoomViews(static_cast<float>(*x), static_cast<float>(*y), x, y);
}

// Both coordinates are worked out even for one, because the view under the mouse and any turn
// depend on x and y together.
int32_t GR_Window_ViewsMouseGetX(int32_t device)
{
    int32_t x = 0;
    int32_t y = 0;
    GR_Window_DeviceMouseRoom(&x, &y, device);
    return x;
}

int32_t GR_Window_ViewsMouseGetY(int32_t device)
{
    int32_t x = 0;
    int32_t y = 0;
    GR_Window_DeviceMouseRoom(&x, &y, device);
    return y;
}

namespace {

void ViewMouse(int32_t view, int32_t* x, int32_t* y)
{
    // Fills in the fallback first; the call through the requested view overwrites it only when
    // that view can be mapped.
    GR_Window_DeviceMouseRoom(x, y, 0);
    const GR_WindowMetrics m = GR_Window_CurrentMetrics();
    int32_t left = 0;
    int32_t top = 0;
    // GR_Window_ViewWindowToRoomOf measures from the surface's corner, so the bars must come off
    // the mouse position first.
    GR_Window_ApplicationSurfaceRectOf(m, &left, &top, nullptr, nullptr);
    GR_Window_ViewWindowToRoomOf(m, view, static_cast<float>(IO_GetMouseX(0) - left),
                                 static_cast<float>(IO_GetMouseY(0) - top), x, y);
}

}  // namespace

int32_t GR_Window_ViewMouseGetX(int32_t view)
{
    int32_t x = 0;
    int32_t y = 0;
    ViewMouse(view, &x, &y);
    return x;
}

int32_t GR_Window_ViewMouseGetY(int32_t view)
{
    int32_t x = 0;
    int32_t y = 0;
    ViewMouse(view, &x, &y);
    return y;
}

int32_t GR_Window_MouseGetX()
{
    return IO_GetMouseX(0);
}

int32_t GR_Window_MouseGetY()
{
    return IO_GetMouseY(0);
}
