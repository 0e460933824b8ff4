// The "Graphic.." family's order, and its display, window and draw-event builtins from scripts.
#include "Dialog/Dialog_InputQuery.h"
#include "Function/Function_Graphics.h"
#include "Function/GraphicsScriptTestSupport.h"
#include "Graphics_API/Graphics_Device.h"
#include "Option/Option_Main.h"
#include "Graphics/Graphics_Interface.h"

namespace {

// Runs the display, window and draw-event builtins as script source through the fixture's Draw,
// then compares the variables the script left on m_self, and the engine state behind the builtins,
// with expected values. The registration test looks at the function table instead, through the
// index lookup here, which fails the test for an unregistered name. Caption, colour, cursor and
// device settings outlive a test, so a test that changes them puts them back at its end.
int32_t IndexOf(const char* name)
{
    int32_t id = -1;
    EXPECT_TRUE(Code_Function_Find(name, &id)) << name;
    return id;
}

}  // namespace

TEST_F(GraphicsScriptTest, TheFamilyKeepsItsOrderAndAliasesShareHandlers)
{
    // Indices follow the registration order, not the handlers' order.
    EXPECT_EQ(IndexOf("draw_getpixel") + 1, IndexOf("draw_getpixel_ext"));
    // Thirteen entries lie between these two, so a builtin added or removed there breaks this
    // line.
    EXPECT_EQ(IndexOf("display_get_width") + 14, IndexOf("draw_enable_drawevent"));
    EXPECT_EQ(IndexOf("draw_enable_drawevent") + 1, IndexOf("window_set_visible"));
    // The less-than checks fix only the relative order, so entries may be added between these
    // pairs.
    EXPECT_LT(IndexOf("draw_clear_alpha"), IndexOf("draw_point"));
    EXPECT_LT(IndexOf("draw_vertex_texture_colour"), IndexOf("draw_set_font"));
    EXPECT_LT(IndexOf("draw_text_ext_transformed_colour"), IndexOf("draw_self"));
    EXPECT_EQ(IndexOf("draw_background_tiled_ext") + 1, IndexOf("shader_enable_corner_id"));
    const struct {
        const char* a;
        const char* b;
    } aliases[] = {{"draw_set_color", "draw_set_colour"},
                   {"make_color", "make_colour_rgb"},
                   {"window_set_color", "window_set_colour"},
                   {"colour_get_red", "color_get_red"},
                   {"draw_text_ext_transformed_color", "draw_text_ext_transformed_colour"}};
    for (const auto& alias : aliases) {
        // Handlers are compared, not indices, so each spelling may have an entry of its own.
        EXPECT_EQ(Code_Function_Get(IndexOf(alias.a))->handler, Code_Function_Get(IndexOf(alias.b))->handler)
            << alias.a;
    }
    EXPECT_EQ(Code_Function_ArgCount(IndexOf("draw_sprite_general")), 16);
    EXPECT_EQ(Code_Function_ArgCount(IndexOf("draw_text_ext_transformed_colour")), 13);
}

TEST_F(GraphicsScriptTest, WindowSettersAndGettersAnswerWhatTheWindowIs)
{
    const std::string caption = GR_Window_GetCaption();
    const uint32_t colour = GR_Window_GetColour();
    const int32_t cursor = GR_Window_GetCursor();
    // The script keeps each answer in a variable right after its setter, because later calls
    // overwrite the caption.
    Draw("window_set_visible(0); visible = window_get_visible();"
         "window_set_showborder(1); border = window_get_showborder();"
         "window_set_colour($123456); colour = window_get_colour();"
         "window_set_caption(\"\"); empty = (window_get_caption() == \"\");"
         "window_set_caption(\"Quest\"); named = (window_get_caption() == \"Quest\");"
         "window_set_caption(12); number = (window_get_caption() == \"\");"
         "window_set_cursor(-1); cursor = window_get_cursor();");
    // The getter still answers 1 after a request for 0, and the border getter still answers 0
    // after a request for 1.
    EXPECT_EQ(WorldReal(m_self, "visible"), 1);
    EXPECT_EQ(WorldReal(m_self, "border"), 0);
    EXPECT_EQ(WorldReal(m_self, "colour"), 0x123456);
    EXPECT_EQ(WorldReal(m_self, "empty"), 1);
    EXPECT_EQ(WorldReal(m_self, "named"), 1);
    // A number is not turned into text: 12 empties the caption and does not make it "12".
    EXPECT_EQ(WorldReal(m_self, "number"), 1);
    EXPECT_EQ(WorldReal(m_self, "cursor"), -1);
    // Cursor -1 also clears the game option, so both the cursor and the option are put back below.
    EXPECT_EQ(g_GameOptions.showCursor, 0);
    GR_Window_SetCaption(caption.c_str(), false);
    GR_Window_SetColour(colour);
    GR_Window_SetCursor(cursor);
    g_GameOptions.showCursor = 1;
}

