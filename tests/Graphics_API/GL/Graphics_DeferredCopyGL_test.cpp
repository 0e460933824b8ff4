// A surface copied over the whole screen: whatever is done to the surface or the screen after the
// copy, each shows what it would had the copy been made at once, and presenting changes neither;
// the same when the window draws the surface itself.
#include "Graphics/Graphics_Interface.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/GL/Graphics_StateGL.h"
#include "Graphics_API/GraphicsDeviceFixture.h"
#include "Platform/MemoryManager.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace {

// Screen words (0xAARRGGBB) without the alpha.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kNotRead = 1;  // the surface is gone

// A mark in the top-left corner, a spot any case may draw over, and a point of the right half.
constexpr int32_t kPoints[3][2] = {{2, 2}, {12, 12}, {48, 40}};

class DeferredCopy : public GraphicsDeviceTest {
protected:
    void TearDown() override
    {
        if (!IsSkipped()) {
            GR_InitRenderStates();
            GR_Surface_FreeAll();
        }
        GraphicsDeviceTest::TearDown();
    }

    // A new surface, green with a red mark at the top left: a flipped or shifted picture shows.
    static int32_t MarkedSurface()
    {
        const int32_t surface = GR_Surface_Create(kSize, kSize, -1);
        if (surface < 0 || !GR_Surface_SetTarget(surface))
            return -1;
        Graphics::Clear(0xFF00FF00u, 7);
        Fill(0x0000FF, 0, 0, 7, 7);
        GR_Surface_ResetTarget();
        return surface;
    }

    static void Fill(uint32_t bgr, float x1, float y1, float x2, float y2)
    {
        GR_SetColour(bgr);
        GR_DrawRectangle(x1, y1, x2, y2, false);
        FlushAll();
    }

    static std::vector<uint32_t> Colours(const std::function<uint32_t(int32_t, int32_t)>& read)
    {
        std::vector<uint32_t> colours;
        for (const auto& point : kPoints)
            colours.push_back(read(point[0], point[1]) & 0xFFFFFF);
        return colours;
    }

    static std::vector<uint32_t> SurfaceColours(int32_t surface)
    {
        if (!GR_Surface_Exists(surface))
            return {kNotRead, kNotRead, kNotRead};
        uint32_t* pixels = GR_Surface_GrabRect(surface, 0, 0, kSize, kSize);
        if (pixels == nullptr)
            return {};
        const auto colours = Colours([&](int32_t x, int32_t y) { return pixels[y * kSize + x]; });
        MEM_FREE(pixels);
        return colours;
    }

    static void OnSurface(int32_t surface, const std::function<void()>& work)
    {
        ASSERT_TRUE(GR_Surface_SetTarget(surface));
        work();
        GR_Surface_ResetTarget();
    }
};

