// The text builtins driven from scripts with a real font (DejaVu Sans on a texture page as font 0):
// how a value becomes the drawn text, every draw_text form against the drawing layer and its fast
// path, alignments, corner colours, line breaks, measuring edge cases, and the text value left as it was.
#include "Function/Function_Graphics.h"
#include "Function/Function_GraphicsTyped.h"
#include "Function/Function_GraphicsText.h"
#include "Function/GraphicsScriptTestSupport.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Font/DejaVuPageFont.h"
#include "Font/Font_Class.h"
#include "Graphics/Graphics_Text.h"
#include "Graphics/LitBoxTestSupport.h"
#include "Graphics/Graphics_Interface.h"
#include "Graphics/PixelColours.h"

namespace {

using ::testing::HasSubstr;

// ---- The value-to-text rule, without a device ----

struct NumberTextCase {
    double value;
    const char* text;
};

const NumberTextCase kNumbers[] = {
    {3, "3"},
    {3.14159, "3.14"},
    {-0.5, "-0.50"},
    {2.999, "3.00"},
    {0.1, "0.10"},
    {16777217, "16777216"},  // narrowed to single precision first
    {1e10, "10000000000.00"},
    {2.5, "2.50"},                    // not whole: rounding to even would make it 2
    {-2147483648.0, "-2147483648"},   // the smallest int32 is whole
    {2147483648.0, "2147483648.00"},  // beyond int32: not whole
    {-0.0, "0"},
};

TEST(ValueToDrawText, NumbersAsTable)
{
    for (const NumberTextCase& c : kNumbers) {
        char buffer[kDrawTextNumberSize];
        const ScriptValue value = ScriptValue::Real(c.value);
        const char* text = ValueToDrawText(&value, 3, buffer);
        ASSERT_NE(nullptr, text) << c.value;
        EXPECT_STREQ(c.text, text) << c.value;
    }
}

TEST(ValueToDrawText, IntegerKindsExtremesAndStrings)
{
    char buffer[kDrawTextNumberSize];
    ScriptValue i32{};
    i32.kind = VALUE_INT32;
    i32.i32 = -7;
    EXPECT_STREQ("-7", ValueToDrawText(&i32, 1, buffer));
    ScriptValue i64{};
    i64.kind = VALUE_INT64;
    i64.i64 = 1LL << 40;
    EXPECT_STREQ("1099511627776.00", ValueToDrawText(&i64, 1, buffer));

    // The widest number text stays far inside the buffer; NaN and infinities are not whole.
    const ScriptValue widest = ScriptValue::Real(-FLT_MAX);
    EXPECT_EQ(43u, std::strlen(ValueToDrawText(&widest, 1, buffer)));
    const ScriptValue overflow = ScriptValue::Real(1e300);
    EXPECT_STREQ("inf", ValueToDrawText(&overflow, 1, buffer));
    const ScriptValue nan = ScriptValue::Real(std::nan(""));
    EXPECT_THAT(ValueToDrawText(&nan, 1, buffer), HasSubstr("nan"));

    // A string is its own text, not a copy; one without text is "".
    ScriptValue text = ScriptValue::String("a#b");
    EXPECT_EQ(text.text, ValueToDrawText(&text, 1, buffer));
    ScriptValue::Free(&text);
    ScriptValue empty{};
    empty.kind = VALUE_STRING;
    empty.text = nullptr;
    EXPECT_STREQ("", ValueToDrawText(&empty, 1, buffer));
}

// ---- Scripts on the device ----

class GraphicsText : public GraphicsScriptTest {
protected:
    void SetUp() override
    {
        GraphicsScriptTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_font.Make(10));
        GR_Text_SetFont(0);
        GR_Text_SetHAlign(0);
        GR_Text_SetVAlign(0);
    }
    void TearDown() override
    {
        if (!m_started)
            return;
        GR_Text_SetHAlign(0);
        GR_Text_SetVAlign(0);
        GR_Text_SetFont(-1);
        GR_Text_FreeDefaultFont();  // its glyph cache texture belongs to this device
        Font_Init();
        m_font.FreeTexture();
        GraphicsScriptTest::TearDown();
    }

