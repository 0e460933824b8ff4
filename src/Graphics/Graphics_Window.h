// The window's display mapping: the 32 view mappings that room drawing refreshes every frame,
// where the application surface lies in the window, and the mapping of points between window
// and room through the views. Main thread only.
#pragma once

#include "Graphics/Graphics_Interface.h"

#include <cstdint>

inline constexpr int32_t kViewMappings = 32;

struct GR_ViewMapping {
    bool inUse = false;
    float viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
    float portX = 0, portY = 0, portWidth = 0, portHeight = 0;
    float angle = 0;  // degrees
    int32_t surface = -1;
};

// What the mapping reads of the window, the device, the application surface and the room.
struct GR_WindowMetrics {
    int32_t clientWidth = 0;  // the window's client area
    int32_t clientHeight = 0;
    int32_t backWidth = 0;  // the back buffer
    int32_t backHeight = 0;
    int32_t surfaceWidth = 0;  // the application surface
    int32_t surfaceHeight = 0;
    bool keepAspect = false;
    float portScaleX = 1;
    float portScaleY = 1;
    bool hasRoom = false;
    int32_t roomWidth = 0;
    int32_t roomHeight = 0;
};

// The metrics as they stand now.
GR_WindowMetrics GR_Window_CurrentMetrics();
// Null for an index out of 0..31.
const GR_ViewMapping* GR_Window_GetViewMapping(int32_t index);
int32_t GR_Window_ViewMappingsInUse();

// Where the application surface lies in the back buffer, letterboxed when the aspect is kept.
void GR_Window_ApplicationSurfaceRectOf(const GR_WindowMetrics& m, int32_t* left, int32_t* top, int32_t* right,
                                        int32_t* bottom);
// A window point (measured from the application surface's corner) through one view; false with
// the outputs untouched for a view out of range, unused, with a zero port, or when the window
// has no client area.
bool GR_Window_ViewWindowToRoomOf(const GR_WindowMetrics& m, int32_t view, float windowX, float windowY, int32_t* roomX,
                                  int32_t* roomY);
bool GR_Window_ViewWindowToRoom(int32_t view, float windowX, float windowY, int32_t* roomX, int32_t* roomY);
// A window point through the view under it, or the plain room scaling without mappings.
void GR_Window_WindowToRoomViewsOf(const GR_WindowMetrics& m, float windowX, float windowY, int32_t* roomX,
                                   int32_t* roomY);
void GR_Window_WindowToRoomViews(float windowX, float windowY, int32_t* roomX, int32_t* roomY);
// A room point to the window through one view; the outputs are the rounded room point when the
// view is out of range, unused or has no size.
void GR_Window_RoomToWindow(int32_t view, float roomX, float roomY, int32_t* windowX, int32_t* windowY);
// Moves the mouse to a room point through one view, or through the lowest mapping in use.
void GR_Window_MapThroughView(int32_t view, float roomX, float roomY);
void GR_Window_MouseSetRoom(float roomX, float roomY);
// Room position of a mouse device (0, 0 for a device out of 0..9; the window position without a room).
void GR_Window_DeviceMouseRoom(int32_t* x, int32_t* y, int32_t device);
// Mouse device 0 through one view; mouse_x and mouse_y when the view has no usable mapping.
int32_t GR_Window_ViewMouseGetX(int32_t view);
int32_t GR_Window_ViewMouseGetY(int32_t view);
// Mouse device 0 in window coordinates.
int32_t GR_Window_MouseGetX();
int32_t GR_Window_MouseGetY();

// Window operations (the SDL half).
void GR_Window_SetPosition(int32_t x, int32_t y);
int32_t GR_Window_GetX();
int32_t GR_Window_GetY();
void GR_Window_Center();
// Ignored in full screen; asks for a display change when the size differs.
void GR_Window_SetSize(int32_t width, int32_t height);
// The window system gave the window this client size (a player dragged its border): ignored in
// full screen; otherwise, when it is not the size drawn at, the next display reset draws at it and
// leaves the window as it is, where it is.
void GR_Window_OnClientResized(int32_t width, int32_t height);
void GR_Window_SetRectangle(int32_t x, int32_t y, int32_t width, int32_t height);
bool GR_Window_GetFullscreen();
// The client size the window code wants (set by GR_Window_SetSize), -1 when none.
void GR_Window_GetWantedSize(int32_t* width, int32_t* height);
// Moves the cursor to a client point while the window has the input focus.
void GR_Window_MouseSet(float x, float y);
