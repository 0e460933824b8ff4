// Room drawing on the offscreen device: the clear colour of each view port, a view following an
// instance, the GUI layer over the room, the application surface placed in the window with and
// without the kept aspect, and the unbalanced surface stack that ends a frame's drawing.
#include "Room/Room_Draw.h"

#include "Base/Base_CommandLineOptions.h"
#include "Dialog/DialogTestSupport.h"
#include "Graphics/Graphics_Interface.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics/Graphics_Window.h"
#include "Graphics_API/GraphicsDeviceFixture.h"
#include "IO/IO_Main.h"
#include "Object/WorldTestSupport.h"
#include "Platform/MemoryManager.h"
#include "Background/Background_Class.h"
#include "Background/Background_Table.h"
#include "Base/Base_EmbeddedImages.h"
#include "Particle/Particle_Effect.h"
#include "Particle/Particle_Main.h"
#include "Room/Room_Main.h"
#include "Room/Room_Views.h"
#include "Run/Run_State.h"
#include "Sprite/Sprite_Class.h"
#include "Sprite/Sprite_Table.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kRed = 0x0000FF;  // blue-green-red words

void RoomDrawTestBuiltins()
{
    struct Builtin {
        const char* name;
        BuiltinHandler handler;
        int32_t argCount;
    };
    static const Builtin kBuiltins[] = {
        {"test_fill",
         [](ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args) {
             GR_SetColour(static_cast<uint32_t>(Arg_GetInt32(&args[4], 5)));
             GR_DrawRectangle(static_cast<float>(args[0].real), static_cast<float>(args[1].real),
                              static_cast<float>(args[2].real), static_cast<float>(args[3].real), false);
         },
         5},
        // A square of half-side args[0] around self in colour args[1].
        {"test_square",
         [](ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue* args) {
             const float half = static_cast<float>(Arg_GetInt32(&args[0], 1));
             GR_SetColour(static_cast<uint32_t>(Arg_GetInt32(&args[1], 2)));
             GR_DrawRectangle(self->i_x - half, self->i_y - half, self->i_x + half, self->i_y + half, false);
         },
         2},
        {"test_set_target",
         [](ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args) {
             GR_Surface_SetTarget(Arg_GetInt32(&args[0], 1));
         },
         1},
    };
    for (const Builtin& builtin : kBuiltins) {
        int32_t id = -1;
        if (!Code_Function_Find(builtin.name, &id))
            Code_Function_Add(builtin.name, builtin.handler, builtin.argCount);
    }
}

class RoomDraw : public GraphicsDeviceTest {
protected:
    void SetUp() override
    {
        GraphicsDeviceTest::SetUp();
        if (IsSkipped())
            return;
        RoomDrawTestBuiltins();
        m_world.Begin(true);
        m_showErrors = g_Options.showErrors;
        g_Options.showErrors = 0;
        GR_Surface_FreeAll();
        GR_ApplicationSurface = GR_ApplicationSurfaceState{};
        GR_Window_ResetViewMappings();
        Room_SetPortScale(1, 1);
        m_keepAspect = g_GraphicsDevice.keepAspect;
    }

    void TearDown() override
    {
        if (!IsSkipped()) {
            Run_FreeRoomStates();
            m_world.End();
            GR_Surface_FreeAll();
            GR_ApplicationSurface = GR_ApplicationSurfaceState{};
            GR_Window_ResetViewMappings();
            Room_SetPortScale(1, 1);
            g_GraphicsDevice.keepAspect = m_keepAspect;
            g_Options.showErrors = m_showErrors;
            Error_ResetState();
        }
        GraphicsDeviceTest::TearDown();
    }

    // Makes a room of w x h in red the current room; objects must be made and prepared first.
    CGameRoom& StartRoom(int32_t w, int32_t h)
    {
        std::vector<std::unique_ptr<CGameRoom>> states;
        states.push_back(std::make_unique<CGameRoom>());
        states[0]->width = w;
        states[0]->height = h;
        states[0]->colour = kRed;
        states[0]->showColour = 1;
        Run_ReplaceRoomStates(std::move(states), 0);
        return *Run_CurrentRoom();
    }