    // The screen after `draw` on a black one.
    static std::vector<uint32_t> ScreenOf(const std::function<void()>& draw)
    {
        Graphics::Clear(kBlack, 7);
        draw();
        GraphicsDeviceTest::FlushAll();
        return Screen();
    }
    std::vector<uint32_t> ScreenOf(const char* source)
    {
        return ScreenOf([&] { Draw(source); });
    }
    LitBox BoxOf(const char* source) { return Lit(ScreenOf(source)); }

    // Runs `source`, which sets r, and answers r.
    double Result(const std::string& source)
    {
        Draw(source.c_str());
        return WorldReal(m_self, "r");
    }

    // A string variable of the test's instance, set from here (scripts have no escapes) and read back.
    void SetText(const char* name, const char* text)
    {
        ScriptValue value = ScriptValue::String(text);
        m_self->GetVariables()->SetVar(Code_Variable_FindOrAdd(name), -1, &value);
        ScriptValue::Free(&value);
    }
    std::string TextOf(const char* name)
    {
        ScriptValue value = ScriptValue::Real(0);
        m_self->GetVariables()->GetVar(Code_Variable_FindOrAdd(name), -1, &value);
        std::string text = value.Kind() != VALUE_STRING ? "<not a string>" : value.text ? value.text : "";
        ScriptValue::Free(&value);
        return text;
    }

    int32_t LineHeight() { return static_cast<int32_t>(Result("r = string_height(\"M\");")); }

    CDejaVuPageFont m_font;
};

TEST_F(GraphicsText, NumbersDrawAndMeasureAsTheirText)
{
    for (const NumberTextCase& c : kNumbers) {
        char number[64];
        std::snprintf(number, sizeof number, "%.17g", c.value);
        const std::string expected = std::string("\"") + c.text + "\"";
        EXPECT_EQ(Result(std::string("r = string_width(") + number + ") - string_width(" + expected + ");"), 0)
            << number;
        EXPECT_EQ(Result(std::string("r = string_height_ext(") + number + ", 7, -1);"), LineHeight()) << number;
        const std::string drawNumber = std::string("draw_text(2, 20, ") + number + ");";
        const std::string drawText = "draw_text(2, 20, " + expected + ");";
        const std::vector<uint32_t> fromNumber = ScreenOf(drawNumber.c_str());
        EXPECT_GT(Lit(fromNumber).count, 0) << number;
        EXPECT_EQ(fromNumber, ScreenOf(drawText.c_str())) << number;
    }
    EXPECT_EQ("", TakeError());
}

TEST_F(GraphicsText, ValueOfAnotherKindDrawsAndMeasuresAnEmptyText)
{
    for (const char* source : {"a[0] = 1; r = string_width(a);", "a[0] = 1; r = string_height_ext(a, 1, 1);",
                               "a[0] = 1; draw_text(2, 2, a); r = 0;",
                               "a[0] = 1; draw_text_ext_transformed_colour(2, 2, a, -1, -1, 1, 1, 0, 255, 255, 255, "
                               "255, 1); r = 0;"}) {
        EXPECT_EQ(0, BoxOf(source).count) << source << ": nothing is drawn";
        EXPECT_EQ(WorldReal(m_self, "r"), 0) << source;
        EXPECT_EQ(TakeError(), "") << source << ": the game goes on without a report";
    }
}

