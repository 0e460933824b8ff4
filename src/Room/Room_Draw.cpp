// Room_Draw: the application surface, the views, the pre-draw, post-draw and GUI events and the
// copy of the application surface into the window.
#include "Room/Room_Draw.h"

#include "Base/Base_Console.h"
#include "Code/Code_Error.h"
#include "Graphics/Graphics_3D.h"
#include "Graphics/Graphics_Colour.h"
#include "Graphics/Graphics_RenderStates.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Window.h"
#include "Graphics_API/Graphics_Device.h"
#include "Graphics_API/Graphics_Display.h"
#include "IO/IO_Main.h"
#include "Object/Event_Main.h"
#include "Object/Object_Main.h"
#include "Room/Room_Main.h"
#include "Room/Room_Views.h"
#include "Run/Run_State.h"
#include "Services/Debug.h"
#include "Dialog/Dialog_InputQuery.h"
#include "Graphics/Graphics_Interface.h"
#include "Support/Support_Vector.h"

#include <algorithm>
#include <cmath>

// Draws one frame of the current room. Room_Draw makes sure the application surface exists, runs
// Pre-Draw on the window, draws the room or its views onto the surface, runs Post-Draw, puts the
// surface into the window and ends with the GUI events, the cursor sprite and the queued dialog.
// These steps share the viewport, the matrices, the port scale and the surface target, so each
// sets what it needs and the port scale, 3D mode and hidden setting are put back afterwards. The
// current view and two phase flags are file state that event code can ask for through the small
// getters.
RoomDrawSettings g_RoomDraw;