    static void SetView(CGameRoom& room, int32_t i, int32_t vx, int32_t vy, int32_t vw, int32_t vh, int32_t px,
                        int32_t py, int32_t pw, int32_t ph)
    {
        room.viewsEnabled = 1;
        RoomView& view = room.views[i];
        view = RoomView{};
        view.visible = 1;
        view.viewX = vx, view.viewY = vy, view.viewWidth = vw, view.viewHeight = vh;
        view.portX = px, view.portY = py, view.portWidth = pw, view.portHeight = ph;
    }

    static uint32_t Rgb(int32_t x, int32_t y) { return Pixel(x, y) & 0xFFFFFF; }

    WorldMember m_world;
    uint8_t m_showErrors = 0;
    uint8_t m_keepAspect = 0;
};

// Back-buffer words are 0x00RRGGBB.
constexpr uint32_t kScreenRed = 0xFF0000;
constexpr uint32_t kScreenGreen = 0x00FF00;
constexpr uint32_t kScreenBlue = 0x0000FF;

TEST_F(RoomDraw, EachViewPortIsClearedWithTheRoomColourOnly)
{
    const int32_t square = m_world.MakeObject("obj_square", -1, {{8, 0, "test_square(10, 65280);"}});
    m_world.Prepare();
    CGameRoom& room = StartRoom(200, 100);
    SetView(room, 0, 0, 0, 100, 100, 0, 0, 32, 64);
    SetView(room, 1, 100, 0, 100, 100, 32, 0, 32, 64);
    room.AddInstance(50, 50, square);
    Room_Draw();
    EXPECT_EQ(Rgb(16, 32), kScreenGreen);  // the square in view 0 survives view 1's clear
    EXPECT_EQ(Rgb(48, 32), kScreenRed);
    EXPECT_EQ(Rgb(2, 2), kScreenRed);
    EXPECT_EQ(Rgb(62, 62), kScreenRed);
    EXPECT_EQ(Room_GetCurrentView(), 0);
}

TEST_F(RoomDraw, ViewFollowsItsInstance)
{
    const int32_t square = m_world.MakeObject("obj_square", -1, {{8, 0, "test_square(2, 65280);"}});
    m_world.Prepare();
    CGameRoom& room = StartRoom(400, 400);
    SetView(room, 0, 0, 0, 32, 32, 0, 0, 64, 64);
    CGameInstance* instance = room.AddInstance(200, 200, square);
    room.views[0].hborder = room.views[0].vborder = 16;
    room.views[0].object = instance->i_id;
    Room_Draw();
    EXPECT_EQ(room.views[0].viewX, 184);
    EXPECT_EQ(room.views[0].viewY, 184);
    EXPECT_EQ(Rgb(32, 32), kScreenGreen);
    EXPECT_EQ(Rgb(8, 8), kScreenRed);
    EXPECT_EQ(Rgb(50, 32), kScreenRed);
}

TEST_F(RoomDraw, GuiLayerIsDrawnOverTheRoomInWindowCoordinates)
{
    const int32_t hud = m_world.MakeObject(
        "obj_hud", -1, {{8, 0, "test_fill(0, 0, 32, 32, 65280);"}, {8, 64, "test_fill(0, 0, 9, 9, 16711680);"}});
    m_world.Prepare();
    CGameRoom& room = StartRoom(32, 32);  // views off: the room is scaled to the 64 x 64 surface
    room.AddInstance(0, 0, hud);
    Room_Draw();
    EXPECT_EQ(Rgb(5, 5), kScreenBlue);
    EXPECT_EQ(Rgb(12, 12), kScreenGreen);
    EXPECT_EQ(Rgb(60, 60), kScreenGreen);
}

