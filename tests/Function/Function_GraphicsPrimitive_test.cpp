// The primitive drawing builtins driven from scripts, checked on the back buffer: every shape in
// the draw colour and in its own colours, outline against filled, health bars, the circle
// precision, paths, and primitives that scripts build (untextured, textured through texture ids
// and page-entry handles, the vertex limit, refused textures).
#include "Function/GraphicsScriptTestSupport.h"

#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Texture.h"
#include "Path/Path_Main.h"
#include "Graphics/PixelColours.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kGrey = 0xFF808080;

struct Point {
    int32_t x, y;
};

// Whether a pixel of the 3 x 3 block around (x, y) that lies on the screen is one `match` accepts;
// the first such, row by row, goes to *pixel.
template <typename Match> bool FindAround(int32_t x, int32_t y, uint32_t* pixel, Match match)
{
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= GraphicsDeviceTest::kSize || py >= GraphicsDeviceTest::kSize)
                continue;
            const uint32_t word = GraphicsDeviceTest::Pixel(px, py);
            if (match(word)) {
                *pixel = word;
                return true;
            }
        }
    }
    return false;
}

// True when the pixel or one of its eight neighbours has the colour: points and one-pixel lines
// may fall on either side of a pixel edge.
bool Around(int32_t x, int32_t y, uint32_t colour)
{
    uint32_t pixel = 0;
    return FindAround(x, y, &pixel, [colour](uint32_t word) { return word == colour; });
}

// The pixel when it is lit, else the first lit one of its eight neighbours (black when none is).
uint32_t LitAround(int32_t x, int32_t y)
{
    uint32_t pixel = GraphicsDeviceTest::Pixel(x, y);
    if (pixel == kBlack)
        FindAround(x, y, &pixel, [](uint32_t word) { return word != kBlack; });
    return pixel;
}

// A texture handle as scripts get it: a pointer-kind value.
ScriptValue TextureValue(int64_t handle)
{
    ScriptValue value = ScriptValue::Real(0);
    value.ptr = reinterpret_cast<void*>(static_cast<intptr_t>(handle));
    value.kind = VALUE_PTR;
    return value;
}

int32_t CountLit(const std::vector<uint32_t>& screen)
{
    int32_t lit = 0;
    for (uint32_t pixel : screen)
        lit += pixel != kBlack ? 1 : 0;
    return lit;
}

class GraphicsPrimitiveScript : public GraphicsScriptTest {
protected:
    void SetUp() override
    {
        GraphicsScriptTest::SetUp();
        GR_SetCirclePrecision(24);
    }
    void TearDown() override
    {
        GR_SetCirclePrecision(24);
        for (int32_t slot : m_slots)
            GR_Texture_Free(slot);
        GR_Surface_FreeAll();
        Path_FreeAll();
        GraphicsScriptTest::TearDown();
    }

    void Clear() { Graphics::Clear(kBlack, 7); }

    // A 16 x 16 texture id whose left half is `left` and right half `right` (0xAARRGGBB).
    int32_t SplitSlot(uint32_t left, uint32_t right)
    {
        std::vector<uint32_t> pixels(16 * 16);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = i % 16 < 8 ? left : right;
        const int32_t slot = GR_Texture_CreateFromPixels(16, 16, pixels.data(), pixels.size() * 4);
        m_slots.push_back(slot);
        return slot;
    }

    // A textured quad over (0, 0)-(32, 32) with u and v from 0 to 1, in the texture `tex`.
    static constexpr const char* kTexturedQuad = "draw_primitive_begin_texture(pr_trianglestrip, tex);"
                                                 "draw_vertex_texture(0, 0, 0, 0);"
                                                 "draw_vertex_texture(32, 0, 1, 0);"
                                                 "draw_vertex_texture(0, 32, 0, 1);"
                                                 "draw_vertex_texture(32, 32, 1, 1);"
                                                 "draw_primitive_end();";

    std::vector<int32_t> m_slots;
};

// ---------------------------------------------------------------------------------------------
// Shapes

struct ShapeCase {
    const char* source;
    std::vector<Point> lit;   // in the expected colour
    std::vector<Point> dark;  // left black
    uint32_t colour;
    bool thin = false;  // a lit probe may be off by a pixel
};