TEST_F(DeferredCopy, SurfaceAndScreenEachShowTheirOwnPicture)
{
    const auto drawYellow = [] { Fill(0x00FFFF, 10, 10, 14, 14); };
    const auto clearBlue = [] { Graphics::Clear(0xFFFF0000u, 7); };
    struct Case {
        const char* what;
        std::function<void(int32_t)> after;  // done to the surface or the screen after the copy
        std::vector<uint32_t> screen;
        std::vector<uint32_t> surface;
    } const cases[] = {
        {"nothing", [](int32_t) {}, {kRed, kGreen, kGreen}, {kRed, kGreen, kGreen}},
        {"surface cleared whole and drawn on", [&](int32_t s) { OnSurface(s, [&] { clearBlue(), drawYellow(); }); },
         {kRed, kGreen, kGreen}, {kBlue, kYellow, kBlue}},
        {"surface drawn on without a clear", [&](int32_t s) { OnSurface(s, drawYellow); }, {kRed, kGreen, kGreen},
         {kRed, kYellow, kGreen}},
        {"surface's left half cleared",
         [&](int32_t s) { OnSurface(s, [&] { GR_SetViewport(0, 0, kSize / 2, kSize), clearBlue(); }); },
         {kRed, kGreen, kGreen}, {kBlue, kBlue, kGreen}},
        {"surface's depth alone cleared", [](int32_t s) { OnSurface(s, [] { Graphics::Clear(0xFFFF0000u, 6); }); },
         {kRed, kGreen, kGreen}, {kRed, kGreen, kGreen}},
        {"screen drawn on", [&](int32_t) { drawYellow(); }, {kRed, kYellow, kGreen}, {kRed, kGreen, kGreen}},
        {"screen cleared whole", [&](int32_t) { clearBlue(); }, {kBlue, kBlue, kBlue}, {kRed, kGreen, kGreen}},
        {"screen's depth alone cleared", [](int32_t) { Graphics::Clear(0xFFFF0000u, 6); }, {kRed, kGreen, kGreen},
         {kRed, kGreen, kGreen}},
        {"surface freed", [](int32_t s) { GR_Surface_Free(s, true); }, {kRed, kGreen, kGreen},
         {kNotRead, kNotRead, kNotRead}},
        {"a blue surface copied onto the surface's left half",
         [&](int32_t s) {
             const int32_t blue = GR_Surface_Create(kSize, kSize, -1);
             OnSurface(blue, clearBlue);
             Graphics::CopyTextureRect(GR_Surface_GetDeviceTexture(s), 0, 0, GR_Surface_GetDeviceTexture(blue), 0, 0,
                                       kSize / 2, kSize);
             GR_Surface_Free(blue, true);
         },
         {kRed, kGreen, kGreen}, {kBlue, kBlue, kGreen}},
        {"the surface copied onto a second surface", [](int32_t s) {
             const int32_t second = GR_Surface_Create(kSize, kSize, -1);
             Graphics::CopyTextureRect(GR_Surface_GetDeviceTexture(second), 0, 0, GR_Surface_GetDeviceTexture(s), 0, 0,
                                       kSize, kSize);
             EXPECT_EQ(SurfaceColours(second), (std::vector<uint32_t>{kRed, kGreen, kGreen}));
         },
         {kRed, kGreen, kGreen}, {kRed, kGreen, kGreen}},
        {"surface cleared whole, drawn on and drawn over the screen",
         [&](int32_t s) {
             OnSurface(s, [&] { clearBlue(), drawYellow(); });
             GR_Surface_Draw(s, 0, 0);
             FlushAll();
         },
         {kBlue, kYellow, kBlue}, {kBlue, kYellow, kBlue}},
        {"surface's pixels replaced",
         [](int32_t s) {
             const std::vector<uint32_t> blue(static_cast<size_t>(kSize) * kSize, 0xFF0000FFu);
             GR_Texture_Update(GR_Surface_Find(s)->slot, blue.data());
         },
         {kRed, kGreen, kGreen}, {kBlue, kBlue, kBlue}},
        {"the surface cleared, drawn on and copied again",
         [&](int32_t s) {
             OnSurface(s, [&] { clearBlue(), drawYellow(); });
             EXPECT_TRUE(CopyToScreen(s));
         },
         {kBlue, kYellow, kBlue}, {kBlue, kYellow, kBlue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Graphics::Clear(0xFF000000u, 7);
        const int32_t surface = MarkedSurface();
        ASSERT_GE(surface, 0);
        ASSERT_TRUE(CopyToScreen(surface));
        Graphics::Present();
        c.after(surface);
        Graphics::Present();
        // The surface first: reading the screen may make the copy.
        EXPECT_EQ(SurfaceColours(surface), c.surface);
        EXPECT_EQ(Colours(Pixel), c.screen);
        GR_Surface_FreeAll();
    }
}

// A surface the window shows, cleared whole, is drawn straight into the window: its pixels are
// those drawn into its texture, the window shows them with no copy, and the texture gets them
// when the surface is read.
class WindowImage : public DeferredCopy {
protected:
    static void Set(int32_t state, uint32_t value)
    {
        FlushAll();
        Graphics::SetRenderStateDirect(state, value);
    }

    static void Triangle(const float c[6], uint32_t colour)
    {
        auto* v = static_cast<Vertex2DTextured*>(Graphics::AllocVerts(kD3DTriangleList, nullptr, 24, 3));
        ASSERT_NE(v, nullptr);
        v[0] = {c[0], c[1], 0, colour, 0, 0};
        v[1] = {c[2], c[3], 0, colour, 1, 0};
        v[2] = {c[4], c[5], 0, colour, 1, 1};
    }

    // A whole clear, then what tells a picture turned over or shifted by a row: blended quads at
    // fractional and half-pixel places and across the edges, a turned one, triangles of both
    // windings with one culled, and a clear and a draw limited to a viewport off the middle.
    static void Scene()
    {
        Graphics::Clear(0xFF203040u, 1.0f, 0, 7);
        Set(RS_ALPHABLENDENABLE, 1);
        Set(RS_SRCBLEND, kD3DSourceAlpha);
        Set(RS_DESTBLEND, kD3DInverseSourceAlpha);
        Quad(nullptr, 3.3f, 4.7f, 19.3f, 20.7f, 0xA0F02010u);
        Quad(nullptr, 20.5f, 2.5f, 36.5f, 18.5f, 0xC0FF8040u);
        Quad(nullptr, -5.25f, 30, 11.75f, 46, 0x7010F0F0u);
        Quad(nullptr, 50.6f, 55.2f, 70.6f, 67.2f, 0x90FFFFFFu);
        Quad(nullptr, 33.1f, 33.1f, 33.6f, 33.6f);
        auto* v = static_cast<Vertex2DTextured*>(Graphics::AllocVerts(Graphics::kQuadList, nullptr, 24, 4));
        ASSERT_NE(v, nullptr);
        v[0] = {40.1f, 20.3f, 0, 0x80FF0000u, 0, 0};
        v[1] = {58.6f, 25.2f, 0, 0xC000FF00u, 1, 0};
        v[2] = {53.7f, 43.7f, 0, 0x400000FFu, 1, 1};
        v[3] = {35.2f, 38.8f, 0, 0xFFFFFFFFu, 0, 1};
        FlushAll();
        Set(RS_CULLMODE, kD3DCullClockwise);
        const float clockwise[6] = {4, 50, 20, 50, 12, 62};
        const float counter[6] = {24, 50, 32, 62, 40, 50};
        Triangle(clockwise, 0xFFFFFF00u);
        Triangle(counter, 0xFF00FFFFu);
        FlushAll();
        Set(RS_CULLMODE, 1);
        GR_SetViewport(44, 6, 14, 10);
        Graphics::Clear(0xFF00C000u, 1.0f, 0, 1);
        Quad(nullptr, 2.5f, 3.5f, 12.5f, 13.5f, 0xB0FFFF00u);
        FlushAll();
        GR_SetViewport(0, 0, kSize, kSize);
        GR_InitRenderStates();
    }

    static std::vector<uint32_t> SurfacePixels(int32_t surface)
    {
        uint32_t* pixels = GR_Surface_GrabRect(surface, 0, 0, kSize, kSize);
        if (pixels == nullptr)
            return {};
        std::vector<uint32_t> words(pixels, pixels + kSize * kSize);
        MEM_FREE(pixels);
        return words;
    }

    // What the window shows, top row first, in the words a surface is read in.
    static std::vector<uint32_t> WindowPixels()
    {
        std::vector<uint32_t> rows(static_cast<size_t>(kSize) * kSize);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadPixels(0, 0, kSize, kSize, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
        std::vector<uint32_t> words;
        for (int32_t y = kSize - 1; y >= 0; --y)
            words.insert(words.end(), rows.begin() + y * kSize, rows.begin() + (y + 1) * kSize);
        return words;
    }

};

TEST_F(WindowImage, DrawnIntoTheWindowAsIntoTheTexture)
{
    const int32_t plain = GR_Surface_Create(kSize, kSize, -1);
    ASSERT_TRUE(GR_Surface_SetTarget(plain));
    Scene();
    GR_Surface_ResetTarget();
    const std::vector<uint32_t> expected = SurfacePixels(plain);
    ASSERT_EQ(expected.size(), static_cast<size_t>(kSize * kSize));

    const int32_t shown = ShownSurface();
    ASSERT_GE(shown, 0);
    ASSERT_TRUE(GR_Surface_SetTarget(shown));
    Scene();
    // Drawn into the window: the texture has not got the pixels yet.
    EXPECT_NE(GLDevice_State().windowImage, nullptr);
    GR_Surface_ResetTarget();
    ASSERT_TRUE(CopyToScreen(shown));
    Graphics::Present();
    EXPECT_NE(GLDevice_State().windowImage, nullptr);  // presented with no copy
    EXPECT_EQ(WindowPixels(), expected);
    EXPECT_EQ(SurfacePixels(shown), expected);
    EXPECT_EQ(GLDevice_State().windowImage, nullptr);
    EXPECT_EQ(ReadScreen(), expected);
}

// A frame that gives up the screen's last picture before clearing the surface the window shows
// draws that surface in the window again, frame after frame, and presents it with no copy.
TEST_F(WindowImage, SurfaceStaysInTheWindowWhileTheScreensPictureIsDiscarded)
{
    const int32_t shown = ShownSurface();
    ASSERT_GE(shown, 0);
    const uint32_t colours[] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFF00FFFFu};  // blue-green-red words
    for (const uint32_t colour : colours) {
        SCOPED_TRACE(colour);
        Graphics::DiscardBackBuffer();
        ASSERT_TRUE(GR_Surface_SetTarget(shown));
        Graphics::Clear(colour, 1.0f, 0, 7);
        const GLSurface* image = GLDevice_State().windowImage;
        EXPECT_TRUE(image != nullptr && image != GLDevice_State().backBuffer);
        GR_Surface_ResetTarget();
        ASSERT_TRUE(CopyToScreen(shown));
        Graphics::Present();
        EXPECT_EQ(GLDevice_State().windowImage, image);  // presented with no copy
        const uint32_t screen = 0xFF000000u | (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
        EXPECT_EQ(WindowPixels(), std::vector<uint32_t>(kSize * kSize, screen));
    }
    const uint32_t last = 0xFFFFFF00u;
    EXPECT_EQ(SurfacePixels(shown), std::vector<uint32_t>(kSize * kSize, last));
    EXPECT_EQ(ReadScreen(), std::vector<uint32_t>(kSize * kSize, last));
}

TEST_F(WindowImage, EachImageKeptWhenTheWindowHoldsAnother)
{
    // Clears to a screen word (0xAARRGGBB); the engine's colours run blue, green, red.
    const auto clear = [](uint32_t argb) {
        Graphics::Clear((argb & 0xFF00FF00u) | (argb & 0xFFu) << 16 | (argb >> 16 & 0xFFu), 1.0f, 0, 7);
    };
    constexpr uint32_t kOpaque = 0xFF000000u;
    const int32_t shown = ShownSurface();
    ASSERT_GE(shown, 0);
    // Drawn in the window and shown; then cleared again while the window holds it: the screen
    // keeps the shown picture, the surface has the new one.
    ASSERT_TRUE(GR_Surface_SetTarget(shown));
    clear(kOpaque | kRed);
    GR_Surface_ResetTarget();
    ASSERT_TRUE(CopyToScreen(shown));
    Graphics::Present();
    ASSERT_TRUE(GR_Surface_SetTarget(shown));
    clear(kOpaque | kBlue);
    GR_Surface_ResetTarget();
    Graphics::Present();
    EXPECT_EQ(WindowPixels(), std::vector<uint32_t>(kSize * kSize, kOpaque | kRed));
    // A second surface of the screen's size, cleared while the window holds the screen's picture.
    const int32_t second = GR_Surface_Create(kSize, kSize, -1);
    ASSERT_TRUE(GR_Surface_SetTarget(second));
    clear(kOpaque | kGreen);
    GR_Surface_ResetTarget();
    EXPECT_EQ(SurfacePixels(second), std::vector<uint32_t>(kSize * kSize, kOpaque | kGreen));
    EXPECT_EQ(SurfacePixels(shown), std::vector<uint32_t>(kSize * kSize, kOpaque | kBlue));
    EXPECT_EQ(ReadScreen(), std::vector<uint32_t>(kSize * kSize, kOpaque | kRed));
}

}  // namespace