// Each draw_text form draws from a script exactly what its drawing-layer call and its fast path
// (where there is one) draw: arguments arrive in their places, rounded or as floats.
TEST_F(GraphicsText, EachFormDrawsAsItsDrawingLayerCall)
{
    struct Case {
        const char* source;
        std::function<void()> layer;
        std::function<void()> fast;  // empty: no fast path
    };
    const char* t = "Hg Hg#Hi";
    const Case cases[] = {
        {"draw_text(3.5, 4, \"Hg Hg#Hi\");", [&] { GR_Text_Draw(3.5f, 4, t, -1, -1); },
         [&] { Graphic_DrawText(3.5f, 4, t); }},
        {"draw_text_ext(3, 4, \"Hg Hg#Hi\", 17.5, 20.5);", [&] { GR_Text_Draw(3, 4, t, 18, 20); }, nullptr},
        {"draw_text_transformed(20, 30, \"Hg Hg#Hi\", 1.5, 0.75, 20);",
         [&] { GR_Text_DrawTransformed(20, 30, t, -1, -1, 1.5f, 0.75f, 20); },
         [&] { Graphic_DrawTextTransformed(20, 30, t, 1.5f, 0.75f, 20); }},
        {"draw_text_ext_transformed(20, 30, \"Hg Hg#Hi\", 9, 30, 1.5, 0.75, -20);",
         [&] { GR_Text_DrawTransformed(20, 30, t, 9, 30, 1.5f, 0.75f, -20); }, nullptr},
        {"draw_text_color(3, 4, \"Hg Hg#Hi\", 255, 65280, 16711680, 65535, 0.75);",
         [&] { GR_Text_DrawColour(3, 4, t, -1, -1, 255, 65280, 16711680, 65535, 0.75f); },
         [&] { Graphic_DrawTextColour(3, 4, t, 255, 65280, 16711680, 65535, 0.75f); }},
        {"draw_text_colour(3, 4, \"Hg Hg#Hi\", 255, 65280, 16711680, 65535, 1);",
         [&] { GR_Text_DrawColour(3, 4, t, -1, -1, 255, 65280, 16711680, 65535, 1); }, nullptr},
        {"draw_text_transformed_colour(20, 30, \"Hg Hg#Hi\", 1.5, 0.75, 20, 255, 65280, 16711680, 65535, 0.75);",
         [&] { GR_Text_DrawTransformedColour(20, 30, t, -1, -1, 1.5f, 0.75f, 20, 255, 65280, 16711680, 65535, 0.75f); },
         [&] { Graphic_DrawTextTransformedColour(20, 30, t, 1.5f, 0.75f, 20, 255, 65280, 16711680, 65535, 0.75f); }},
        {"draw_text_transformed_color(20, 30, \"Hg Hg#Hi\", 1, 1, 0, 255, 65280, 16711680, 65535, 1);",
         [&] { GR_Text_DrawTransformedColour(20, 30, t, -1, -1, 1, 1, 0, 255, 65280, 16711680, 65535, 1); }, nullptr},
        {"draw_text_ext_color(3, 4, \"Hg Hg#Hi\", 9, 30, 255, 65280, 16711680, 65535, 0.75);",
         [&] { GR_Text_DrawColour(3, 4, t, 9, 30, 255, 65280, 16711680, 65535, 0.75f); },
         [&] { Graphic_DrawTextExtColour(3, 4, t, 9, 30, 255, 65280, 16711680, 65535, 0.75f); }},
        {"draw_text_ext_colour(3, 4, \"Hg Hg#Hi\", 9, 30, 255, 65280, 16711680, 65535, 1);",
         [&] { GR_Text_DrawColour(3, 4, t, 9, 30, 255, 65280, 16711680, 65535, 1); }, nullptr},
        {"draw_text_ext_transformed_color(20, 30, \"Hg Hg#Hi\", 9, 30, 1.5, 0.75, 20, 255, 65280, 16711680, 65535, "
         "0.75);",
         [&] { GR_Text_DrawTransformedColour(20, 30, t, 9, 30, 1.5f, 0.75f, 20, 255, 65280, 16711680, 65535, 0.75f); },
         [&] {
             Graphic_DrawTextExtTransformedColour(20, 30, t, 9, 30, 1.5f, 0.75f, 20, 255, 65280, 16711680, 65535,
                                                  0.75f);
         }},
        {"draw_text_ext_transformed_colour(20, 30, \"Hg Hg#Hi\", 9, 30, 1, 1, 0, 255, 65280, 16711680, 65535, 1);",
         [&] { GR_Text_DrawTransformedColour(20, 30, t, 9, 30, 1, 1, 0, 255, 65280, 16711680, 65535, 1); }, nullptr},
    };
    for (const Case& c : cases) {
        const std::vector<uint32_t> script = ScreenOf(c.source);
        EXPECT_GT(Lit(script).count, 20) << c.source;
        EXPECT_EQ(ScreenOf(c.layer), script) << c.source;
        if (c.fast) {
            EXPECT_EQ(ScreenOf(c.fast), script) << c.source << " (fast path)";
        }
    }
    EXPECT_EQ("", TakeError());
}