// A queued dialog on screen is drawn once a frame, over the GUI layer.
TEST_F(RoomDraw, TheQueuedDialogOnScreenIsDrawnAfterTheGuiLayer)
{
    const int32_t hud = m_world.MakeObject("obj_hud", -1, {{8, 64, "world_log('gui');"}});
    m_world.Prepare();
    CGameRoom& room = StartRoom(32, 32);
    room.AddInstance(0, 0, hud);
    const FakeDialogs dialogs;
    FakeDialogs::Script({"after 2 ok"});
    const int32_t id = InputQuery_QueueMessage("Cap", "shown");
    Room_Draw();
    EXPECT_EQ(WorldLog(), "gui@0:8:64;");
    EXPECT_EQ(Fake().drawnRequests, std::vector<int32_t>{id});
    Room_Draw();
    EXPECT_EQ(Fake().drawnRequests, (std::vector<int32_t>{id, id}));
    testing::internal::CaptureStdout();
    Room_Draw();  // answered in the frame before: nothing is drawn any more
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Fake().drawnRequests.size(), 2u);
    EXPECT_EQ(LoadSave_HttpFind(id)->m_status.load(), HTTP_STATUS_FINISHED);
}

TEST_F(RoomDraw, GuiSizeScalesTheGuiLayer)
{
    struct Case {
        const char* what;
        int32_t guiWidth;
        uint32_t at15;  // pixel (15, 15)
    } const cases[] = {
        {"not set: window pixels", -1, kScreenGreen},
        {"32 wide on a 64 window: doubled", 32, kScreenBlue},
        {"0 wide: treated as not set", 0, kScreenGreen},
    };
    const int32_t hud = m_world.MakeObject(
        "obj_hud", -1, {{8, 0, "test_fill(0, 0, 32, 32, 65280);"}, {8, 64, "test_fill(0, 0, 9, 9, 16711680);"}});
    m_world.Prepare();
    CGameRoom& room = StartRoom(32, 32);
    room.AddInstance(0, 0, hud);
    const RoomDrawSettings saved = g_RoomDraw;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_RoomDraw.guiWidth = g_RoomDraw.guiHeight = c.guiWidth;
        Room_Draw();
        EXPECT_EQ(Rgb(5, 5), kScreenBlue);
        EXPECT_EQ(Rgb(15, 15), c.at15);
    }
    g_RoomDraw = saved;
}

TEST_F(RoomDraw, ApplicationSurfaceIsScaledIntoTheWindow)
{
    struct Case {
        bool keepAspect;
        uint32_t top;     // pixel (32, 8)
        uint32_t middle;  // pixel (32, 32)
    } const cases[] = {
        {true, 0x000000, kScreenRed},  // 32 x 16 letterboxed: rows 16..47
        {false, kScreenRed, kScreenRed},
    };
    m_world.Prepare();
    StartRoom(32, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keepAspect);
        GR_Surface_FreeAll();
        GR_ApplicationSurface = GR_ApplicationSurfaceState{};
        GR_ApplicationSurface.width = 32;
        GR_ApplicationSurface.height = 16;
        g_GraphicsDevice.keepAspect = c.keepAspect ? 1 : 0;
        Graphics::Clear(0xFF000000u, 7);
        Room_Draw();
        EXPECT_EQ(GR_Surface_GetWidth(GR_ApplicationSurface.id), 32);
        EXPECT_EQ(Rgb(32, 8), c.top);
        EXPECT_EQ(Rgb(32, 32), c.middle);
        EXPECT_EQ(Rgb(32, 56), c.top);
    }
    float place[4];
    Room_ApplicationSurfacePlacement(640, 480, 0, 0, 1280, 720, true, place);
    EXPECT_FLOAT_EQ(place[0], 160);
    EXPECT_FLOAT_EQ(place[2], 960);
    Room_ApplicationSurfacePlacement(640, 0, 0, 0, 1280, 720, true, place);  // no height: the whole area
    EXPECT_FLOAT_EQ(place[2], 1280);
}

