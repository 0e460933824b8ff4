// Drawing text on the device: a data-file font (DejaVu Sans rendered by packgame's rasteriser onto
// a texture page) placed by each alignment and wrapped, checked against the measured width and
// height; corner colours; scaling and rotation; and a FreeType font added at run time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Code/Code_Function.h"
#include "Font/DejaVuPageFont.h"
#include "Font/Font_Class.h"
#include "Graphics/Graphics_Text.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics/LitBoxTestSupport.h"
#include "Graphics_API/GraphicsDeviceFixture.h"
#include "LoadSave/LoadSaveTestAreas.h"
#include "Runner/Runner_GameInfo.h"
#include "Runner/Runner_Load.h"
#include "Support/SupportTestFolder.h"
#include "packgame/Pack_Game.h"
#include "Graphics/PixelColours.h"

namespace {

constexpr const char* kDejaVu = CDejaVuPageFont::kPath;

std::vector<uint8_t> ReadBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What is drawn at (x, y) fills the measured w x h box (less the glyphs' side bearings, and up to
// `heightSlack` rows of the line height) and stays inside it.
void ExpectFillsMeasuredBox(const LitBox& box, int32_t x, int32_t y, int32_t w, int32_t h, int32_t heightSlack)
{
    EXPECT_GE(box.left, x);
    EXPECT_GE(box.top, y);
    EXPECT_LE(box.right, x + w - 1);
    EXPECT_LE(box.bottom, y + h - 1);
    EXPECT_GE(box.Width(), w - 3);
    EXPECT_GE(box.Height(), h - heightSlack);
}

class TextDrawTest : public GraphicsDeviceTest {
protected:
    void SetUp() override
    {
        GraphicsDeviceTest::SetUp();
        if (IsSkipped())
            return;
        Font_Init();
        GR_Text_SetHAlign(0);
        GR_Text_SetVAlign(0);
        ASSERT_TRUE(MakePageFont(10, false));
        GR_Text_SetFont(0);
    }
    void TearDown() override
    {
        GR_Text_SetHAlign(0);
        GR_Text_SetVAlign(0);
        GR_Text_SetFont(-1);
        GR_Text_FreeDefaultFont();  // its cache texture goes with this device
        Font_Init();
        m_font.FreeTexture();
        GraphicsDeviceTest::TearDown();
    }

    // DejaVu Sans at `points` on a texture page as font 0; `noAdvance` zeroes every glyph's shift.
    bool MakePageFont(int points, bool noAdvance) { return m_font.Make(points, noAdvance); }

    static LitBox Drawn(const std::function<void()>& draw)
    {
        Graphics::Clear(kBlack, 7);
        draw();
        FlushAll();
        return Lit(ReadScreen());
    }

    CDejaVuPageFont m_font;
};

TEST_F(TextDrawTest, EachAlignmentPlacesTheMeasuredBlock)
{
    const char* text = "Hg";
    const int32_t w = GR_Text_Width(text, -1);
    const int32_t h = GR_Text_Height(text, -1, -1);
    ASSERT_GT(w, 8);
    ASSERT_GT(h, 8);
    const LitBox base = Drawn([&] { GR_Text_Draw(32, 32, text, -1, -1); });
    ASSERT_GT(base.count, 0);
    ExpectFillsMeasuredBox(base, 32, 32, w, h, 4);

    for (int32_t halign = 0; halign < 3; ++halign) {
        for (int32_t valign = 0; valign < 3; ++valign) {
            GR_Text_SetHAlign(halign);
            GR_Text_SetVAlign(valign);
            const LitBox box = Drawn([&] { GR_Text_Draw(32, 32, text, -1, -1); });
            const int32_t dx = halign == 0 ? 0 : halign == 1 ? w / -2 : -w;
            const int32_t dy = valign == 0 ? 0 : valign == 1 ? -(h / 2) : -h;
            EXPECT_EQ(base.left + dx, box.left) << halign << "," << valign;
            EXPECT_EQ(base.right + dx, box.right) << halign << "," << valign;
            EXPECT_EQ(base.top + dy, box.top) << halign << "," << valign;
            EXPECT_EQ(base.bottom + dy, box.bottom) << halign << "," << valign;
        }
    }
}

TEST_F(TextDrawTest, WrappedTextDrawsItsLinesWithinTheMeasure)
{
    const char* text = "HH HH HH";
    const int32_t wrap = GR_Text_Width("HH HH", -1);
    const int32_t w = GR_Text_Width(text, wrap);
    const int32_t h = GR_Text_Height(text, -1, wrap);
    const int32_t line = GR_Text_Height("H", -1, -1);
    EXPECT_EQ(wrap, w);
    EXPECT_EQ(2 * line, h);
    const LitBox box = Drawn([&] { GR_Text_Draw(2, 2, text, -1, wrap); });
    EXPECT_GE(box.left, 2);
    EXPECT_LE(box.right, 2 + w - 1);
    EXPECT_GE(box.Width(), w - 3);
    EXPECT_LE(box.bottom, 2 + h - 1);
    EXPECT_GT(box.Height(), line);

    // Two bands of lit rows, one per line, a line height apart.
    const std::vector<uint32_t> screen = ReadScreen();
    std::vector<int32_t> bandTops;
    bool inBand = false;
    for (int32_t y = 0; y < kSize; ++y) {
        bool lit = false;
        for (int32_t x = 0; x < kSize; ++x)
            lit = lit || screen[static_cast<size_t>(y * kSize + x)] != kBlack;
        if (lit && !inBand)
            bandTops.push_back(y);
        inBand = lit;
    }
    ASSERT_EQ(2u, bandTops.size());
    EXPECT_EQ(line, bandTops[1] - bandTops[0]);
    // The second line is "HH": about half as wide as the first.
    int32_t secondRight = -1;
    for (int32_t x = 0; x < kSize; ++x) {
        if (screen[static_cast<size_t>((bandTops[1] + 2) * kSize + x)] != kBlack)
            secondRight = x;
    }
    EXPECT_LT(secondRight, 2 + GR_Text_Width("HH", -1));
}

TEST_F(TextDrawTest, ScaleAndRotationTurnTheBlock)
{
    const char* text = "HHH";
    const LitBox plain = Drawn([&] { GR_Text_DrawTransformed(4, 4, text, -1, -1, 1, 1, 0); });
    const LitBox reference = Drawn([&] { GR_Text_Draw(4, 4, text, -1, -1); });
    EXPECT_EQ(reference.left, plain.left);
    EXPECT_EQ(reference.right, plain.right);
    EXPECT_EQ(reference.count, plain.count);

    const LitBox wide = Drawn([&] { GR_Text_DrawTransformed(4, 4, text, -1, -1, 2, 1, 0); });
    EXPECT_NEAR(2 * plain.Width(), wide.Width(), 2);
    EXPECT_NEAR(plain.Height(), wide.Height(), 1);

    // Turned a quarter anticlockwise: the line runs upwards from (10, 60) and its glyphs' tops face left.
    const LitBox turned = Drawn([&] { GR_Text_DrawTransformed(10, 60, text, -1, -1, 1, 1, 90); });
    EXPECT_NEAR(plain.Width(), turned.Height(), 1);
    EXPECT_NEAR(plain.Height(), turned.Width(), 1);
    EXPECT_LE(turned.bottom, 60);
    EXPECT_GE(turned.left, 10);

    // Unturned, the transformed form aligns as the plain one; turned half a circle, a right-aligned
    // line starts at x + width and runs back to x.
    GR_Text_SetHAlign(2);
    GR_Text_SetVAlign(2);
    const int32_t w = GR_Text_Width(text, -1);
    const LitBox right = Drawn([&] { GR_Text_Draw(40, 40, text, -1, -1); });
    const LitBox rightTransformed = Drawn([&] { GR_Text_DrawTransformed(40, 40, text, -1, -1, 1, 1, 0); });
    EXPECT_EQ(right.left, rightTransformed.left);
    EXPECT_EQ(right.top, rightTransformed.top);
    EXPECT_EQ(right.count, rightTransformed.count);
    GR_Text_SetVAlign(0);
    const LitBox upsideDown = Drawn([&] { GR_Text_DrawTransformed(20, 40, text, -1, -1, 1, 1, 180); });
    EXPECT_GE(upsideDown.left, 20 - 1);
    EXPECT_LE(upsideDown.right, 20 + w);
    EXPECT_GE(upsideDown.Width(), w - 3);
    EXPECT_LE(upsideDown.bottom, 40) << "glyphs hang upwards from the line";
}

TEST_F(TextDrawTest, CornerColoursBlendAlongTheLine)
{
    // Red at the left, green at the right of the top; blue at the bottom.
    const LitBox box =
        Drawn([&] { GR_Text_DrawColour(2, 2, "HHHHH", -1, -1, 0x0000FF, 0x00FF00, 0xFF0000, 0xFF0000, 1); });
    ASSERT_GT(box.count, 0);
    ExpectRedGreenBlueCorners(ReadScreen(), box, "GR_Text_DrawColour");
}

TEST_F(TextDrawTest, CornerColoursOfALineWithoutWidthTakeTheLeftColours)
{
    ASSERT_TRUE(MakePageFont(10, true));
    GR_Text_SetFont(0);
    ASSERT_EQ(0, GR_Text_Width("HH", -1));
    const LitBox box =
        Drawn([&] { GR_Text_DrawColour(2, 2, "HH", -1, -1, 0x0000FF, 0x00FF00, 0x00FF00, 0xFF0000, 1); });
    ASSERT_GT(box.count, 0);
    for (uint32_t pixel : ReadScreen()) {
        EXPECT_EQ(0u, (pixel >> 8) & 0xFF) << std::hex << pixel << ": no green: the blend stays at the left colours";
        if (((pixel >> 8) & 0xFF) != 0)
            break;
    }
}

TEST_F(TextDrawTest, FreeTypeFontDrawsFromItsGlyphCache)
{
    CLoadSaveTestAreas areas;
    CLoadSaveTestAreas::Put(
        areas.Save() + "/dejavu.ttf",
        std::string(std::istreambuf_iterator<char>(std::ifstream(kDejaVu, std::ios::binary).rdbuf()),
                    std::istreambuf_iterator<char>()));
    const int32_t id = Font_Add("dejavu.ttf", 10, false, false, 32, 300);
    CFontCX* font = Font_Get(id);
    ASSERT_NE(nullptr, font);
    EXPECT_STREQ("__newfont1", Font_GetName(id));
    EXPECT_EQ(255, font->GetLast());
    ASSERT_GT(font->GetGlyphCount(), 100);
    ASSERT_NE(nullptr, font->GetGlyphCache());
    ASSERT_NE(nullptr, font->GetDeviceTexture());
    EXPECT_FLOAT_EQ(0.0f, font->GetInset());

    GR_Text_SetFont(id);
    const int32_t w = GR_Text_Width("Hg", -1);
    const int32_t h = GR_Text_Height("Hg", -1, -1);
    const LitBox box = Drawn([&] { GR_Text_Draw(20, 20, "Hg", -1, -1); });
    ASSERT_GT(box.count, 0);
    ExpectFillsMeasuredBox(box, 20, 20, w, h, 5);
}

}  // namespace

namespace {

// A game packed by packgame with a DejaVu Sans font, loaded by the runner's loader: its font draws
// from the texture page the loader made, and what it draws agrees with the measures.
class PackedFontTest : public GraphicsDeviceTest {
protected:
    void TearDown() override
    {
        GR_Text_SetHAlign(0);
        GR_Text_SetFont(-1);
        GR_Text_FreeDefaultFont();
        Font_Init();
        GR_Texture_FreeAll();
        Runner_ClearImage();
        Code_Function_Free();
        g_GameInfo = GameInfo{};
        GraphicsDeviceTest::TearDown();
    }