namespace {

int32_t s_currentView = 0;
bool s_drawingGui = false;
bool s_drawingBeforeSurface = false;

// Graphics::Clear's flags: depth and stencil without the colour.
constexpr uint32_t kClearDepthStencil = 6;

RoomDrawRect WindowRect(int32_t width, int32_t height)
{
    return RoomDrawRect{0, 0, width, height};
}

// A surface that no longer exists is made again at the size it last had; the window's size is used
// only when either remembered side is not positive.
void EnsureApplicationSurface(int32_t windowWidth, int32_t windowHeight)
{
    GR_ApplicationSurfaceState& app = GR_ApplicationSurface;
    if (app.id < 0 || !GR_Surface_Exists(app.id)) {
        if (app.width <= 0 || app.height <= 0) {
            app.width = windowWidth;
            app.height = windowHeight;
        }
        const int32_t width = app.width;
        const int32_t height = app.height;
        app.id = GR_Surface_Create(width, height, -1);
        app.width = width;
        app.height = height;
        DebugConsole.Output("Application Surface created: w=%d, h=%d\n", width, height);
    }
    // Handled after the creation, so a request made before there was a surface is served in the
    // same call: a 640x480 surface can be created and at once resized to 1280x720. The flag is
    // lowered first, so one request resizes once.
    if (app.resizeRequested != 0) {
        app.resizeRequested = 0;
        GR_Surface_Resize(app.id, app.resizeWidth, app.resizeHeight);
        app.width = app.resizeWidth;
        app.height = app.resizeHeight;
        DebugConsole.Output("Application Surface resized: w=%d, h=%d\n", app.width, app.height);
    }
}

// The area drawn for a view: widened by half the other side on every side when it is turned.
RoomDrawRect ViewArea(const RoomView& view)
{
    // Tiny angles count as unturned and keep the exact view rectangle.
    if (std::fabs(view.angle) < 0.001f)
        return RoomDrawRect{view.viewX, view.viewY, view.viewX + view.viewWidth, view.viewY + view.viewHeight};
    // Half the sum of both sides is at least half the diagonal, so the area covers the view at any
    // angle. A 640x480 view at 0,0 gives left 0 - 240, top 0 - 320, right 640 + 240 and bottom 480
    // + 320: {-240, -320, 880, 800}.
    return RoomDrawRect{view.viewX - view.viewHeight / 2, view.viewY - view.viewWidth / 2,
                        view.viewX + view.viewWidth + view.viewHeight / 2,
                        view.viewY + view.viewHeight + view.viewWidth / 2};
}

void DrawViews(CGameRoom& room)
{
    // Cleared once before the loop, on the target all views share. Doing it per view would wipe
    // the views drawn before, and a view's own surface is not touched by it.
    if (room.clearViewAreas != 0)
        GR_DrawClear(GR_Window_GetColour());
    for (int32_t i = 0; i < ROOM_SLOTS; ++i) {
        const RoomView& view = room.views[i];
        if (view.visible == 0)
            continue;
        s_currentView = i;
        const float savedX = Room_GetPortScaleX();
        const float savedY = Room_GetPortScaleY();
        bool surfaceSet = false;
        // What is batched so far belongs to the shared target and has to go out before the target
        // changes. If the surface is gone or cannot be set, the view is drawn on the shared target
        // instead, with the port scale unchanged.
        if (view.surface != -1) {
            Graphics::Flush();
            if (GR_Surface_Exists(view.surface) && GR_Surface_SetTarget(view.surface)) {
                surfaceSet = true;
                Room_SetPortScale(1.0f, 1.0f);
            }
        }
        // Read again because a view with its own surface has just set the scale to 1. Otherwise
        // ports are scaled to the shared target: a port 320 wide at scale 2 fills 640 pixels.
        const float sx = Room_GetPortScaleX();
        const float sy = Room_GetPortScaleY();
        GR_SetViewport(static_cast<int32_t>(static_cast<float>(view.portX) * sx),
                       static_cast<int32_t>(static_cast<float>(view.portY) * sy),
                       static_cast<int32_t>(static_cast<float>(view.portWidth) * sx),
                       static_cast<int32_t>(static_cast<float>(view.portHeight) * sy));
        // The projection takes the view's true size and angle; the widened ViewArea only tells
        // Room_DrawView what may be visible.
        GR_SetViewProjection(static_cast<float>(view.viewX), static_cast<float>(view.viewY),
                             static_cast<float>(view.viewWidth), static_cast<float>(view.viewHeight), view.angle);
        Room_DrawView(ViewArea(view));
        // Reset only after a successful set. An extra reset would upset the surface stack that
        // Room_Draw checks once the room is drawn.
        if (surfaceSet) {
            GR_Surface_ResetTarget();
            Room_SetPortScale(savedX, savedY);
        }
    }
    Graphics::Flush();
}

void DrawRoomArea(CGameRoom& room)
{
    if (room.viewsEnabled != 0) {
        DrawViews(room);
        return;
    }
    s_currentView = 0;
    Graphics::Flush();
    // Without views the whole room is fitted to the whole surface, so a 1000x500 room on a 500x250
    // surface appears at half size.
    GR_SetViewport(0, 0, GR_ApplicationSurface.width, GR_ApplicationSurface.height);
    GR_SetViewProjection(0.0f, 0.0f, static_cast<float>(room.width), static_cast<float>(room.height), 0.0f);
    Room_DrawView(RoomDrawRect{0, 0, room.width, room.height});
}

void DrawGui(int32_t width, int32_t height)
{
    GR_SetViewport(0, 0, width, height);
    // Raised around all three passes, so code called from them can learn through Room_IsDrawingGui
    // that it draws in GUI coordinates.
    s_drawingGui = true;
    const Matrix4 projection =
        Matrix4::Orthographic(static_cast<float>(width), -static_cast<float>(height), 1.0f, 32000.0f);
    Graphics::SetMatrix(1, projection.m);
    Display_SetGuiTransform();
    // Sprites outside the cull rectangle are skipped, and the last view's rectangle means nothing
    // in GUI coordinates, so a very large one replaces it.
    const RoomDrawRect everywhere{-100000, -100000, 100000, 100000};
    Room_PerformDrawEvent(everywhere, EVENT_DRAW, DRAW_GUI_BEGIN);
    Room_PerformDrawEvent(everywhere, EVENT_DRAW, DRAW_GUI);
    Room_PerformDrawEvent(everywhere, EVENT_DRAW, DRAW_GUI_END);
    s_drawingGui = false;
}

// The game's cursor sprite over everything, at the mouse in window coordinates; its frame advances
// once per drawn frame.
void DrawCursorSprite(int32_t width, int32_t height)
{
    // Kept between calls and between rooms; it stands still while no cursor sprite is set.
    static int32_t s_cursorFrame = 0;
    CSprite* sprite = Sprite_Get(g_Run.cursorSprite);
    if (sprite == nullptr)
        return;
    Matrix4 view = Matrix4::Identity();
    // Replaces the GUI transform, so GUI scale and offsets do not affect the cursor, but relies on
    // the projection DrawGui has set. In a window 640 wide, mouse x 0 lands at -320, the left
    // edge.
    view.At(3, 0) = -static_cast<float>(width) / 2.0f;
    view.At(3, 1) = -static_cast<float>(height) / 2.0f;
    view.At(3, 2) = 1.0f;  // onto the GUI projection's near plane, as the GUI transform does
    Graphics::SetMatrix(0, view.m);
    sprite->DrawExt(s_cursorFrame, static_cast<float>(IO_GetMouseX(0)), static_cast<float>(IO_GetMouseY(0)), 1.0f, 1.0f,
                    0.0f, 0xFFFFFF, 1.0f);
    // Starts again at 0, since adding 1 to INT32_MAX would overflow a signed integer, which is
    // undefined.
    s_cursorFrame = s_cursorFrame == INT32_MAX ? 0 : s_cursorFrame + 1;
}

}  // namespace