// Put 1:1 over the whole screen with nothing changing a pixel on the way, the application surface
// is copied rather than drawn; any transform, placement or write mask that would change what the
// drawn quad gives takes the drawn path. Either way the screen shows what drawing it shows.
TEST_F(RoomDraw, ApplicationSurfaceCopiedWhereTheDrawnQuadWouldBeACopy)
{
    // A surface of distinct pixels: a shift or a flip of a row or column shows.
    std::vector<uint32_t> pattern(static_cast<size_t>(kSize) * kSize);
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x)
            pattern[static_cast<size_t>(y) * kSize + x] = 0xFF000000u | (x * 4u) << 16 | (y * 4u) << 8 | ((x ^ y) * 4u);
    }
    const int32_t texture = GR_Texture_CreateFromPixels(kSize, kSize, pattern.data(), pattern.size() * 4);
    const int32_t surface = GR_Surface_Create(kSize, kSize, -1);
    ASSERT_GE(texture, 0);
    ASSERT_GE(surface, 0);
    ASSERT_TRUE(GR_Surface_SetTarget(surface));
    Graphics::SetRenderState(12, 0);  // no blending: the surface takes the pattern as it is
    Quad(GR_Texture_GetSlot(texture)->device, 0, 0, kSize, kSize);
    FlushAll();
    GR_Surface_ResetTarget();
    GR_InitRenderStates();
    uint32_t* grabbed = GR_Surface_GrabRect(surface, 0, 0, kSize, kSize);
    ASSERT_NE(grabbed, nullptr);
    const std::vector<uint32_t> held(grabbed, grabbed + static_cast<size_t>(kSize) * kSize);
    MEM_FREE(grabbed);

    float identity[16] = {};
    identity[0] = identity[5] = identity[10] = identity[15] = 1.0f;
    float shifted[16];
    std::copy(std::begin(identity), std::end(identity), std::begin(shifted));
    shifted[12] = 8.0f;  // world x + 8
    struct Case {
        const char* what;
        float x;           // placement
        const float* world;
        bool writeRed;
        uint64_t draws;    // device draw calls: 0 for the copy
        int32_t shift;     // screen x of surface column 0
    } const cases[] = {
        {"whole screen, nothing in the way: copied", 0, identity, true, 0, 0},
        {"placed 4 to the right: drawn", 4, identity, true, 1, 4},
        {"world moved 8 to the right: drawn", 0, shifted, true, 1, 8},
        {"red not written: drawn", 0, identity, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Graphics::Clear(0xFF000000u, 7);
        Graphics::SetMatrix(2, c.world);
        GR_SetColourWriteEnable(c.writeRed, true, true, true);
        EXPECT_EQ(DrawCallsOf([&] { Room_DrawApplicationSurface(surface, c.x, 0, kSize, kSize, false, false, true); }),
                  c.draws);
        GR_SetColourWriteEnable(true, true, true, true);
        Graphics::SetMatrix(2, identity);
        const std::vector<uint32_t> screen = ReadScreen();
        int32_t wrong = 0;
        for (int32_t y = 0; y < kSize; ++y) {
            for (int32_t x = 0; x < kSize; ++x) {
                const int32_t from = x - c.shift;
                uint32_t expected = from >= 0 ? held[static_cast<size_t>(y) * kSize + from] & 0xFFFFFF : 0;
                if (!c.writeRed)
                    expected &= 0x00FFFF;
                wrong += (screen[static_cast<size_t>(y) * kSize + x] & 0xFFFFFF) != expected ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    GR_Texture_Free(texture);
}

// A room that clears the window shows the window colour wherever the application surface leaves it
// showing: around a letterboxed surface, and under a surface drawn with a channel left unwritten. A
// surface copied over the whole window leaves none of it.
TEST_F(RoomDraw, WindowClearShowsWhereTheApplicationSurfaceLeavesIt)
{
    constexpr uint32_t kBlue = 0xFF0000;  // blue-green-red word
    struct Case {
        const char* what;
        int32_t surfaceHeight;
        bool keepAspect;
        bool writeRed;
        uint32_t top;     // pixel (32, 4)
        uint32_t middle;  // pixel (32, 32)
    } const cases[] = {
        {"surface over the whole window", 64, false, true, kScreenRed, kScreenRed},
        {"letterboxed surface: the clear around it", 16, true, true, kScreenBlue, kScreenRed},
        {"red not written: the cleared red under the surface", 64, false, false, 0x000000, 0x000000},
    };
    m_world.Prepare();
    CGameRoom& room = StartRoom(32, 16);
    room.clearDisplay = 1;
    const uint32_t savedColour = GR_Window_GetColour();
    GR_Window_SetColour(kBlue);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GR_Surface_FreeAll();
        GR_ApplicationSurface = GR_ApplicationSurfaceState{};
        GR_ApplicationSurface.width = 64;
        GR_ApplicationSurface.height = c.surfaceHeight;
        g_GraphicsDevice.keepAspect = c.keepAspect ? 1 : 0;
        Graphics::Clear(0xFFFFFFFFu, 7);  // white: a pixel the frame never reached stays white
        GR_SetColourWriteEnable(c.writeRed, true, true, true);
        Room_Draw();
        GR_SetColourWriteEnable(true, true, true, true);
        EXPECT_EQ(Rgb(32, 4), c.top);
        EXPECT_EQ(Rgb(32, 32), c.middle);
    }
    GR_Window_SetColour(savedColour);
}

// Frame after frame, presented between, the screen read back shows each frame's room where the
// application surface is drawn, and keeps what it held where it is not; the application surface
// holds each frame's room either way.
TEST_F(RoomDraw, ScreenReadBackShowsEachPresentedFrame)
{
    struct Case {
        const char* what;
        bool drawSurface;
        bool clearDisplay;
        uint32_t screen[2];  // pixel (32, 32) after each frame
    } const cases[] = {
        {"application surface drawn", true, false, {kScreenRed, kScreenBlue}},
        {"application surface not drawn", false, false, {0xFFFFFF, 0xFFFFFF}},
        {"application surface drawn over a cleared screen", true, true, {kScreenRed, kScreenBlue}},
    };
    m_world.Prepare();
    CGameRoom& room = StartRoom(kSize, kSize);
    const uint8_t savedDraw = g_RoomDraw.drawApplicationSurface;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_RoomDraw.drawApplicationSurface = c.drawSurface ? 1 : 0;
        room.clearDisplay = c.clearDisplay ? 1 : 0;
        Graphics::Clear(0xFFFFFFFFu, 7);
        const uint32_t colours[2] = {kRed, 0xFF0000};  // blue-green-red words
        for (int32_t frame = 0; frame < 2; ++frame) {
            room.colour = colours[frame];
            Room_Draw();
            Graphics::Present();
            uint32_t* surface = GR_Surface_GrabRect(GR_ApplicationSurface.id, 32, 32, 1, 1);
            ASSERT_NE(surface, nullptr);
            EXPECT_EQ(surface[0] & 0xFFFFFF, frame == 0 ? kScreenRed : kScreenBlue);
            MEM_FREE(surface);
            EXPECT_EQ(Rgb(32, 32), c.screen[frame]);
        }
    }
    g_RoomDraw.drawApplicationSurface = savedDraw;
}

TEST_F(RoomDraw, UnbalancedSurfaceStackEndsTheFramesDrawing)
{
    const int32_t surface = GR_Surface_Create(8, 8, -1);
    const std::string setter = "test_set_target(" + std::to_string(surface) + ");";
    const int32_t leaky =
        m_world.MakeObject("obj_leaky", -1, {{8, 0, setter.c_str()}, {8, 64, "test_fill(0, 0, 9, 9, 16711680);"}});
    m_world.Prepare();
    CGameRoom& room = StartRoom(64, 64);
    room.AddInstance(0, 0, leaky);
    Room_Draw();
    ASSERT_NE(Error_GetLastShown(), nullptr);
    EXPECT_STREQ(Error_GetLastShown(), "Unbalanced surface stack. You MUST use surface_reset_target() for each set.");
    EXPECT_NE(Rgb(5, 5), kScreenBlue);  // no GUI this frame

    // The next frame starts from the screen again and draws normally.
    GR_D3D_Finish_Frame(false);
    GR_D3D_Start_Frame();
    room.instances.active.first->i_visible = 0;
    Error_ResetState();
    Room_Draw();
    EXPECT_EQ(GR_SurfaceStackDepth, 0);
    EXPECT_EQ(Rgb(32, 32), kScreenRed);
}

TEST(RoomWindowSize, ViewsPortsOrTheRoomLimitedToTheScreen)
{
    CGameRoom room;
    room.width = 300;
    room.height = 200;
    int32_t w = 0, h = 0;
    Room_WindowSizeFor(room, 1920, 1080, &w, &h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);
    room.viewsEnabled = 1;
    Room_WindowSizeFor(room, 1920, 1080, &w, &h);  // no visible view: the 8 x 8 start
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 8);
    room.views[0].visible = room.views[1].visible = 1;
    room.views[0].portX = 0, room.views[0].portWidth = 640, room.views[0].portHeight = 480;
    room.views[1].portX = 640, room.views[1].portWidth = 640, room.views[1].portHeight = 480;
    Room_WindowSizeFor(room, 1920, 1080, &w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 480);
    Room_WindowSizeFor(room, 1024, 768, &w, &h);
    EXPECT_EQ(w, 1024);
}