    bool PackAndLoad()
    {
        CLoadSaveTestAreas::Put(m_folder.Path() + "/game/game.json", std::string(R"({
            "name": "fonts",
            "fonts": [{"name": "fnt_main", "ttf": ")") + kDejaVu + R"(", "size": 10}],
            "objects": [{"name": "obj_main", "events": {"create": "x = 1;"}}],
            "rooms": [{"name": "room0", "width": 64, "height": 64, "speed": 30,
                       "instances": [{"object": "obj_main", "x": 0, "y": 0}]}]})");
        packgame::SPackRequest request;
        request.gameDir = m_folder.Path() + "/game";
        request.outFile = m_folder.Path() + "/data.win";
        std::string error;
        if (!packgame::Pack_Game(request, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        m_image = ReadBytes(request.outFile.c_str());
        testing::internal::CaptureStdout();
        const bool ok =
            Runner_ReadHeader(m_image.data(), m_image.size()) && Runner_ProcessChunks(m_image.data(), m_image.size());
        m_output = testing::internal::GetCapturedStdout();
        return ok;
    }

    CScratchFolder m_folder;
    std::vector<uint8_t> m_image;
    std::string m_output;
};

TEST_F(PackedFontTest, DataFileFontDrawsWhatItMeasures)
{
    ASSERT_TRUE(PackAndLoad()) << m_output;
    const int32_t id = Font_Find("fnt_main");
    ASSERT_EQ(0, id);
    const CFontCX* font = Font_Get(id);
    ASSERT_NE(nullptr, font);
    EXPECT_STREQ("DejaVu Sans", font->GetFontName());
    EXPECT_EQ(95, font->GetGlyphCount());
    ASSERT_NE(nullptr, font->GetDeviceTexture()) << "the page entry names the loaded page";
    GR_Text_SetFont(id);

    const char* text = "Text#Hg";
    const int32_t w = GR_Text_Width(text, -1);
    const int32_t h = GR_Text_Height(text, -1, -1);
    for (int32_t halign = 0; halign < 3; ++halign) {
        GR_Text_SetHAlign(halign);
        Graphics::Clear(kBlack, 7);
        GR_Text_Draw(32, 4, text, -1, -1);
        FlushAll();
        const LitBox box = Lit(ReadScreen());
        const int32_t left = 32 + (halign == 0 ? 0 : halign == 1 ? w / -2 : -w);
        // Page glyphs are widened by the half-pixel inset: their edges may touch one pixel more.
        EXPECT_GE(box.left, left - 1) << halign;
        EXPECT_LE(box.right, left + w) << halign;
        EXPECT_GE(box.Width(), w - 3) << halign;
        EXPECT_GE(box.top, 4) << halign;
        EXPECT_LE(box.bottom, 4 + h - 1) << halign;
        EXPECT_GE(box.Height(), h - 4) << halign;
    }
}

}  // namespace