TEST_F(GraphicsPrimitiveScript, EveryShapeDrawsWhereItShould)
{
    const ShapeCase cases[] = {
        {"draw_point(5, 5)", {{5, 5}}, {{8, 5}, {5, 8}}, kWhite, true},
        {"draw_line(2, 10, 60, 10)", {{3, 10}, {30, 10}, {59, 10}}, {{30, 13}, {62, 10}}, kWhite, true},
        {"draw_line_width(2, 20, 60, 20, 6)", {{30, 18}, {30, 21}}, {{30, 25}, {30, 15}}, kWhite},
        {"draw_rectangle(10, 10, 20, 20, 0)", {{10, 10}, {15, 15}, {20, 20}}, {{21, 15}, {15, 9}}, kWhite},
        {"draw_rectangle(20, 20, 10, 10, false)", {{10, 10}, {15, 15}, {20, 20}}, {{21, 15}, {15, 9}}, kWhite},
        // Corner radii 10 whatever the size: the corner itself is cut, a pixel inside it is not.
        {"draw_roundrect(4, 4, 60, 60, 0)", {{32, 32}, {7, 7}, {4, 32}}, {{4, 4}, {60, 60}}, kWhite},
        {"draw_roundrect(4, 4, 24, 24, 0)", {{14, 14}, {7, 7}}, {{4, 4}, {24, 24}}, kWhite},
        {"draw_roundrect_ext(4, 4, 60, 60, 30, 30, 0)", {{32, 32}, {4, 32}}, {{7, 7}, {4, 4}}, kWhite},
        {"draw_triangle(4, 4, 40, 4, 4, 40, 0)", {{8, 8}, {30, 6}}, {{30, 30}, {2, 2}}, kWhite},
        {"draw_circle(32, 32, 10, 0)", {{32, 32}, {32, 24}, {25, 32}}, {{24, 24}, {32, 44}}, kWhite},
        {"draw_ellipse(4, 20, 60, 44, 0)", {{32, 32}, {8, 32}, {32, 22}}, {{6, 22}, {32, 18}}, kWhite},
        {"draw_arrow(4, 32, 60, 32, 10)", {{30, 32}, {54, 31}, {54, 33}}, {{30, 28}, {44, 30}}, kWhite, true},
        {"draw_point_color(5, 5, c_red)", {{5, 5}}, {{8, 5}}, kRed, true},
        {"draw_point_colour(5, 5, c_blue)", {{5, 5}}, {{8, 5}}, kBlue, true},
        {"draw_line_color(2, 10, 60, 10, c_red, c_red)", {{30, 10}}, {{30, 13}}, kRed, true},
        {"draw_line_width_color(2, 20, 60, 20, 6, c_red, c_red)", {{30, 18}, {30, 21}}, {{30, 25}}, kRed},
        {"draw_line_width_colour(2, 20, 60, 20, 6, c_blue, c_blue)", {{30, 21}}, {{30, 25}}, kBlue},
        {"draw_rectangle_color(10, 10, 20, 20, c_red, c_red, c_red, c_red, 0)", {{10, 10}, {20, 20}}, {{21, 15}}, kRed},
        {"draw_roundrect_color(4, 4, 60, 60, c_red, c_red, 0)", {{32, 32}, {7, 7}}, {{4, 4}}, kRed},
        {"draw_roundrect_colour(4, 4, 60, 60, c_blue, c_blue, 0)", {{32, 32}, {7, 7}}, {{4, 4}}, kBlue},
        {"draw_roundrect_color_ext(4, 4, 60, 60, 30, 30, c_red, c_red, 0)", {{32, 32}}, {{7, 7}}, kRed},
        {"draw_triangle_color(4, 4, 40, 4, 4, 40, c_red, c_red, c_red, 0)", {{8, 8}}, {{30, 30}}, kRed},
        {"draw_circle_color(32, 32, 10, c_red, c_red, 0)", {{32, 32}, {32, 24}}, {{24, 24}}, kRed},
        {"draw_ellipse_color(4, 20, 60, 44, c_red, c_red, 0)", {{32, 32}, {8, 32}}, {{6, 22}}, kRed},
        {"draw_ellipse_colour(4, 20, 60, 44, c_blue, c_blue, 0)", {{32, 32}}, {{6, 22}}, kBlue},
    };
    for (const ShapeCase& c : cases) {
        Clear();
        Draw(c.source);
        EXPECT_EQ(TakeError(), "") << c.source;
        for (const Point& p : c.lit) {
            if (c.thin)
                EXPECT_TRUE(Around(p.x, p.y, c.colour)) << c.source << " at " << p.x << "," << p.y;
            else
                EXPECT_EQ(Pixel(p.x, p.y), c.colour) << c.source << " at " << p.x << "," << p.y;
        }
        for (const Point& p : c.dark)
            EXPECT_EQ(Pixel(p.x, p.y), kBlack) << c.source << " at " << p.x << "," << p.y;
    }
}

