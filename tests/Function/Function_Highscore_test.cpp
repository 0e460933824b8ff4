// draw_highscore on the screen: each place a tenth of the box's height below the last, its name
// at the box's left edge and its score ending at the right edge.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Dialog/Dialog_InputQuery.h"
#include "Font/DejaVuPageFont.h"
#include "Font/Font_Class.h"
#include "Function/FunctionTestSupport.h"
#include "Function/GraphicsScriptTestSupport.h"
#include "Function/ScoreTableTestSupport.h"
#include "Graphics/Graphics_Text.h"

namespace {

class HighscoreDrawTest : public GraphicsScriptTest {
protected:
    void SetUp() override
    {
        GraphicsScriptTest::SetUp();
        if (IsSkipped())
            return;
        int32_t id = -1;
        if (!Code_Function_Find("draw_highscore", &id)) {
            const std::string caption = Dialog_Caption();  // registering copies the game's title
            InitInteractionFunctions();
            Dialog_SetCaption(caption.c_str());
        }
        ASSERT_TRUE(m_font.Make(10));
        GR_Text_SetFont(0);
        GR_Text_SetHAlign(0);
        GR_Text_SetVAlign(0);
        m_table.emplace();
    }
    void TearDown() override
    {
        if (!m_started)
            return;
        m_table.reset();
        GR_Text_SetFont(-1);
        GR_Text_FreeDefaultFont();  // its glyph cache texture belongs to this device
        Font_Init();
        m_font.FreeTexture();
        GraphicsScriptTest::TearDown();
    }

    // The lit columns' extent in the rows [top, bottom) from column `from` on: {left, right, top
    // row}; -1s when nothing is lit there.
    struct Ink {
        int32_t left = -1, right = -1, top = -1;
    };
    static Ink InkIn(const std::vector<uint32_t>& screen, int32_t top, int32_t bottom, int32_t from, int32_t to)
    {
        Ink ink;
        for (int32_t y = top; y < bottom; ++y) {
            for (int32_t x = from; x < to; ++x) {
                if (screen[static_cast<size_t>(y * kSize + x)] == 0xFF000000u)
                    continue;
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = ink.top < 0 ? y : std::min(ink.top, y);
            }
        }
        return ink;
    }

    CDejaVuPageFont m_font;
    std::optional<CScoreTableKeeper> m_table;
};

}  // namespace

TEST_F(HighscoreDrawTest, NamesStandAtTheLeftAndScoresEndAtTheRightEdge)
{
    Score_SetEntry(1, "WW", 7);
    Score_SetEntry(2, "I", 12345);
    // From (3, 4) to (61, 404): places 40 pixels apart, so places 1 and 2 are on the screen.
    CValueHolder(CallHandlerExactly(m_self, "draw_highscore", {R(3), R(4), R(61), R(404)}));
    GraphicsDeviceTest::FlushAll();
    const std::vector<uint32_t> screen = Screen();

    const Ink name1 = InkIn(screen, 0, 40, 0, 30);
    const Ink score1 = InkIn(screen, 0, 40, 30, kSize);
    const Ink name2 = InkIn(screen, 40, kSize, 0, 12);
    const Ink score2 = InkIn(screen, 40, kSize, 12, kSize);
    for (const Ink& ink : {name1, score1, name2, score2})
        ASSERT_GE(ink.left, 0) << "every name and score is drawn";
    // Names start at the left edge; scores end at the right edge, however wide.
    EXPECT_LE(name1.left, 5);
    EXPECT_GE(name1.left, 3);
    EXPECT_LE(name2.left, 5);
    EXPECT_GE(name2.left, 3);
    for (const Ink& score : {score1, score2}) {
        EXPECT_LE(score.right, 60);
        EXPECT_GE(score.right, 56);
    }
    EXPECT_LT(score2.left, score1.left - 15) << "the wider score starts further left";
    EXPECT_GT(score1.left, 45) << "a one-digit score stands at the right, not after the name";
    // The second place is one step (a tenth of the height) below the first.
    EXPECT_EQ(score2.top - score1.top, 40);
    EXPECT_EQ(TakeError(), "");
}