int32_t Room_GetCurrentView()
{
    return s_currentView;
}

void Room_SetCurrentView(int32_t view)
{
    s_currentView = view;
}

bool Room_IsDrawingGui()
{
    return s_drawingGui;
}

bool Room_IsDrawingBeforeSurfaceShown()
{
    return s_drawingBeforeSurface;
}

// Only the surface steps depend on an open device; without one the events and the room drawing
// still run, straight on the current target. The order is fixed by what covers what: window clear,
// Post-Draw, application surface, GUI, cursor, dialog.
void Room_Draw()
{
    ProfilerScope profile(6, 11);
    CGameRoom* room = Run_CurrentRoom();
    if (room == nullptr)
        return;
    const int32_t width = g_GraphicsDevice.backBufferWidth;
    const int32_t height = g_GraphicsDevice.backBufferHeight;
    const bool device = Graphics::IsOpen();
    if (device)
        EnsureApplicationSurface(width, height);

    // Viewport and projection both span the back buffer, so Pre-Draw code works in window pixels.
    GR_SetViewport(0, 0, width, height);
    GR_SetViewProjection(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f);
    Room_SetPortScale(1.0f, 1.0f);
    const bool cleared =
        Room_PerformDrawEventCleared(WindowRect(width, height), EVENT_DRAW, DRAW_PRE, room->clearDisplay);
    // The clear is done by Room_PerformDrawEventCleared just before the first Pre-Draw handler. If
    // no instance handled the event the clear is still owed, and one of the later steps has to do
    // it.
    const bool clearOwed = room->clearDisplay != 0 && !cleared;

    const bool onSurface = device && GR_Surface_SetTargetExt(0, GR_ApplicationSurface.id);
    // The screen is cleared further down (alone or under the surface) before anything reads or
    // shows it, and the room is drawn on the surface: the last frame's picture need not be kept.
    if (onSurface && clearOwed)
        Graphics::DiscardBackBuffer();
    // Views and tile order must be settled before drawing starts: DrawMerged takes the tiles in
    // stored order and relies on the deepest coming first.
    Room_UpdateViewsOf(room);
    room->SortTiles();
    DrawRoomArea(*room);
    if (onSurface)
        GR_Surface_ResetTarget();

    // By now each target set by event code must have been reset. Otherwise the steps below, meant
    // for the window, would draw into some leftover surface, so the frame is given up here.
    if (GR_SurfaceStackDepth != 0) {
        Error_Show("Unbalanced surface stack. You MUST use surface_reset_target() for each set.", false);
        return;
    }

    // Only the flag is lowered, to keep Post-Draw and the surface flat; the room's value is kept
    // for the switches further down.
    const uint8_t saved3D = GR_3DMode;
    GR_3DMode = 0;
    GR_SetViewport(0, 0, width, height);
    GR_SetViewProjection(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f);
    const float savedX = Room_GetPortScaleX();
    const float savedY = Room_GetPortScaleY();
    Room_SetPortScale(1.0f, 1.0f);
    // With nothing drawn between the clear and the application surface, the clear waits for the
    // surface, which may cover every pixel of its colour.
    const bool surfaceShown = g_RoomDraw.drawApplicationSurface != 0 && onSurface;
    // A Post-Draw handler rules out the late clear, as that would erase what the handler drew. The
    // clear then happens before the event, as it also does when no surface is going to be shown.
    const bool clearUnder = clearOwed && surfaceShown && !Object_AnyHasEvent(EVENT_DRAW, DRAW_POST);
    if (clearOwed && !clearUnder)
        GR_DrawClear(GR_Window_GetColour());
    s_drawingBeforeSurface = surfaceShown;
    Room_PerformDrawEvent(WindowRect(width, height), EVENT_DRAW, DRAW_POST);
    s_drawingBeforeSurface = false;
    Room_SetPortScale(savedX, savedY);

    if (surfaceShown) {
        Room_DrawApplicationSurface(GR_ApplicationSurface.id, 0.0f, 0.0f, static_cast<float>(width),
                                    static_cast<float>(height), g_GraphicsDevice.keepAspect != 0,
                                    GR_Settings.gameInterpolation != 0, true, clearUnder);
    }

    // The room's own value goes back before GR_3D_SetMode is called, so the real switch starts
    // from the mode the room left, not from the temporary 0. The hidden setting is saved around
    // both switches and put back last.
    GR_3DMode = saved3D;
    const bool savedHidden = GR_Settings.hidden != 0;
    GR_3D_SetMode(false);
    DrawGui(width, height);
    DrawCursorSprite(width, height);
    // The queued dialog on screen over everything the game drew.
    Dialog_DrawQueued();
    GR_3D_SetMode(saved3D != 0);
    GR_SetHidden(savedHidden);
    s_currentView = 0;
}