TEST_F(RoomDraw, MouseMapsThroughATurnedZoomedView)
{
    m_world.Prepare();
    CGameRoom& room = StartRoom(400, 400);
    SetView(room, 0, 100, 100, 32, 32, 0, 0, 64, 64);
    room.views[0].angle = 90;
    Room_Draw();  // refreshes the mappings and the port scales
    GR_Window_SetMainWindow(s_window);
    const IO_LiveState saved = g_IOLive;
    g_IOLive.mouseX[0] = 48;
    g_IOLive.mouseY[0] = 8;
    EXPECT_EQ(GR_Window_ViewsMouseGetX(0), 128);
    EXPECT_EQ(GR_Window_ViewsMouseGetY(0), 124);
    EXPECT_EQ(GR_Window_ViewMouseGetX(0), 128);
    EXPECT_EQ(GR_Window_ViewsMouseGetX(10), 0);
    EXPECT_EQ(GR_Window_MouseGetX(), 48);
    // Views off: the window scaled to the room.
    room.viewsEnabled = 0;
    Room_Draw();
    EXPECT_EQ(GR_Window_ViewsMouseGetX(0), 300);
    EXPECT_EQ(GR_Window_ViewsMouseGetY(0), 50);
    g_IOLive = saved;
    GR_Window_SetMainWindow(nullptr);
}

