// A surface copied over the whole screen: whatever is done to the surface or the screen after the
// copy, each shows what it would had the copy been made at once, and presenting changes neither.
#include "Graphics/Graphics_Interface.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/GraphicsDeviceFixture.h"
#include "Platform/MemoryManager.h"

#include <functional>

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

    // The surface put over the whole screen the way the frame puts the application surface.
    static bool CopyToScreen(int32_t surface)
    {
        Graphics::SetRenderState(12, 0);
        const bool copied = GR_Surface_CopyOntoTarget(surface);
        GR_InitRenderStates();
        return copied;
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

}  // namespace
