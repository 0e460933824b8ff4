// The drawing actions from scripts, checked on the back buffer: the health bar's colour tables,
// shapes and gradients in their absolute and relative forms, sprites, backgrounds and life images,
// and the text actions against the draw_text forms that write the same text.
#include "Function/GraphicsScriptTestSupport.h"
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "Background/Background_Table.h"
#include "Function/Function_Action.h"
#include "Function/Function_DataInterface.h"
#include "Graphics/Graphics_Colour.h"
#include "Graphics/Graphics_Text.h"
#include "Graphics/PixelColours.h"
#include "Run/Run_State.h"
#include "Sprite/Sprite_Table.h"
#include "Variable_World/Variable_RunGlobals.h"

namespace {

using ::testing::HasSubstr;

// Runs drawing actions as script source on a small back buffer and reads pixels back to judge
// them. A test sets the state the actions read (lives, score, health, the relative flag, self's
// position), then DrawOn restarts the scene, clears it and runs one source, after which Pixel or
// Screen gives the result and TakeError the report. The scripts name sprite 0 (a red and a green
// frame) and background 0 (blue), which the fixture installs for each test. Run state and text
// settings are global, so the fixture puts them back afterwards.
constexpr uint32_t kHealthScreen = 0x404040;  // the screen behind the health-bar tests (the same in both orders)
constexpr uint32_t kRgbGreen = 0x00FF00;

// A script colour 0xBBGGRR as the back buffer shows it, 0x00RRGGBB.
constexpr uint32_t Rgb(uint32_t bgr)
{
    // Red and blue trade places and green stays where it is: 0x000080 becomes 0x800000, while
    // 0x00FF00 is unchanged. The tables below keep script order, so their colours must pass
    // through here before they are compared with a pixel.
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

// An 8 x 8 frame of one colour per frame (0xAARRGGBB), origin at the top left.
void InstallSprite(int32_t index, const std::vector<uint32_t>& frameColours)
{
    // The fatal assertion further down returns from the function on failure, which is why this
    // helper is void and is not asked for a result.
    const int32_t frames = static_cast<int32_t>(frameColours.size());
    std::vector<uint32_t> strip(static_cast<size_t>(8 * 8 * frames));
    // The frames lie side by side in one strip, so a pixel's column picks its frame. With two
    // frames a row is 16 wide: pixel 20 is column 4 and takes frame 0, pixel 28 is column 12 and
    // takes frame 1.
    for (size_t i = 0; i < strip.size(); ++i)
        strip[i] = frameColours[(i % static_cast<size_t>(8 * frames)) / 8];
    auto sprite = std::make_unique<CSprite>();
    ASSERT_TRUE(sprite->LoadFromPixels(strip.data(), 8 * frames, 8, frames, false, false, false, 0, 0, true));
    Sprite_Install(index, std::move(sprite));
}

// Gives each test known images and puts back the run values it changes. SetUp and TearDown both
// ask IsSkipped, because a skipped test has saved nothing: writing its members back would store
// their zero defaults.
class ActionDrawTest : public GraphicsScriptTest {
protected:
    void SetUp() override
    {
        GraphicsScriptTest::SetUp();
        if (IsSkipped())
            return;
        int32_t id = -1;
        // Looks one action up first, so the action functions are registered only when they are not
        // there yet.
        if (!Code_Function_Find("action_draw_health", &id))
            InitActionFunctions();
        m_lives = g_Run.lives;
        m_score = g_Run.score;
        m_health = g_VariableRun.health;
        // Both tables are emptied before anything is added. The background's index is chosen by
        // Background_AddEmpty, while the scripts name background 0, so an entry left over from
        // elsewhere would shift it.
        Sprite_FreeTable();
        Background_FreeAll();
        InstallSprite(0, {kRed, kGreen});
        const std::vector<uint32_t> blue(64, kBlue);
        const int32_t background = Background_AddEmpty();
        ASSERT_TRUE(Background_Get(background)->CreateFromPixels(blue.data(), 8, 8, false, false, true, true));
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            // The relative flag, font and alignment outlive a script run; left set, they would
            // move or restyle whatever a later test draws.
            g_ActionRelative = 0;
            g_Run.lives = m_lives;
            g_Run.score = m_score;
            g_VariableRun.health = m_health;
            GR_Text_SetFont(-1);
            GR_Text_SetHAlign(0);
            Sprite_FreeTable();
            Background_FreeAll();
        }
        GraphicsScriptTest::TearDown();
    }

    // Whether the pixel or one of its eight neighbours has the colour (0x00RRGGBB, within 2 a
    // channel): lines and edges may fall on either side of a pixel edge.
    static bool Around(const ScreenProbe& probe)
    {
        // Stops at the first match among nine pixels, so a shape that is one pixel off still
        // passes. Use it only for what must be lit; a pixel that must stay dark is compared
        // directly.
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                if (NearPixel(Pixel(probe.x + dx, probe.y + dy), probe.rgb, 2, false))
                    return true;
        return false;
    }

    // Draws on a fresh screen of the colour (0xBBGGRR).
    void DrawOn(uint32_t screen, const std::string& source)
    {
        // Restarting and clearing before each source means that a pixel read afterwards comes from
        // this source alone. The relative flag and self's position are not touched here, so
        // callers set them first.
        RestartScene();
        GR_DrawClearAlpha(screen, 1.0);
        Draw(source.c_str());
    }

    int32_t m_lives = 0;
    int32_t m_score = 0;
    double m_health = 0;
};

// ---------------------------------------------------------------------------------------------
// Health bar

TEST_F(ActionDrawTest, HealthBarColoursFollowTheirTables)
{
    struct BarCase {
        int32_t bar;
        double health;
        uint32_t bgr;  // the bar's colour at that health
    };
    // Colours are in script order, so 0x00FFFF at half health is yellow and 0x0000FF for index 12
    // is red. The single-colour index 15 is tried at 100, 30 and 20 to show that falling health
    // shortens the bar without changing its colour.
    const BarCase bars[] = {
        // Index 0 runs red - yellow - green, 1 black - grey - white.
        {0, 100, 0x00FF00},
        {0, 50, 0x00FFFF},
        {1, 100, 0xFFFFFF},
        {1, 50, 0x808080},
        // 2 to 17: one colour whatever the health.
        {2, 100, 0x000000},
        {3, 100, 0x808080},
        {4, 100, 0xC0C0C0},
        {5, 100, 0xFFFFFF},
        {6, 100, 0x000080},
        {7, 100, 0x008000},
        {8, 100, 0x008080},
        {9, 100, 0x800000},
        {10, 100, 0x800080},
        {11, 100, 0x808000},
        {12, 100, 0x0000FF},
        {13, 100, 0x00FF00},
        {14, 100, 0x00FFFF},
        {15, 100, 0xFF0000},
        {15, 30, 0xFF0000},
        {15, 20, 0xFF0000},
        {16, 100, 0xFF00FF},
        {17, 100, 0xFFFF00},
        {17, 50, 0xFFFF00},
        // Any other index is black.
        {18, 100, 0x000000},
        {-1, 100, 0x000000},
        {1000, 60, 0x000000},
    };
    for (const BarCase& c : bars) {
        // Health is read when the action runs, so it has to be set before DrawOn. The probe at x =
        // 5 sits just inside the left border at 4, and y = 17 is halfway between 4 and 30. Even at
        // health 20 the bar covers about a fifth of its 56 pixels, up to x = 15, so the probe
        // stays on it.
        g_VariableRun.health = c.health;
        const std::string source = "action_draw_health(4, 4, 60, 30, 0, " + std::to_string(c.bar) + ")";
        DrawOn(kHealthScreen, source);
        // The bar starts at the left edge; the border is black.
        EXPECT_TRUE(NearPixel(Pixel(5, 17), Rgb(c.bgr), 2, false))
            << source << " at health " << c.health << ": " << std::hex << Pixel(5, 17);
    }
    struct BackCase {
        int32_t back;
        uint32_t bgr;  // what shows behind an empty bar
    };
    // From 1 on, a back index has the colour of the bar index one higher: back 1 is black like bar
    // 2, and back 14 is 0xFF0000 like bar 15. Zero and negative indices draw no back, so the
    // screen colour shows through, and 17 is past the colours and gives black.
    const BackCase backs[] = {
        {0, kHealthScreen}, {1, 0x000000},  {2, 0x808080},  {3, 0xC0C0C0},       {4, 0xFFFFFF},
        {5, 0x000080},      {6, 0x008000},  {7, 0x008080},  {8, 0x800000},       {9, 0x800080},
        {10, 0x808000},     {11, 0x0000FF}, {12, 0x00FF00}, {13, 0x00FFFF},      {14, 0xFF0000},
        {15, 0xFF00FF},     {16, 0xFFFF00}, {17, 0x000000}, {-3, kHealthScreen},
    };
    // With no health there is no bar over the middle of the box, so the pixel at (30, 17) shows
    // the back itself.
    g_VariableRun.health = 0;
    for (const BackCase& c : backs) {
        const std::string source = "action_draw_health(4, 4, 60, 30, " + std::to_string(c.back) + ", 15)";
        DrawOn(kHealthScreen, source);
        EXPECT_TRUE(NearPixel(Pixel(30, 17), Rgb(c.bgr), 2, false)) << source << ": " << std::hex << Pixel(30, 17);
    }
    // Without a back the border is drawn round the bar only: nothing beyond the bar's end.
    g_VariableRun.health = 50;
    // Half of the way from 4 to 60 ends near x = 32. The pixel at 20 is therefore on the bar, and
    // the one at 50 is past its end and must still have the screen's colour.
    DrawOn(kHealthScreen, "action_draw_health(4, 4, 60, 30, 0, 15)");
    EXPECT_TRUE(NearPixel(Pixel(50, 17), kHealthScreen, 2, false));
    EXPECT_TRUE(NearPixel(Pixel(20, 17), Rgb(0xFF0000), 2, false));
    EXPECT_EQ(TakeError(), "");
}

// ---------------------------------------------------------------------------------------------
// Shapes, absolute and relative

TEST_F(ActionDrawTest, ShapesCountFromSelfWhenRelative)
{
    struct ShapeCase {
        const char* source;
        ScreenProbe lit;   // drawn there when absolute (moved by 20, 20 when relative)
        ScreenProbe dark;  // left black when absolute
    };
    // Each dark probe is chosen to catch a wrong shape: the centre for outlines, a corner of the
    // bounding box for ellipses, and a point beyond the edge for the rest. An outline argument of
    // 0.5 already gives an outline. The gradients use the same colour twice so that the fill is
    // flat and one probe is enough; the images are 8 wide from x = 2, so x = 12 is clear of them.
    const ShapeCase cases[] = {
        {"action_draw_rectangle(2, 2, 12, 12, 0)", {7, 7, kRgbWhite}, {16, 7, 0}},
        {"action_draw_rectangle(2, 2, 12, 12, 1)", {2, 7, kRgbWhite}, {7, 7, 0}},
        {"action_draw_ellipse(2, 2, 22, 12, 0)", {12, 7, kRgbWhite}, {2, 2, 0}},
        {"action_draw_ellipse(2, 2, 22, 12, 0.5)", {12, 2, kRgbWhite}, {12, 7, 0}},
        {"action_draw_line(2, 7, 22, 7)", {12, 7, kRgbWhite}, {12, 10, 0}},
        {"action_draw_arrow(2, 7, 22, 7, 6)", {12, 7, kRgbWhite}, {12, 12, 0}},
        {"action_draw_gradient_hor(2, 2, 12, 12, c_red, c_red)", {7, 7, kRgbRed}, {16, 7, 0}},
        {"action_draw_gradient_vert(2, 2, 12, 12, c_blue, c_blue)", {7, 7, kRgbBlue}, {16, 7, 0}},
        {"action_draw_ellipse_gradient(2, 2, 22, 12, c_red, c_red)", {12, 7, kRgbRed}, {2, 2, 0}},
        {"action_draw_sprite(0, 2, 2, 0)", {5, 5, kRgbRed}, {12, 5, 0}},
        {"action_draw_background(0, 2, 2, 0)", {5, 5, kRgbBlue}, {12, 5, 0}},
    };
    // Self stands at (20, 20) in the absolute pass as well, which shows that its position is
    // ignored unless the flag is set.
    m_self->i_x = 20;
    m_self->i_y = 20;
    for (const ShapeCase& c : cases) {
        for (const int32_t relative : {0, 1}) {
            g_ActionRelative = relative;
            // The probes move with the shape: the rectangle's lit pixel (7, 7) is looked for at
            // (27, 27) and its dark one (16, 7) at (36, 27).
            const int32_t shift = relative != 0 ? 20 : 0;
            DrawOn(0, c.source);
            EXPECT_EQ(TakeError(), "") << c.source;
            EXPECT_TRUE(Around({c.lit.x + shift, c.lit.y + shift, c.lit.rgb}))
                << c.source << (relative != 0 ? " relative" : "") << std::hex << ": "
                << Pixel(c.lit.x + shift, c.lit.y + shift);
            EXPECT_EQ(Pixel(c.dark.x + shift, c.dark.y + shift), kBlack) << c.source << " relative " << relative;
            // A moved shape lies at 22 or beyond on both axes, so the absolute place must be
            // empty. Without this check an action that drew at both places would pass.
            if (relative != 0) {
                EXPECT_EQ(Pixel(c.lit.x, c.lit.y), kBlack) << c.source << ": drawn unmoved too";
            }
        }
    }
}

TEST_F(ActionDrawTest, GradientsRunFromTheFirstColourToTheSecond)
{
    struct GradientCase {
        const char* source;
        ScreenProbe first, second;
    };
    // Probes sit one pixel in from the ends. The ellipse's first colour is at its centre and the
    // second at its rim, so its probes are the middle and a point near the top.
    const GradientCase cases[] = {
        {"action_draw_gradient_hor(0, 0, 63, 63, c_red, c_blue)", {1, 32, kRgbRed}, {62, 32, kRgbBlue}},
        {"action_draw_gradient_vert(0, 0, 63, 63, c_red, c_blue)", {32, 1, kRgbRed}, {32, 62, kRgbBlue}},
        {"action_draw_ellipse_gradient(0, 0, 63, 63, c_red, c_blue)", {32, 32, kRgbRed}, {32, 1, kRgbBlue}},
    };
    for (const GradientCase& c : cases) {
        DrawOn(0, c.source);
        // On an even ramp one pixel is about 1/63 of the way, some 4 levels of 255, so a tolerance
        // of 24 leaves room for rounding yet still tells the two ends apart.
        ExpectProbes({c.first, c.second}, 24);
    }
}

// ---------------------------------------------------------------------------------------------
// Sprites, backgrounds and life images

TEST_F(ActionDrawTest, SpritesAndBackgroundsReportWhatIsMissing)
{
    struct SpriteCase {
        const char* source;
        ScreenProbe probe;
        const char* error;
    };
    // A fraction that rounding would carry to 2, which wraps to the red frame; flooring gives 1,
    // the green one. The case with subimage -1 depends on this difference.
    m_self->i_imageindex = 1.7f;
    const SpriteCase cases[] = {
        {"action_draw_sprite(0, 0, 0, 1)", {4, 4, kRgbGreen}, ""},
        {"action_draw_sprite(0, 0, 0, 1.9)", {4, 4, kRgbGreen}, ""},  // floored
        {"action_draw_sprite(0, 0, 0, -1)", {4, 4, kRgbGreen}, ""},   // self's image index, floored
        {"action_draw_sprite(0, 0, 0, 2)", {4, 4, kRgbRed}, ""},      // frames wrap
        {"action_draw_sprite(7, 0, 0, 0)", {4, 4, 0}, "Trying to draw a non-existing sprite."},
        {"action_draw_sprite(-1, 0, 0, 0)", {4, 4, 0}, "Trying to draw a non-existing sprite."},
        {"action_draw_background(0, 0, 0, 1)", {60, 60, kRgbBlue}, ""},  // tiled over the area
        {"action_draw_background(0, 0, 0, 0)", {60, 60, 0}, ""},
        {"action_draw_background(3, 0, 0, 1)", {4, 4, 0}, "Trying to draw a non-existing background."},
    };
    for (const SpriteCase& c : cases) {
        DrawOn(0, c.source);
        // The pixel is checked in the failing cases too: a missing sprite or background must leave
        // the screen black as well as report. For the backgrounds, (60, 60) lies outside a single
        // 8 x 8 image at the origin, so only tiling can colour it.
        EXPECT_TRUE(NearPixel(Pixel(c.probe.x, c.probe.y), c.probe.rgb, 1, false))
            << c.source << std::hex << ": " << Pixel(c.probe.x, c.probe.y);
        const std::string error = TakeError();
        // An empty expectation demands that there is no report at all. Other texts need only occur
        // within the report, so what surrounds them may vary.
        if (c.error[0] == '\0')
            EXPECT_EQ(error, "") << c.source;
        else
            EXPECT_THAT(error, HasSubstr(c.error)) << c.source;
    }
}

TEST_F(ActionDrawTest, LifeImagesAreOnePerLife)
{
    struct LifeCase {
        int32_t lives;
        const char* source;
        int32_t drawn;  // images, each 8 wide from x = 4 (seven fit on the screen)
    };
    const LifeCase cases[] = {
        {3, "action_draw_life_images(4, 30, 0)", 3},          {0, "action_draw_life_images(4, 30, 0)", 0},
        {-2, "action_draw_life_images(4, 30, 0)", 0},         {7, "action_draw_life_images(4, 30, 0)", 7},
        {3, "action_draw_life_images(4, 30, 9)", 0},           // no such sprite: nothing, no report
        {2000000000, "action_draw_life_images(4, 30, 0)", 7},  // as many as the screen shows, no stall
    };
    for (const LifeCase& c : cases) {
        g_Run.lives = c.lives;
        DrawOn(0, c.source);
        EXPECT_EQ(TakeError(), "") << c.source;
        // All seven places are looked at whatever the count, so an image too many fails like one
        // too few. Image 2 starts at x = 20 and is probed at its centre, (24, 34).
        for (int32_t i = 0; i < 7; ++i) {
            const uint32_t want = i < c.drawn ? kRed : kBlack;
            EXPECT_EQ(Pixel(4 + 8 * i + 4, 34), want) << c.lives << " lives, image " << i;
        }
    }
    // Relative: counted from self.
    g_Run.lives = 1;
    g_ActionRelative = 1;
    m_self->i_x = 10;
    m_self->i_y = 10;
    DrawOn(0, "action_draw_life_images(0, 0, 0)");
    // An offset of 0 from self puts the image over 10 to 17 on both axes, so (14, 14) is inside
    // it, while (4, 4) is where an unmoved image would have been.
    EXPECT_EQ(Pixel(14, 14), kRed);
    EXPECT_EQ(Pixel(4, 4), kBlack);
}

// ---------------------------------------------------------------------------------------------
// Text, colour and font

TEST_F(ActionDrawTest, TextActionsDrawWhatTheTextFormsDraw)
{
    g_Run.score = 1234;
    g_Run.lives = -1;
    // With self at (6, 9) the relative cases land at 2 + 6 = 8 and 3 + 9 = 12, the coordinates
    // written out in their draw_text forms.
    m_self->i_x = 6;
    m_self->i_y = 9;
    struct TextCase {
        const char* action;
        const char* same;  // draw_text form drawing the same text
        int32_t relative;
    };
    // The pairs also fix how values become text. A caption that is a number is left out, so the
    // score stands alone; a variable of 2.5 is written with two decimals as 2.50, and 3000000000,
    // too large for a signed 32-bit integer, is written whole.
    const TextCase cases[] = {
        {"action_draw_text('ab#c', 2, 3)", "draw_text(2, 3, 'ab#c')", 0},
        {"action_draw_text('ab#c', 2, 3)", "draw_text(8, 12, 'ab#c')", 1},
        {"action_draw_text(2.5, 2, 3)", "draw_text(2, 3, 2.5)", 0},
        {"action_draw_text_transformed('Ab', 2, 3, 2, 1, 0)", "draw_text_transformed(2, 3, 'Ab', 2, 1, 0)", 0},
        {"action_draw_text_transformed('Ab', 2, 3, 1, 2, 10)", "draw_text_transformed(8, 12, 'Ab', 1, 2, 10)", 1},
        {"action_draw_score(2, 3, 'S:')", "draw_text(2, 3, 'S:1234')", 0},
        {"action_draw_score(2, 3, 0)", "draw_text(2, 3, '1234')", 0},
        {"action_draw_score(2, 3, 'S:')", "draw_text(8, 12, 'S:1234')", 1},
        {"action_draw_life(2, 3, 'L')", "draw_text(2, 3, 'L-1')", 0},
        {"action_draw_variable(2.5, 2, 3)", "draw_text(2, 3, '2.50')", 0},
        {"action_draw_variable(3000000000, 2, 3)", "draw_text(2, 3, '3000000000')", 0},
        {"action_draw_variable('x#y', 2, 3)", "draw_text(8, 12, 'x#y')", 1},
    };
    for (const TextCase& c : cases) {
        // The reference is drawn with the flag off, because its coordinates already include self's
        // position. The flag is then set for the action alone.
        g_ActionRelative = 0;
        DrawOn(0, c.same);
        const std::vector<uint32_t> want = Screen();
        g_ActionRelative = c.relative;
        DrawOn(0, c.action);
        EXPECT_EQ(TakeError(), "") << c.action;
        // Compares whole screens, so a stray pixel anywhere counts. Comparing inside EXPECT_TRUE
        // keeps a failure from printing the pixel values.
        EXPECT_TRUE(Screen() == want) << c.action << " differs from " << c.same;
        // Two blank screens would also be equal, so the reference must have lit at least one pixel
        // for the comparison to mean anything.
        int32_t lit = 0;
        for (uint32_t pixel : want)
            lit += pixel != kBlack ? 1 : 0;
        EXPECT_GT(lit, 0) << c.same << " drew nothing";
    }
}

// The settings are read back directly instead of being judged by pixels. The expected alignments
// run 2, 1, 0, each different from the one before, so a call that changed nothing would be
// noticed.
TEST_F(ActionDrawTest, ColourAndFontSetTheDrawState)
{
    Draw("action_color(c_red); a = draw_get_colour(); action_colour(c_blue); b = draw_get_colour();"
         "action_font(-1, 2);");
    EXPECT_EQ(WorldReal(m_self, "a"), 0x0000FF);
    EXPECT_EQ(WorldReal(m_self, "b"), 0xFF0000);
    EXPECT_EQ(GR_Text_GetHAlign(), 2);
    EXPECT_EQ(GR_Text_GetFont(), -1);
    Draw("action_font(-1, 1.4);");
    EXPECT_EQ(GR_Text_GetHAlign(), 1);  // rounded: centred
    // An alignment outside the known ones falls back to 0 and is not reported.
    Draw("action_font(-1, 7);");
    EXPECT_EQ(GR_Text_GetHAlign(), 0);
    EXPECT_EQ(TakeError(), "");
}

}  // namespace