TEST_F(RoomDraw, CursorSpriteIsDrawnOverTheGuiAtTheMouse)
{
    const std::vector<uint32_t> white(16, 0xFFFFFFFF);
    auto sprite = std::make_unique<CSprite>();
    ASSERT_TRUE(sprite->LoadFromPixels(white.data(), 4, 4, 1, false, false, false, 0, 0, true));
    Sprite_Install(0, std::move(sprite), "spr_cursor");
    m_world.Prepare();
    StartRoom(64, 64);
    const IO_LiveState saved = g_IOLive;
    g_IOLive.mouseX[0] = 40;
    g_IOLive.mouseY[0] = 20;
    g_Run.cursorSprite = 0;
    Room_Draw();
    EXPECT_EQ(Rgb(41, 21), 0xFFFFFFu);
    EXPECT_EQ(Rgb(38, 21), kScreenRed);
    EXPECT_EQ(Rgb(41, 25), kScreenRed);

    g_Run.cursorSprite = 7;  // names no sprite: nothing drawn
    Room_Draw();
    EXPECT_EQ(Rgb(41, 21), kScreenRed);
    g_Run.cursorSprite = -1;
    g_IOLive = saved;
    Sprite_FreeTable();
}

// Particle systems among instances: systems at the depth of an instance are drawn after it, in id
// order; the effects' systems lie under and over every instance.
TEST_F(RoomDraw, ParticleSystemsAreDrawnAfterAnInstanceOfTheirDepth)
{
    const EmbeddedImageTable images = EmbeddedImages_RunnerTable();
    EmbeddedImages_SetTable(images.data, images.size);
    Particle_CreateTextures();
    const int32_t square = m_world.MakeObject("obj_square", -1, {{8, 0, "test_square(10, 65280);"}});
    m_world.Prepare();
    CGameRoom& room = StartRoom(64, 64);
    room.AddInstance(32, 32, square);
    const int32_t type = ParticleType_Create();
    ParticleType_SetShape(type, 2);
    ParticleType_SetSize(type, 0.125f, 0.125f, 0, 0);
    const int32_t first = ParticleSystem_Create();
    const int32_t second = ParticleSystem_Create();
    ParticleSystem_CreateParticlesColour(first, 32, 32, type, 0xFF0000, 1);
    ParticleSystem_CreateParticlesColour(second, 34, 32, type, 0x0000FF, 1);
    Room_Draw();
    EXPECT_EQ(Rgb(29, 32), kScreenBlue);  // only the first system covers it
    EXPECT_EQ(Rgb(34, 32), kScreenRed);   // the second system is drawn last
    EXPECT_EQ(Rgb(40, 32), kScreenGreen);
    // Below every instance, the same particles are hidden by the square.
    ParticleSystem_SetDepth(first, 100);
    ParticleSystem_SetDepth(second, 100);
    Room_Draw();
    EXPECT_EQ(Rgb(29, 32), kScreenGreen);
    EXPECT_EQ(Rgb(34, 32), kScreenGreen);
    // Effects: a star under the square and a star over it.
    ParticleSystem_SetAutoDraw(first, false);
    ParticleSystem_SetAutoDraw(second, false);
    Effect_Create(true, kEffectFlare, 32, 32, 2, 0x0000FF);
    Room_Draw();
    EXPECT_EQ(Rgb(32, 32), kScreenGreen);
    Effect_Create(false, kEffectFlare, 32, 32, 2, 0xFF0000);
    Room_Draw();
    EXPECT_GE(Rgb(32, 32) & 0x0000FF, 0xF0u);  // blue over the green
    Particle_Shutdown();
}