// Filled shapes cover their centre; outlines leave it and draw only a thin border.
TEST_F(GraphicsPrimitiveScript, OutlinesAreHollowAndFilledShapesAreNot)
{
    const char* const shapes[] = {
        "draw_rectangle(12, 12, 52, 52, %s)",
        "draw_rectangle_colour(12, 12, 52, 52, c_red, c_red, c_red, c_red, %s)",
        "draw_roundrect(12, 12, 52, 52, %s)",
        "draw_roundrect_color(12, 12, 52, 52, c_red, c_red, %s)",
        "draw_roundrect_ext(12, 12, 52, 52, 20, 20, %s)",
        "draw_roundrect_color_ext(12, 12, 52, 52, 20, 20, c_red, c_red, %s)",
        "draw_triangle(12, 12, 52, 12, 12, 52, %s)",
        "draw_triangle_colour(12, 12, 52, 12, 12, 52, c_red, c_red, c_red, %s)",
        "draw_circle(32, 32, 20, %s)",
        "draw_circle_colour(32, 32, 20, c_red, c_red, %s)",
        "draw_ellipse(12, 12, 52, 52, %s)",
        "draw_ellipse_color(12, 12, 52, 52, c_red, c_red, %s)",
    };
    for (const char* shape : shapes) {
        int32_t lit[2] = {0, 0};
        for (int outline = 0; outline < 2; ++outline) {
            char source[160];
            std::snprintf(source, sizeof source, shape, outline != 0 ? "0.5" : "0.49");
            Clear();
            Draw(source);
            const std::vector<uint32_t> screen = Screen();
            lit[outline] = CountLit(screen);
            const uint32_t inside = screen[20 * kSize + 20];
            if (outline != 0)
                EXPECT_EQ(inside, kBlack) << source;
            else
                EXPECT_NE(inside, kBlack) << source;
        }
        EXPECT_GT(lit[1], 40) << shape;
        EXPECT_LT(lit[1] * 3, lit[0]) << shape;
    }
}

// The colour forms: rectangle corners top-left, top-right, bottom-right, bottom-left; triangle
// corners in order; lines from the first colour to the second; circles, ellipses and round
// rectangles from the centre colour to the edge colour; all with the draw alpha.
TEST_F(GraphicsPrimitiveScript, ColourFormsPutEachColourWhereItBelongs)
{
    struct ColourCase {
        const char* source;
        std::vector<std::pair<Point, uint32_t>> probes;
    };
    const ColourCase cases[] = {
        {"draw_rectangle_colour(0, 0, 40, 40, c_red, c_lime, c_blue, c_white, 0)",
         {{{0, 0}, kRed}, {{40, 0}, kGreen}, {{40, 40}, kBlue}, {{0, 40}, kWhite}}},
        {"draw_triangle_color(0, 0, 60, 0, 0, 60, c_red, c_lime, c_blue, 0)",
         {{{1, 1}, kRed}, {{57, 1}, kGreen}, {{1, 57}, kBlue}}},
        {"draw_line_colour(0, 10, 63, 10, c_red, c_blue)", {{{1, 10}, kRed}, {{62, 10}, kBlue}}},
        {"draw_line_width_color(0, 10, 63, 10, 4, c_red, c_blue)", {{{1, 10}, kRed}, {{62, 10}, kBlue}}},
        {"draw_circle_colour(32, 32, 30, c_red, c_blue, 0)", {{{32, 32}, kRed}, {{32, 61}, kBlue}}},
        {"draw_ellipse_colour(2, 2, 62, 62, c_red, c_blue, 0)", {{{32, 32}, kRed}, {{32, 61}, kBlue}}},
        {"draw_roundrect_colour(0, 0, 63, 63, c_red, c_blue, 0)", {{{32, 32}, kRed}, {{32, 62}, kBlue}}},
    };
    for (const ColourCase& c : cases) {
        Clear();
        Draw(c.source);
        for (const auto& [p, want] : c.probes) {
            const uint32_t got = LitAround(p.x, p.y);
            EXPECT_TRUE(NearPixel(got, want, 24, false))
                << c.source << " at " << p.x << "," << p.y << ": " << std::hex << got;
        }
    }
    // The colour forms blend with the draw alpha, as the plain ones do.
    GR_SetAlpha(0.5);
    Clear();
    Draw("draw_rectangle_colour(0, 0, 20, 20, c_red, c_red, c_red, c_red, 0);"
         "draw_point_colour(30, 30, c_red)");
    GR_SetAlpha(1.0);
    EXPECT_TRUE(NearPixel(Pixel(10, 10), 0xFF7F0000, 2, false)) << std::hex << Pixel(10, 10);
    EXPECT_TRUE(NearPixel(LitAround(30, 30), 0xFF7F0000, 2, false)) << std::hex << LitAround(30, 30);
}