void Room_ApplicationSurfacePlacement(float surfaceWidth, float surfaceHeight, float x, float y, float width,
                                      float height, bool keepAspect, float out[4])
{
    out[0] = x;
    out[1] = y;
    out[2] = width;
    out[3] = height;
    // A surface without a positive size has no aspect to keep: the whole area is used and the
    // divisions below are avoided.
    if (!keepAspect || surfaceWidth <= 0 || surfaceHeight <= 0)
        return;
    const float a = surfaceWidth / surfaceHeight;
    // The area is too tall, so the width is kept and bars go above and below. A 640x480 surface in
    // an 800x800 area needs 800 / 1.333 = 600 of height, which leaves y at 100.
    if (height > width / a) {
        out[3] = surfaceHeight / surfaceWidth * width;
        out[1] = y + (height - out[3]) * 0.5f;
    } else if (height < width / a) {
        // The area is too wide: 640x480 in 1000x480 becomes 640 wide with x at 180. When the
        // shapes match, neither branch runs and the area is filled.
        out[2] = height * a;
        out[0] = x + (width - out[2]) * 0.5f;
    }
}

bool Room_DrawApplicationSurface(int32_t surface, float x, float y, float width, float height, bool keepAspect,
                                 bool filter, bool setStates, bool clearUnder)
{
    // Earlier drawing must go out under the states it was made with, before they are changed
    // below.
    Graphics::Flush();
    const SurfaceRecord* record = GR_Surface_Find(surface);
    if (record == nullptr || record->texture == nullptr) {
        // The caller has left its clear to this function, so it is carried out even when there is
        // nothing to draw.
        if (clearUnder)
            GR_DrawClear(GR_Window_GetColour());
        return false;
    }
    if (setStates) {
        Graphics::ResetRenderStateCache();
        // Events may have left render states behind; these are put to 0 so that they do not change
        // how the surface is shown.
        for (int32_t state : {8, 1, 21, 13, 12, 5, 25})
            Graphics::SetRenderState(state, 0);
        GR_SetTextureInterpolationExt(0, filter);
    }
    float place[4];
    Room_ApplicationSurfacePlacement(static_cast<float>(record->width), static_cast<float>(record->height), x, y, width,
                                     height, keepAspect, place);
    // With the states just set, a surface placed 1:1 over the whole screen is usually a copy: done
    // as one where the device agrees, instead of shading every pixel of the screen.
    const bool whole = setStates && place[0] == 0.0f && place[1] == 0.0f &&
                       place[2] == static_cast<float>(record->width) && place[3] == static_cast<float>(record->height);
    const bool copied = whole && GR_Surface_CopyOntoTarget(surface);
    // A copy over the whole target leaves nothing of the clear's colour: only depth and stencil.
    if (clearUnder && copied)
        Graphics::Clear(GR_Window_GetColour(), kClearDepthStencil);
    else if (clearUnder)
        GR_DrawClear(GR_Window_GetColour());
    // The stretched drawing comes after the full clear, which supplies the colour of the letterbox
    // bars.
    if (!copied)
        GR_Surface_DrawStretched(surface, place[0], place[1], place[2], place[3], 0xFFFFFF, 1.0f);
    // Sent before the states are restored, or the surface would be drawn with the engine's
    // settings.
    Graphics::Flush();
    // The engine's own settings go back to the device, not the cache's defaults.
    if (setStates)
        GR_InitRenderStates();
    return true;
}