TEST_F(GraphicsText, PlainFormsUseTheDrawColourAndColourFormsTheirCorners)
{
    GR_SetColour(0x00FF00);  // green
    for (const char* source : {"draw_text(2, 2, \"HHHH\");", "draw_text_ext(2, 2, \"HHHH\", -1, -1);",
                               "draw_text_transformed(2, 2, \"HHHH\", 1, 1, 0);",
                               "draw_text_ext_transformed(2, 2, \"HHHH\", -1, -1, 1, 1, 0);"}) {
        const std::vector<uint32_t> screen = ScreenOf(source);
        int32_t lit = 0;
        for (uint32_t pixel : screen) {
            if (pixel == kBlack)
                continue;
            ++lit;
            EXPECT_EQ(0u, pixel & 0xFF00FF) << std::hex << pixel << " " << source;
        }
        EXPECT_GT(lit, 20) << source;
    }

    // Red top left, green top right, blue along the bottom; alpha 0.5 halves the brightest channel.
    for (const char* source :
         {"draw_text_colour(2, 2, \"HHHHH\", 255, 65280, 16711680, 16711680, 1);",
          "draw_text_ext_colour(2, 2, \"HHHHH\", -1, -1, 255, 65280, 16711680, 16711680, 1);",
          "draw_text_transformed_colour(2, 2, \"HHHHH\", 1, 1, 0, 255, 65280, 16711680, 16711680, 1);",
          "draw_text_ext_transformed_colour(2, 2, \"HHHHH\", -1, -1, 1, 1, 0, 255, 65280, 16711680, 16711680, 1);"}) {
        const std::vector<uint32_t> screen = ScreenOf(source);
        const LitBox box = Lit(screen);
        ASSERT_GT(box.count, 0) << source;
        ExpectRedGreenBlueCorners(screen, box, source);
    }
    const std::vector<uint32_t> half = ScreenOf("draw_text_colour(2, 2, \"HHHHH\", 255, 255, 255, 255, 0.5);");
    int32_t brightest = 0;
    for (uint32_t pixel : half)
        brightest = std::max(brightest, static_cast<int32_t>((pixel >> 16) & 0xFF));
    EXPECT_NEAR(128, brightest, 2);
    EXPECT_EQ("", TakeError());
}

TEST_F(GraphicsText, AlignmentsMoveTheDrawnExtent)
{
    const int32_t w = static_cast<int32_t>(Result("r = string_width(\"Hg\");"));
    const int32_t h = LineHeight();
    const LitBox base = BoxOf("draw_text(32, 32, \"Hg\");");
    ASSERT_GT(base.count, 0);
    struct Case {
        double halign, valign;
        int32_t dx, dy;
    };
    const Case cases[] = {
        {0, 0, 0, 0},       {1, 0, w / -2, 0},        {2, 0, -w, 0},  {0, 1, 0, -(h / 2)},
        {0, 2, 0, -h},      {1, 1, w / -2, -(h / 2)}, {2, 2, -w, -h}, {7, -1, 0, 0},  // other values align left and top
        {1.5, 2.5, -w, -h},                                                           // halves round to even: 2 and 2
        {0.5, 0.5, 0, 0},                                                             // and 0
    };
    for (const Case& c : cases) {
        const std::string source = "draw_set_halign(" + std::to_string(c.halign) + "); draw_set_valign(" +
                                   std::to_string(c.valign) + "); draw_text(32, 32, \"Hg\");";
        const LitBox box = BoxOf(source.c_str());
        EXPECT_EQ(base.left + c.dx, box.left) << source;
        EXPECT_EQ(base.right + c.dx, box.right) << source;
        EXPECT_EQ(base.top + c.dy, box.top) << source;
        EXPECT_EQ(base.bottom + c.dy, box.bottom) << source;
    }

    // Middle alignment of three lines 15 apart: the block starts 15 x 3 / 2 = 22 pixels up.
    const std::vector<uint32_t> middle = ScreenOf("draw_set_valign(1); draw_text_ext(8, 40, \"H#H#H\", 15, -1);");
    EXPECT_GT(Lit(middle).count, 0);
    EXPECT_EQ(ScreenOf("draw_set_valign(0); draw_text_ext(8, 18, \"H#H#H\", 15, -1);"), middle);

    // The fast setters go the same way.
    Graphic_DrawSetHalign(2);
    Graphic_DrawSetValign(1);
    EXPECT_EQ(2, GR_Text_GetHAlign());
    EXPECT_EQ(1, GR_Text_GetVAlign());
    Graphic_DrawSetHalign(3);
    Graphic_DrawSetValign(-2);
    EXPECT_EQ(0, GR_Text_GetHAlign());
    EXPECT_EQ(0, GR_Text_GetVAlign());
    EXPECT_EQ("", TakeError());
}