// Tiles are drawn in the depth order of the instances: a deeper tile under the instance, a
// shallower one over it, and a tile moved to another layer changes sides.
// Without Draw events instances are drawn by their sprites, deepest first; an invisible or
// deactivated instance is not drawn.
TEST_F(RoomDraw, SpritesDrawnDeepestFirstWithoutTheHiddenOnes)
{
    struct Square {
        uint32_t colour;  // 0xAARRGGBB pixels
        int32_t depth;
        float x;
        bool visible;
        bool deactivated;
    } const squares[] = {
        {0xFF00FF00u, 10, 16, true, false},   // green, deepest
        {0xFF0000FFu, -10, 20, true, false},  // blue over the green where they meet
        {0xFFFFFFFFu, -20, 18, false, false}, // white, hidden
        {0xFFFFFF00u, -30, 40, true, true},   // yellow, deactivated
    };
    std::vector<int32_t> objects;
    for (size_t i = 0; i < std::size(squares); ++i) {
        const std::vector<uint32_t> pixels(64, squares[i].colour);
        auto sprite = std::make_unique<CSprite>();
        ASSERT_TRUE(sprite->LoadFromPixels(pixels.data(), 8, 8, 1, false, false, false, 0, 0, true));
        Sprite_Install(static_cast<int32_t>(i), std::move(sprite), "spr_square");
        const int32_t object = m_world.MakeObject("obj_square", -1);
        Object_FindByIndex(object)->spriteIndex = static_cast<int32_t>(i);
        Object_FindByIndex(object)->depth = squares[i].depth;
        objects.push_back(object);
    }
    m_world.Prepare();
    CGameRoom& room = StartRoom(64, 64);
    for (size_t i = std::size(squares); i-- > 0;) {  // made shallowest first: the list sorts them
        CGameInstance* instance = room.AddInstance(squares[i].x, 16, objects[i]);
        instance->i_visible = squares[i].visible ? 1 : 0;
        instance->SetDeactivated(squares[i].deactivated ? 1 : 0);
    }
    Room_Draw();
    EXPECT_EQ(Rgb(17, 18), kScreenGreen);
    EXPECT_EQ(Rgb(22, 18), kScreenBlue);   // drawn after the deeper green
    EXPECT_EQ(Rgb(19, 18), kScreenGreen);  // the hidden white is not drawn
    EXPECT_EQ(Rgb(44, 18), kScreenRed);    // nor the deactivated yellow
    Sprite_FreeTable();
}

