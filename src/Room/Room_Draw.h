// Room drawing: the room is drawn view by view into the application surface, which is then drawn
// into the window with the GUI layer over it. Main thread only.
#pragma once

#include <cstdint>

class CGameRoom;

// The subtypes of the draw event (EVENT_DRAW) that room drawing runs.
enum RoomDrawSubtype : int32_t {
    DRAW_NORMAL = 0,
    DRAW_GUI = 64,
    DRAW_BEGIN = 72,
    DRAW_END = 73,
    DRAW_GUI_BEGIN = 74,
    DRAW_GUI_END = 75,
    DRAW_PRE = 76,
    DRAW_POST = 77,
};

// A room area {left, top, right, bottom}.
struct RoomDrawRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Settings the display builtins write and room drawing reads.
struct RoomDrawSettings {
    uint8_t drawApplicationSurface = 1;  // copy the application surface into the window
    int32_t guiWidth = -1;               // -1: not set
    int32_t guiHeight = -1;
    uint8_t guiMaximise = 0;
    float guiScaleX = 1;
    float guiScaleY = 1;
    float guiOffsetX = kNotGiven;
    float guiOffsetY = kNotGiven;

    static constexpr float kNotGiven = 2147483648.0f;  // a GUI offset that was not given
};
extern RoomDrawSettings g_RoomDraw;

// The view being drawn (0 outside view drawing; the builtin variable view_current); the room area it
// shows is the sprite cull rectangle (Sprite_SetCullRect).
int32_t Room_GetCurrentView();
// Sets it (the run globals' reset; room drawing sets it for each view it draws).
void Room_SetCurrentView(int32_t view);
// Whether the GUI events are running.
bool Room_IsDrawingGui();
// Whether the Post-Draw events are running in a frame whose application surface is drawn into the
// window after them: the frame is not on the screen yet, and the surface will cover it.
bool Room_IsDrawingBeforeSurfaceShown();

// Draws the current room for this frame (nothing without a current room).
void Room_Draw();
// Draws one room area into the current target.
void Room_DrawView(const RoomDrawRect& rect);
// Runs a draw event for every live, visible instance that has it, deepest first; with `clear`
// the target is cleared with the window colour just before the first. Answers whether it cleared.
bool Room_PerformDrawEventCleared(const RoomDrawRect& rect, int32_t type, int32_t subtype, bool clear);
void Room_PerformDrawEvent(const RoomDrawRect& rect, int32_t type, int32_t subtype);
// Draws a surface into the window area, letterboxed with `keepAspect`; false when the surface
// has no texture. `clearUnder` clears the target to the window colour first (GR_DrawClear), or
// only its depth and stencil where the surface is copied over the whole target.
bool Room_DrawApplicationSurface(int32_t surface, float x, float y, float width, float height, bool keepAspect,
                                 bool filter, bool setStates, bool clearUnder = false);
// The placement of a w x h surface in the area, letterboxed: {x, y, width, height}.
void Room_ApplicationSurfacePlacement(float surfaceWidth, float surfaceHeight, float x, float y, float width,
                                      float height, bool keepAspect, float out[4]);
// The drawing area a room asks for: with views, the furthest right and bottom edges of the
// visible views' ports (at least 8); without, the room's size; limited to the screen's size.
void Room_WindowSizeFor(const CGameRoom& room, int32_t screenWidth, int32_t screenHeight, int32_t* width,
                        int32_t* height);
// Sizes the drawing area for the current room (nothing without a device or a room).
void Room_ResizeWindow();
// The view matrix of the GUI layer.
void Display_SetGuiTransform();
