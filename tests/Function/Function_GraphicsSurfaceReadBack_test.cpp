// Every read-back of pixels (a surface's pixel, its saves, sprites and backgrounds made from it,
// the screen's saves while it is the target) sees every copy and drawing made before it, also
// while earlier drawing of the frame is still being filled in by the driver.
#include "Function/ResourceScriptTestSupport.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "Graphics/Graphics_Surface.h"
#include "Graphics_API/SavedImageSupport.h"

namespace {

// One read-back: script text that reads the canvas and either sets r to the pixel (0xBBGGRR, as
// the builtins give colours) or saves rb.png, whose pixel (x, y) is then read.
struct ReadBack {
    const char* name;
    const char* source;
    bool saves;
    int32_t x;
    int32_t y;
};

const ReadBack kReadBacks[] = {
    {"surface_getpixel", "r = surface_getpixel(canvas, 10, 10);", false, 0, 0},
    {"surface_getpixel_ext", "r = surface_getpixel_ext(canvas, 10, 10) mod $1000000;", false, 0, 0},
    {"surface_save", "surface_save(canvas, 'rb.png');", true, 10, 10},
    {"surface_save_part", "surface_save_part(canvas, 'rb.png', 8, 8, 4, 4);", true, 2, 2},
    {"sprite_create_from_surface",
     "sprite_save(sprite_create_from_surface(canvas, 8, 8, 4, 4, false, false, 0, 0), 0, 'rb.png');", true, 2, 2},
    {"background_create_from_surface",
     "background_save(background_create_from_surface(canvas, 8, 8, 4, 4, false, false), 'rb.png');", true, 2, 2},
    {"screen_save", "surface_set_target(canvas); screen_save('rb.png'); surface_reset_target();", true, 10, 10},
    {"screen_save_part", "surface_set_target(canvas); screen_save_part('rb.png', 8, 8, 4, 4); surface_reset_target();",
     true, 2, 2},
};

// The canvas cleared to c and copied into the spare surface, then cleared to `old`, and drawn with
// a rectangle onto a frame-sized target, which is left as the target: the driver may still be
// filling these pixels when the change below is made.
constexpr const char* kQueued =
    "surface_set_target(canvas); draw_clear(c); surface_reset_target(); surface_copy(spare, 0, 0, canvas);"
    "surface_set_target(canvas); draw_clear(old); surface_reset_target();"
    "surface_set_target(frame); draw_surface(canvas, 0, 0); draw_set_colour(old);"
    "draw_rectangle(100, 100, 120, 120, false);";

// How the canvas then gets the colour c that the read must see: from the spare surface, or drawn.
struct Change {
    const char* name;
    const char* source;
};

const Change kChanges[] = {
    {"a copy", "surface_copy(canvas, 0, 0, spare);"},
    {"a part copy", "surface_copy_part(canvas, 4, 4, spare, 4, 4, 20, 20);"},
    {"a drawing", "surface_set_target(canvas); draw_set_colour(c); draw_rectangle(0, 0, 31, 31, false);"
                  "surface_reset_target();"},
};

class SurfaceReadBack : public ResourceScriptTest {
protected:
    void TearDown() override
    {
        while (GR_Surface_ResetTarget()) {
        }
        GR_Surface_FreeAll();
        ResourceScriptTest::TearDown();
    }
};

// The driver fills pixels on threads of its own, and a stale read depends on how far they got: each
// pair of change and read-back is tried several times, with the colours alternating.
TEST_F(SurfaceReadBack, ReadBacksSeeCopiesAndDrawingsMadeJustBefore)
{
    Draw("canvas = surface_create(64, 64); spare = surface_create(64, 64); frame = surface_create(320, 240);");
    ASSERT_EQ(TakeError(), "");
    const std::string file = m_areas.Save() + "/rb.png";
    constexpr int kTries = 12;
    for (const Change& change : kChanges) {
        for (const ReadBack& read : kReadBacks) {
            SCOPED_TRACE(std::string(read.name) + " after " + change.name);
            int stale = 0;
            for (int i = 0; i < kTries; ++i) {
                const int64_t colour = i % 2 == 0 ? 0xFFFFFF : 0x00FF00;
                const int64_t old = i % 2 == 0 ? 0xFF0000 : 0x0000FF;
                SetVariable("c", ScriptValue::Real(static_cast<double>(colour)));
                SetVariable("old", ScriptValue::Real(static_cast<double>(old)));
                std::remove(file.c_str());
                SetVariable("r", ScriptValue::Real(-1));
                const std::string source =
                    std::string(kQueued) + change.source + read.source + "surface_reset_target();";
                Draw(source.c_str());
                ASSERT_EQ(TakeError(), "");
                // The colours the builtins give are 0xBBGGRR, the file's are 0xRRGGBB: white and
                // green read the same either way.
                const int64_t got =
                    read.saves ? SavedImagePixel(file, read.x, read.y) : static_cast<int64_t>(WorldReal(m_self, "r"));
                ASSERT_NE(got, -1) << "nothing was read";
                stale += got != colour ? 1 : 0;
            }
            EXPECT_EQ(stale, 0) << "stale reads out of " << kTries;
        }
    }
    std::remove(file.c_str());
}

}  // namespace