// A room whose instances were all found not drawable is drawn without looking at them again, until
// a flag or the list changes: each way an instance becomes drawable is drawn on the next frame.
TEST_F(RoomDraw, AnInstanceThatBecomesDrawableIsDrawnAfterAFrameWithNone)
{
    const std::vector<uint32_t> pixels(64, 0xFF00FF00u);
    auto sprite = std::make_unique<CSprite>();
    ASSERT_TRUE(sprite->LoadFromPixels(pixels.data(), 8, 8, 1, false, false, false, 0, 0, true));
    Sprite_Install(0, std::move(sprite), "spr_square");
    const int32_t object = m_world.MakeObject("obj_square", -1);
    Object_FindByIndex(object)->spriteIndex = 0;
    m_world.Prepare();
    CGameRoom& room = StartRoom(64, 64);
    CGameInstance* square = room.AddInstance(16, 16, object);
    struct Change {
        const char* what;
        std::function<void()> hide;
        std::function<void()> show;
    };
    const Change changes[] = {
        {"made visible", [&] { square->i_visible = 0; }, [&] { square->i_visible = 1; }},
        {"activated",
         [&] {
             square->SetDeactivated(1);
             room.instances.ApplyActivation();
         },
         [&] {
             square->SetDeactivated(0);
             room.instances.ApplyActivation();
         }},
        {"no longer marked", [&] { square->SetMarked(1); }, [&] { square->SetMarked(0); }},
        {"another created",
         [&] { square->i_visible = 0; },
         [&] { room.AddInstance(16, 16, object); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.hide();
        Room_Draw();
        Room_Draw();  // the second frame is drawn from what the first found
        EXPECT_EQ(Rgb(16, 16), kScreenRed);
        change.show();
        Room_Draw();
        EXPECT_EQ(Rgb(16, 16), kScreenGreen);
    }
    Sprite_FreeTable();
}

TEST_F(RoomDraw, TilesInterleaveWithInstancesByDepth)
{
    const int32_t square = m_world.MakeObject("obj_square", -1, {{8, 0, "test_square(10, 65280);"}});
    m_world.Prepare();
    CGameRoom& room = StartRoom(64, 64);
    room.AddInstance(32, 32, square);  // green, 22..42 on both axes, depth 0
    const int32_t blue = Background_AddEmpty();
    Background_Get(blue)->CreateColour(16, 16, 0xFF0000, true);  // colours are 0xBBGGRR
    const int32_t red = Background_AddEmpty();
    Background_Get(red)->CreateColour(16, 16, 0x0000FF, true);
    RoomTile under;
    under.background = blue, under.width = 16, under.height = 16, under.x = 36, under.y = 24, under.depth = 10;
    RoomTile over;
    over.background = red, over.width = 16, over.height = 16, over.x = 16, over.y = 16, over.depth = -10;
    room.AddTile(under);
    room.AddTile(over);
    Room_Draw();
    EXPECT_EQ(Rgb(40, 32), kScreenGreen);  // the deeper tile is hidden by the square
    EXPECT_EQ(Rgb(46, 32), kScreenBlue);   // and shows beside it
    EXPECT_EQ(Rgb(26, 26), kScreenRed);    // the shallower tile covers the square
    EXPECT_EQ(Rgb(32, 40), kScreenGreen);
    room.SetTileLayerDepth(10, -20);
    Room_Draw();
    EXPECT_EQ(Rgb(40, 32), kScreenBlue);
    EXPECT_EQ(Rgb(26, 26), kScreenRed);
    Background_FreeAll();
}

}  // namespace