TEST_F(GraphicsText, FontSelection)
{
    struct Case {
        const char* source;
        int32_t font;
    };
    const Case cases[] = {
        {"draw_set_font(0);", 0},    {"draw_set_font(-5);", -1},
        {"draw_set_font(0.4);", 0},  {"draw_set_font(1);", -1},  // no such font: the default one
        {"draw_set_font(-0.5);", 0},
    };
    for (const Case& c : cases) {
        GR_Text_SetFont(0);
        Draw(c.source);
        EXPECT_EQ(c.font, GR_Text_GetFont()) << c.source;
    }
    Graphic_DrawSetFont(7);
    EXPECT_EQ(-1, GR_Text_GetFont());
    Graphic_DrawSetFont(0);
    EXPECT_EQ(0, GR_Text_GetFont());

    // The built-in default font draws and measures with glyphs of its own on this platform.
    const LitBox page = BoxOf("draw_set_font(0); draw_text(2, 2, \"Hg\");");
    const LitBox fallback = BoxOf("draw_set_font(-1); draw_text(2, 2, \"Hg\"); r = string_width(\"Hg\");");
    ASSERT_GT(GR_Text_SelectFont()->GetGlyphCount(), 0) << "the default font found no font file";
    EXPECT_GT(fallback.count, 0);
    EXPECT_GT(WorldReal(m_self, "r"), 0);
    EXPECT_GT(page.count, 0);
    EXPECT_EQ("", TakeError());
}

TEST_F(GraphicsText, LineBreaks)
{
    const double line = LineHeight();
    struct Case {
        const char* text;  // set as variable s
        int32_t lines;
        const char* sameWidthAs;  // the widest line as a text without breaks (nullptr: not checked)
    };
    const Case cases[] = {
        {"H#Hg", 2, "Hg"}, {"H\\#Hg", 1, nullptr}, {"H\nHg", 2, "Hg"}, {"H\r\nHg", 3, "Hg"},
        {"#", 1, ""},      {"H##H", 3, "H"},       {"", 0, ""},
    };
    for (const Case& c : cases) {
        SetText("s", c.text);
        EXPECT_EQ(Result("r = string_height(s);"), line * c.lines) << c.text;
        if (c.sameWidthAs == nullptr)
            continue;
        SetText("t", c.sameWidthAs);
        EXPECT_EQ(Result("r = string_width(s) - string_width(t);"), 0) << c.text;
    }

    // Drawn: "H#H" as two lines a line height apart, "H\#H" as one line.
    SetText("s", "H#H");
    const LitBox two = BoxOf("draw_text(4, 4, s);");
    SetText("s", "H\\#H");
    const LitBox one = BoxOf("draw_text(4, 4, s);");
    EXPECT_NEAR(line + one.Height(), two.Height(), 1);
    EXPECT_GT(one.Width(), two.Width());
    EXPECT_EQ("", TakeError());
}