// The dialogs take the window's caption as their title.
TEST_F(GraphicsScriptTest, WindowSetCaptionAlsoTitlesTheDialogs)
{
    // One script call changes both captions, so each is saved and restored separately.
    const std::string caption = GR_Window_GetCaption();
    const std::string dialogCaption = Dialog_Caption();
    Draw("window_set_caption(\"Quest\");");
    EXPECT_STREQ(Dialog_Caption(), "Quest");
    Draw("window_set_caption(12);");
    EXPECT_STREQ(Dialog_Caption(), "");
    GR_Window_SetCaption(caption.c_str(), false);
    Dialog_SetCaption(dialogCaption.c_str());
}

TEST_F(GraphicsScriptTest, TheDrawEventSwitchChecksItsArgument)
{
    // The switch turns at 0.5: 0.4 counts as off, 0.5 further down as on.
    Draw("draw_enable_drawevent(0.4);");
    EXPECT_EQ(g_Run.drawEnable, 0);
    Draw("draw_enable_drawevent(\"yes\");");
    EXPECT_NE(TakeError().find("Illegal argument type"), std::string::npos);
    // A refused argument leaves the 0 from the call before.
    EXPECT_EQ(g_Run.drawEnable, 0);
    Draw("draw_enable_drawevent(0.5);");
    EXPECT_EQ(g_Run.drawEnable, 1);
    // Data-file code can pass any count; the switch checks it itself.
    BuiltinEntry* entry = Code_Function_Get(IndexOf("draw_enable_drawevent"));
    ScriptValue result = ScriptValue::Real(0);
    // The handler is called directly with no arguments, so the current builtin is set by hand
    // first.
    g_CurrentBuiltin = entry;
    entry->handler(&result, m_self, m_self, 0, nullptr);
    EXPECT_NE(TakeError().find("Illegal argument count"), std::string::npos);
    EXPECT_EQ(g_Run.drawEnable, 1);
}

TEST_F(GraphicsScriptTest, DisplayResetAsksTheNextFrameForItsSettings)
{
    // Only the three settings are written back at the end, so other changes to the device state
    // are kept.
    const GraphicsDeviceState saved = g_GraphicsDevice;
    // 3 is no sample count and 0.7 truncates to 0: no multisampling, no vertical sync.
    Draw("display_reset(3.9, 0.7); a = display_get_orientation();");
    EXPECT_EQ(g_GraphicsDevice.multisample, 0);
    EXPECT_EQ(g_GraphicsDevice.vsync, 0);
    EXPECT_EQ(GR_DisplayResetRequest, 1);
    // 260 keeps its low byte, 4.
    Draw("display_reset(260, 1);");
    EXPECT_EQ(g_GraphicsDevice.multisample, 4);
    EXPECT_EQ(g_GraphicsDevice.vsync, 1);
    // The reset is only a pending request here; clearing it keeps a later frame from acting on it.
    GR_DisplayResetRequest = 0;
    g_GraphicsDevice.multisample = saved.multisample;
    g_GraphicsDevice.vsync = saved.vsync;
    g_GraphicsDevice.swapEffect = saved.swapEffect;
}

TEST_F(GraphicsScriptTest, DisplayQueriesReadTheDesktop)
{
    Draw("w = display_get_width(); h = display_get_height(); d = display_get_colordepth();"
         "f = display_get_frequency(); t = display_test_all(display_get_width(), display_get_height(), 0, 0);");
    EXPECT_GT(WorldReal(m_self, "w"), 0);
    EXPECT_GT(WorldReal(m_self, "h"), 0);
    const double depth = WorldReal(m_self, "d");
    // A depth of -1 is accepted too, so the test does not depend on the desktop giving one.
    EXPECT_TRUE(depth == -1 || depth >= 8) << depth;
    const double frequency = WorldReal(m_self, "f");
    EXPECT_TRUE(frequency == -1 || frequency > 0) << frequency;
    EXPECT_EQ(TakeError(), "");
}

TEST_F(GraphicsScriptTest, AWindowedGameCannotChangeTheDesktopMode)
{
    // The desktop's own size is requested, so a refusal cannot come from a size the display lacks.
    Draw("a = display_set_size(display_get_width(), display_get_height());"
         "b = display_set_all(display_get_width(), display_get_height(), 0, 0);");
    EXPECT_EQ(WorldReal(m_self, "a"), 0);
    EXPECT_EQ(WorldReal(m_self, "b"), 0);
    // The display was reset and still draws.
    GR_DrawClear(0x0000FF);
    // The clear colour is 0xBBGGRR and the pixel reads back as 0xRRGGBB, so red 0x0000FF becomes
    // 0xFF0000; the mask drops alpha.
    EXPECT_EQ(Pixel(5, 5) & 0xFFFFFFu, 0xFF0000u);
}