// Places GUI x at sx * x + tx and y likewise, for the zero-centred projection of DrawGui.
void Display_SetGuiTransform()
{
    const int32_t width = g_GraphicsDevice.backBufferWidth;
    const int32_t height = g_GraphicsDevice.backBufferHeight;
    float sx = 1;
    float sy = 1;
    float tx = 0;
    float ty = 0;
    const RoomDrawSettings& s = g_RoomDraw;
    if (s.guiMaximise != 0) {
        sx = s.guiScaleX;
        sy = s.guiScaleY;
        // Rounded down to whole pixels: a width of 1281 shifts by -640, not -640.5. Offsets are
        // added in window pixels, after the scale.
        tx = -std::floor(static_cast<float>(width) / 2);
        ty = -std::floor(static_cast<float>(height) / 2);
        if (s.guiOffsetX != RoomDrawSettings::kNotGiven)
            tx += s.guiOffsetX;
        if (s.guiOffsetY != RoomDrawSettings::kNotGiven)
            ty += s.guiOffsetY;
    } else {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        // The GUI size is stretched over the application surface's rectangle. With a rectangle
        // 1280 wide and a GUI width of 640, sx is 2 and tx is -640, so GUI x 320 falls in the
        // centre. Only the rectangle's size is used, not its position.
        GR_Window_GetApplicationSurfaceRect(&left, &top, &right, &bottom);
        // A GUI size of 0 is treated as not set rather than dividing by it.
        if (s.guiWidth > 0)
            sx = static_cast<float>(right - left) / static_cast<float>(s.guiWidth);
        if (s.guiHeight > 0)
            sy = static_cast<float>(bottom - top) / static_cast<float>(s.guiHeight);
        tx = -std::floor(static_cast<float>(right - left) / 2);
        ty = -std::floor(static_cast<float>(bottom - top) / 2);
    }
    Matrix4 view = Matrix4::Identity();
    view.At(0, 0) = sx;
    view.At(1, 1) = sy;
    view.At(3, 0) = tx;
    view.At(3, 1) = ty;
    view.At(3, 2) = 1.0f;
    Graphics::SetMatrix(0, view.m);
}

void Room_WindowSizeFor(const CGameRoom& room, int32_t screenWidth, int32_t screenHeight, int32_t* width,
                        int32_t* height)
{
    // Held in 64 bits because a port's position plus its size can exceed 32 bits; the limit to the
    // screen size comes before the values are narrowed again.
    int64_t w = room.width;
    int64_t h = room.height;
    if (room.viewsEnabled != 0) {
        // The smallest size, and the result when views are enabled but none is visible. Ports
        // covering 0 to 640 and 640 to 1280 give a width of 1280.
        w = 8;
        h = 8;
        for (const RoomView& view : room.views) {
            if (view.visible == 0)
                continue;
            w = std::max<int64_t>(w, static_cast<int64_t>(view.portX) + view.portWidth);
            h = std::max<int64_t>(h, static_cast<int64_t>(view.portY) + view.portHeight);
        }
    }
    *width = static_cast<int32_t>(std::min<int64_t>(w, screenWidth));
    *height = static_cast<int32_t>(std::min<int64_t>(h, screenHeight));
}

void Room_ResizeWindow()
{
    const CGameRoom* room = Run_CurrentRoom();
    if (room == nullptr || !Graphics::IsOpen())
        return;
    int32_t width = 0;
    int32_t height = 0;
    Room_WindowSizeFor(*room, Display_GetWidth(), Display_GetHeight(), &width, &height);
    // The drawing area already has this size, so the screen is not set again.
    if (width == g_GraphicsDevice.screenWidth && height == g_GraphicsDevice.screenHeight)
        return;
    GR_SetScreenSize(width, height);
}