TEST_F(GraphicsText, DrawingLeavesTheTextValueAsItWas)
{
    // Drawn twice, the same value gives the same one line both times, and the value keeps its "\#".
    SetText("s", "H\\#H");
    const std::vector<uint32_t> screen = ScreenOf("draw_text(2, 2, s); draw_text(2, 34, s);");
    const std::vector<uint32_t> upper(screen.begin(), screen.begin() + 32 * kSize);
    const std::vector<uint32_t> lower(screen.begin() + 32 * kSize, screen.end());
    EXPECT_NE(upper, std::vector<uint32_t>(upper.size(), kBlack));
    EXPECT_EQ(upper, lower);
    EXPECT_EQ("H\\#H", TextOf("s"));

    // A literal is one constant of the code: drawn again by a loop, it is still one line.
    EXPECT_EQ(screen, ScreenOf("for (i = 0; i < 2; i += 1) draw_text_ext_colour(2, 2 + 32 * i, \"H\\#H\", -1, -1, "
                               "16777215, 16777215, 16777215, 16777215, 1);"));

    // The fast paths leave the caller's text alone too, and draw nothing for null.
    char text[] = "H\\#H";
    const std::vector<uint32_t> fast = ScreenOf([&] {
        Graphic_DrawText(2, 2, text);
        Graphic_DrawTextColour(2, 34, text, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1);
    });
    EXPECT_STREQ("H\\#H", text);
    EXPECT_EQ(screen, fast);
    const LitBox none = Lit(ScreenOf([] {
        Graphic_DrawText(2, 2, nullptr);
        Graphic_DrawTextTransformed(2, 2, nullptr, 1, 1, 0);
        Graphic_DrawTextExtTransformedColour(2, 2, nullptr, -1, -1, 1, 1, 0, 255, 255, 255, 255, 1);
    }));
    EXPECT_EQ(0, none.count);
    EXPECT_EQ("", TakeError());
}

TEST_F(GraphicsText, MeasuringEdgeCases)
{
    const double line = LineHeight();
    ASSERT_GT(line, 8);
    const double wrap = Result("r = string_width(\"HH HH\");");
    struct Case {
        const char* source;  // sets r
        double expected;
    };
    const Case cases[] = {
        {"r = string_height(\"\");", 0},
        {"r = string_width(\"\");", 0},
        {"r = string_height_ext(\"\", 40, -1);", 0},
        {"r = string_height(\"Hg\");", line},
        {"r = string_height_ext(\"H#g\", 40, -1);", line + 40},
        {"r = string_height_ext(\"H#g\", -5, -1);", 2 * line},  // negative: the line height
        {"r = string_height_ext(\"H#g\", 0, -1);", line},
        {"r = string_height_ext(\"H#g\", 39.5, -1);", line + 40},  // rounded to even
        {"r = string_width_ext(\"Hello\", 999, -1) - string_width(\"Hello\");", 0},
        {"r = string_width_ext(\"HH HH HH\", 0, string_width(\"HH HH\"));", wrap},
        {"r = string_height_ext(\"HH HH HH\", 20, string_width(\"HH HH\"));", line + 20},
        {"r = string_width_ext(\"HH HH\", 0, -100) - string_width(\"HH HH\");", 0},  // any negative: no wrap
        {"r = string_width(\"   \") > 0;", 1},
        // A separation far beyond any screen caps the height instead of overflowing.
        {"r = string_height_ext(\"a#b#c\", 2000000000, -1);", 2147483647.0},
        {"r = string_height_ext(\"a#b\", -2000000000, -1);", 2 * line},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Result(c.source)) << c.source;

    // A huge separation draws the first line only, whatever the alignment, and nothing breaks.
    const LitBox huge = BoxOf("draw_set_valign(0); draw_text_ext(2, 2, \"H#H\", 2000000000, -1);");
    const LitBox single = BoxOf("draw_text(2, 2, \"H\");");
    EXPECT_EQ(single.count, huge.count);
    const LitBox bottom = BoxOf("draw_set_valign(2); draw_text_ext(2, 2, \"H#H#H\", 2000000000, -1);");
    EXPECT_EQ(0, bottom.count);
    EXPECT_EQ("", TakeError());
}

}  // namespace