TEST_F(GraphicsPrimitiveScript, ButtonsAreLitFromTheTopLeftWhenUpAndTheBottomRightWhenDown)
{
    GR_SetColour(0x0000FF);  // the face
    Draw("draw_button(10, 10, 50, 50, 1)");
    EXPECT_EQ(Pixel(11, 11), kWhite);
    EXPECT_EQ(Pixel(49, 49), kGrey);
    EXPECT_EQ(Pixel(30, 30), kRed);
    Clear();
    Draw("draw_button(10, 10, 50, 50, 0.4)");
    EXPECT_EQ(Pixel(11, 11), kGrey);
    EXPECT_EQ(Pixel(49, 49), kWhite);
    EXPECT_EQ(Pixel(30, 30), kRed);
}

// ---------------------------------------------------------------------------------------------
// Health bars

TEST_F(GraphicsPrimitiveScript, HealthbarsGrowInTheirDirectionInTheMergedColour)
{
    // Back c_gray, minimum red, maximum blue; the middle colour is their half-way merge.
    struct BarCase {
        const char* amountAndDirection;
        std::vector<Point> bar;   // in the bar colour
        std::vector<Point> back;  // in the back colour
        uint32_t colour;
    };
    const BarCase cases[] = {
        {"100, c_gray, c_red, c_blue, 0", {{1, 1}, {39, 19}}, {}, kBlue},
        {"150, c_gray, c_red, c_blue, 0", {{1, 1}, {39, 19}}, {}, kBlue},  // clamped to 100
        {"50, c_gray, c_red, c_blue, 0", {{2, 10}, {18, 10}}, {{22, 10}, {38, 10}}, 0xFF800080},
        {"25, c_gray, c_red, c_blue, 0", {{2, 10}}, {{12, 10}, {38, 10}}, 0xFFC00040},
        {"50, c_gray, c_red, c_blue, 1", {{22, 10}, {38, 10}}, {{2, 10}, {18, 10}}, 0xFF800080},
        {"50, c_gray, c_red, c_blue, 2", {{20, 2}, {20, 8}}, {{20, 12}, {20, 18}}, 0xFF800080},
        {"50, c_gray, c_red, c_blue, 3", {{20, 12}, {20, 18}}, {{20, 2}, {20, 8}}, 0xFF800080},
        {"50, c_gray, c_red, c_blue, 7", {{2, 10}, {18, 10}}, {{22, 10}, {38, 10}}, 0xFF800080},
        {"0, c_gray, c_red, c_blue, 0", {}, {{2, 10}, {38, 10}}, 0},
        {"-5, c_gray, c_red, c_blue, 0", {}, {{2, 10}, {38, 10}}, 0},
    };
    for (const BarCase& c : cases) {
        Clear();
        const std::string source = std::string("draw_healthbar(0, 0, 40, 20, ") + c.amountAndDirection + ", 1, 0)";
        Draw(source.c_str());
        for (const Point& p : c.bar)
            EXPECT_TRUE(NearPixel(Pixel(p.x, p.y), c.colour, 1, false))
                << source << " at " << p.x << "," << p.y << ": " << std::hex << Pixel(p.x, p.y);
        for (const Point& p : c.back)
            EXPECT_EQ(Pixel(p.x, p.y), kGrey) << source << " at " << p.x << "," << p.y;
        EXPECT_EQ(Pixel(50, 10), kBlack) << source;
    }
    // Without the back only the bar is drawn.
    Clear();
    Draw("draw_healthbar(0, 0, 40, 20, 50, c_gray, c_red, c_blue, 0, 0, 0)");
    EXPECT_EQ(Pixel(30, 10), kBlack);
    EXPECT_TRUE(NearPixel(Pixel(10, 10), 0xFF800080, 1, false));
    // The border outlines the back and the bar in black (seen on a white screen).
    struct BorderCase {
        const char* source;
        bool border;
    };
    const BorderCase borders[] = {
        {"draw_healthbar(10, 10, 50, 30, 0, c_red, c_red, c_red, 0, 1, 0)", false},
        {"draw_healthbar(10, 10, 50, 30, 0, c_red, c_red, c_red, 0, 1, 1)", true},
        {"draw_healthbar(10, 10, 50, 30, 50, c_red, c_red, c_red, 0, 0, 0)", false},
        {"draw_healthbar(10, 10, 50, 30, 50, c_red, c_red, c_red, 0, 0, 1)", true},
        {"draw_healthbar(10, 10, 50, 30, 50, c_red, c_lime, c_lime, 0, 1, 1)", true},
    };
    for (const BorderCase& c : borders) {
        GR_DrawClearAlpha(0xFFFFFF, 1.0);
        Draw(c.source);
        int32_t black = 0;
        for (uint32_t pixel : Screen())
            black += (pixel & 0xFFFFFF) == 0 ? 1 : 0;
        if (c.border)
            EXPECT_GT(black, 40) << c.source;
        else
            EXPECT_EQ(black, 0) << c.source;
    }
    // With back and border the bar's outline runs inside the back: black between red and green.
    bool between = false;
    for (int32_t x = 20; x < 40; ++x)
        between = between || (Pixel(x, 20) & 0xFFFFFF) == 0;
    EXPECT_TRUE(between);
}

// ---------------------------------------------------------------------------------------------
// Circle precision

TEST_F(GraphicsPrimitiveScript, CirclePrecisionIsClampedAndCutToAMultipleOfFour)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"2", 4}, {"30", 28}, {"100", 64}, {"23.5", 24}, {"22.5", 20}, {"-7", 4}, {"64", 64},
    };
    for (const auto& [asked, kept] : cases) {
        GR_SetCirclePrecision(24);
        Draw((std::string("draw_set_circle_precision(") + asked + ")").c_str());
        EXPECT_EQ(GR_GetCirclePrecision(), kept) << asked;
    }
    // Precision 4 draws a circle as a square turned on its corner: the box corners stay dark.
    Clear();
    Draw("draw_set_circle_precision(4); draw_circle(32, 32, 20, 0)");
    EXPECT_EQ(Pixel(32, 32), kWhite);
    EXPECT_EQ(Pixel(19, 19), kBlack);  // inside a round circle of radius 20
    Clear();
    Draw("draw_set_circle_precision(64); draw_circle(32, 32, 20, 0)");
    EXPECT_EQ(Pixel(19, 19), kWhite);
}

// ---------------------------------------------------------------------------------------------
// Paths

TEST_F(GraphicsPrimitiveScript, PathsDrawAtTheirOwnPlaceOrMovedToTheirFirstPoint)
{
    const int32_t path = Path_Add();
    CPathData* data = Path_Get(path);
    data->SetClosed(false);
    data->AddPoint(10, 10.5f, 100);
    data->AddPoint(50, 10.5f, 100);
    const std::string index = std::to_string(path);

    Draw(("draw_path(" + index + ", 20, 40, 1)").c_str());  // absolute: x and y are not used
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(Pixel(30, 10), kWhite);
    EXPECT_EQ(Pixel(40, 40), kBlack);
    Clear();
    Draw(("draw_path(" + index + ", 20, 40.5, 0.4)").c_str());  // its first point at (20, 40)
    EXPECT_EQ(Pixel(30, 10), kBlack);
    EXPECT_EQ(Pixel(40, 40), kWhite);
    EXPECT_EQ(Pixel(58, 40), kWhite);
    EXPECT_EQ(Pixel(15, 40), kBlack);

    // A missing path: the error, nothing drawn.
    for (const char* missing : {"-1", "99", "0.4 - 1"}) {
        Clear();
        Draw((std::string("draw_path(") + missing + ", 0, 0, 0)").c_str());
        EXPECT_NE(TakeError().find("Trying to drawn non-existing path."), std::string::npos) << missing;
        EXPECT_EQ(CountLit(Screen()), 0) << missing;
    }
    Path_Delete(path);
    Draw(("draw_path(" + index + ", 0, 0, 1)").c_str());
    EXPECT_NE(TakeError().find("Trying to drawn non-existing path."), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Primitives built by scripts

TEST_F(GraphicsPrimitiveScript, ScriptPrimitivesDrawTheirKind)
{
    struct KindCase {
        const char* source;
        std::vector<Point> lit;
        std::vector<Point> dark;
    };
    const KindCase cases[] = {
        {"draw_primitive_begin(pr_pointlist); draw_vertex(5.5, 5.5); draw_vertex(9.5, 5.5);",
         {{5, 5}, {9, 5}},
         {{7, 5}}},
        {"draw_primitive_begin(pr_linelist); draw_vertex(0, 10.5); draw_vertex(30, 10.5);"
         "draw_vertex(0, 20.5); draw_vertex(30, 20.5); draw_vertex(0, 40.5);",
         {{15, 10}, {15, 20}},
         {{15, 15}, {15, 40}}},
        {"draw_primitive_begin(pr_linestrip); draw_vertex(0, 10.5); draw_vertex(30.5, 10.5);"
         "draw_vertex(30.5, 40);",
         {{15, 10}, {30, 30}},
         {{15, 30}}},
        {"draw_primitive_begin(pr_trianglelist); draw_vertex(0, 0); draw_vertex(30, 0); draw_vertex(0, 30);"
         "draw_vertex(40, 40); draw_vertex(60, 40);",
         {{4, 4}},
         {{25, 25}, {50, 41}}},
        {"draw_primitive_begin(pr_trianglestrip); draw_vertex(0, 0); draw_vertex(30, 0);"
         "draw_vertex(0, 30); draw_vertex(30, 30);",
         {{4, 4}, {25, 25}},
         {{35, 35}}},
        {"draw_primitive_begin(pr_trianglefan); draw_vertex(0, 0); draw_vertex(30, 0);"
         "draw_vertex(30, 30); draw_vertex(0, 30);",
         {{4, 4}, {25, 25}, {4, 25}},
         {{35, 35}}},
        {"draw_primitive_begin(0); draw_vertex(0, 0); draw_vertex(30, 0); draw_vertex(0, 30);", {}, {{4, 4}}},
        {"draw_primitive_begin(7); draw_vertex(0, 0); draw_vertex(30, 0); draw_vertex(0, 30);", {}, {{4, 4}}},
        {"draw_primitive_begin(pr_trianglelist);", {}, {{4, 4}}},
    };
    for (const KindCase& c : cases) {
        Clear();
        Draw((std::string(c.source) + "draw_primitive_end();").c_str());
        EXPECT_EQ(TakeError(), "") << c.source;
        for (const Point& p : c.lit)
            EXPECT_EQ(Pixel(p.x, p.y), kWhite) << c.source << " at " << p.x << "," << p.y;
        for (const Point& p : c.dark)
            EXPECT_EQ(Pixel(p.x, p.y), kBlack) << c.source << " at " << p.x << "," << p.y;
    }
}

// A list's part-made last triangle or line is not sent: it would join the next shape of the same
// kind in the batch and bend it out of shape.
TEST_F(GraphicsPrimitiveScript, APartMadeTriangleDoesNotSpoilTheNextShape)
{
    Draw("draw_primitive_begin(pr_trianglelist);"
         "draw_vertex(0, 0); draw_vertex(10, 0); draw_vertex(0, 10); draw_vertex(63, 0);"
         "draw_primitive_end();"
         "draw_triangle_colour(20, 20, 60, 20, 20, 60, c_red, c_red, c_red, 0);");
    EXPECT_EQ(Pixel(2, 2), kWhite);
    EXPECT_EQ(Pixel(25, 25), kRed);
    EXPECT_EQ(Pixel(45, 25), kRed);
    EXPECT_EQ(Pixel(55, 5), kBlack);
    EXPECT_EQ(Pixel(50, 50), kBlack);
}

TEST_F(GraphicsPrimitiveScript, VertexColoursTakeTheirAlphaClampedAndPlainVerticesTheDrawColour)
{
    struct AlphaCase {
        const char* alpha;
        uint32_t expected;
    };
    const AlphaCase cases[] = {{"1", kRed}, {"2", kRed}, {"0.5", 0xFF7F0000}, {"0", kBlack}, {"-1", kBlack}};
    for (const AlphaCase& c : cases) {
        Clear();
        const std::string a = c.alpha;
        Draw(("draw_primitive_begin(pr_trianglestrip);"
              "draw_vertex_colour(0, 0, c_red, " +
              a + "); draw_vertex_color(20, 0, c_red, " + a + "); draw_vertex_texture_color(0, 20, 0, 0, c_red, " + a +
              "); draw_vertex_texture_colour(20, 20, 0, 0, c_red, " + a + "); draw_primitive_end();")
                 .c_str());
        EXPECT_TRUE(NearPixel(Pixel(10, 10), c.expected, 1, false)) << c.alpha << ": " << std::hex << Pixel(10, 10);
        EXPECT_TRUE(NearPixel(Pixel(18, 18), c.expected, 1, false)) << c.alpha << ": " << std::hex << Pixel(18, 18);
    }
    GR_SetColour(0xFF0000);
    Clear();
    Draw("draw_primitive_begin(pr_trianglelist); draw_vertex(0, 0); draw_vertex(20, 0);"
         "draw_vertex_texture(0, 20, 0.5, 0.5); draw_primitive_end();");
    EXPECT_EQ(Pixel(4, 4), kBlue);
}

TEST_F(GraphicsPrimitiveScript, EndSubmitsTheHeldVerticesEachTimeUntilTheNextBegin)
{
    const char* const triangle = "draw_primitive_begin(pr_trianglelist);"
                                 "draw_vertex_colour(0, 0, c_red, 0.5);"
                                 "draw_vertex_colour(30, 0, c_red, 0.5);"
                                 "draw_vertex_colour(0, 30, c_red, 0.5);";
    Draw((std::string(triangle) + "draw_primitive_end();").c_str());
    const uint32_t once = Pixel(4, 4);
    EXPECT_TRUE(NearPixel(once, 0xFF7F0000, 2, false)) << std::hex << once;
    Clear();
    Draw((std::string(triangle) + "draw_primitive_end(); draw_primitive_end();").c_str());
    const uint32_t twice = Pixel(4, 4);  // half over half
    EXPECT_TRUE(NearPixel(twice, 0xFFBF0000, 2, false)) << std::hex << twice;
    // A new begin empties what was held.
    Clear();
    Draw("draw_primitive_begin(pr_trianglelist); draw_primitive_end();");
    EXPECT_EQ(Pixel(4, 4), kBlack);
}

TEST_F(GraphicsPrimitiveScript, APrimitiveHoldsTheFirst1001Vertices)
{
    Draw("draw_primitive_begin(pr_pointlist);"
         "for (i = 0; i < 1500; i += 1) draw_vertex((i mod 64) + 0.5, (i div 64) + 0.5);"
         "draw_primitive_end();");
    EXPECT_EQ(GR_PrimitiveVertexCount(), 1001);
    EXPECT_EQ(CountLit(Screen()), 1001);
    EXPECT_EQ(Pixel(1000 % 64, 1000 / 64), kWhite);
    EXPECT_EQ(Pixel(1001 % 64, 1001 / 64), kBlack);
}

// Texture ids (a surface's, a run-time image's) map u and v over the whole texture; page-entry
// handles map them over the entry's part of its page.
TEST_F(GraphicsPrimitiveScript, TexturedPrimitivesTakeTextureIdsAndPageEntryHandles)
{
    const int32_t surface = GR_Surface_Create(16, 16, -1);
    ASSERT_TRUE(GR_Surface_SetTarget(surface));
    GR_DrawClearAlpha(0x00FF00, 1.0);
    ASSERT_TRUE(GR_Surface_ResetTarget());
    SetVariable("tex", TextureValue(GR_Surface_GetTexture(surface)));
    Draw(kTexturedQuad);
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(Pixel(4, 4), kGreen);
    EXPECT_EQ(Pixel(28, 28), kGreen);
    EXPECT_EQ(Pixel(40, 40), kBlack);

    // A texture id as a plain number works the same; the whole image spans u 0..1.
    const int32_t slot = SplitSlot(kRed, kBlue);
    Clear();
    SetVariable("tex", ScriptValue::Real(slot));
    Draw(kTexturedQuad);
    EXPECT_EQ(Pixel(4, 16), kRed);
    EXPECT_EQ(Pixel(28, 16), kBlue);

    // An entry for the right half of that image: u 0..1 covers only the blue half.
    TexturePageEntry entry{{8, 0, 8, 16, 0, 0, 8, 16, 8, 16}, static_cast<int16_t>(slot)};
    const int64_t handle = GR_Texture_RegisterEntry(&entry);
    SetVariable("tex", TextureValue(handle));
    Clear();
    Draw(kTexturedQuad);
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(Pixel(4, 16), kBlue);
    EXPECT_EQ(Pixel(28, 16), kBlue);

    // The entry may go away while the primitive is open: what it located was kept.
    Clear();
    Draw("draw_primitive_begin_texture(pr_trianglestrip, tex);"
         "draw_vertex_texture(0, 0, 0, 0); draw_vertex_texture(32, 0, 1, 0);");
    GR_Texture_UnregisterEntry(&entry);
    entry = TexturePageEntry{};
    Draw("draw_vertex_texture(0, 32, 0, 1); draw_vertex_texture(32, 32, 1, 1); draw_primitive_end();");
    EXPECT_EQ(Pixel(4, 16), kBlue);

    // -1 is no texture.
    Clear();
    SetVariable("tex", ScriptValue::Real(-1));
    Draw(kTexturedQuad);
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(Pixel(4, 16), kWhite);
}

// A number that names no texture is refused (fatal) and starts no primitive: nothing is drawn,
// not even what the previous primitive held.
TEST_F(GraphicsPrimitiveScript, TexturesThatNameNothingAreRefused)
{
    const int32_t slot = SplitSlot(kRed, kRed);
    TexturePageEntry entry{{0, 0, 16, 16, 0, 0, 16, 16, 16, 16}, static_cast<int16_t>(slot)};
    const int64_t freedHandle = GR_Texture_RegisterEntry(&entry);
    GR_Texture_UnregisterEntry(&entry);
    const int32_t freedSlot = SplitSlot(kRed, kRed);
    GR_Texture_Free(freedSlot);

    struct BadCase {
        ScriptValue value;
        const char* report;
    };
    BadCase cases[] = {
        {ScriptValue::Real(300), "Illegal texture supplied."},
        {ScriptValue::Real(-2), "Illegal texture supplied."},
        {ScriptValue::Real(freedSlot), "Illegal texture supplied."},
        {TextureValue(freedHandle), "Illegal texture supplied."},
        {TextureValue(kTextureEntryHandleTag | 0x123456), "Illegal texture supplied."},
        {TextureValue(reinterpret_cast<intptr_t>(&entry)), "Illegal texture supplied."},  // an address is no handle
        {ScriptValue::Real(std::nan("")), "Illegal texture supplied."},
        {ScriptValue::String("tex"), ""},  // the argument type error
    };
    for (const BadCase& c : cases) {
        // A drawn primitive first, whose vertices a refused begin must not send again.
        Clear();
        Draw("draw_primitive_begin(pr_trianglelist); draw_vertex(0, 0); draw_vertex(30, 0); draw_vertex(0, 30);"
             "draw_primitive_end();");
        ASSERT_EQ(Pixel(4, 4), kWhite);
        Clear();
        SetVariable("tex", c.value);
        Draw(kTexturedQuad);
        const std::string error = TakeError();
        EXPECT_NE(error.find("FATAL"), std::string::npos) << c.report << ": " << error;
        EXPECT_NE(error.find(c.report), std::string::npos) << error;
        EXPECT_EQ(CountLit(Screen()), 0) << c.report;
        Draw("draw_primitive_end();");
        EXPECT_EQ(CountLit(Screen()), 0) << c.report;
    }
    SetVariable("tex", ScriptValue::Real(0));
    for (BadCase& c : cases)
        ScriptValue::Free(&c.value);
}

}  // namespace
