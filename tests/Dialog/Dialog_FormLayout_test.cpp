#include "Dialog/Dialog_FormLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Ten pixels a byte.
float TenPerByte(std::string_view line, void*)
{
    return static_cast<float>(line.size()) * 10.0f;
}

}  // namespace

TEST(DialogFormLayout, CountsLinesAtBreaksAndWrapsLongPieces)
{
    struct Case {
        const char* prompt;
        float width;
        int32_t lines;
    };
    // Each piece between breaks counts width / 100 + 1 lines. The 22-byte piece is 220 pixels, so
    // 2 + 1 = 3; in the last case "abc" gives 1 and the 130-pixel piece gives 2.
    const Case cases[] = {
        {"", 100, 1},
        {"short", 100, 1},
        {"one\rtwo\rthree", 100, 3},
        {"one\r\ntwo", 100, 2},          // CR LF is one break
        {"one\ntwo\n", 100, 3},          // a trailing break opens an empty last line
        {"\r\r", 100, 3},
        {"0123456789", 100, 2},          // exactly the width: width / width + 1
        {"0123456789012345678901", 100, 3},
        {"abc\r0123456789abc", 100, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogForm_CountLines(c.prompt, c.width, TenPerByte, nullptr), c.lines) << c.prompt;
}

TEST(DialogFormLayout, AThreeLinePromptGrowsTheFormAndMovesItsButtonsDown)
{
    const DialogFormMetrics metrics;
    for (DialogKind kind : {DialogKind::Input, DialogKind::Question, DialogKind::Message}) {
        const DialogFormLayout one = DialogForm_Layout(kind, "Name?", metrics, TenPerByte, nullptr);
        const DialogFormLayout three = DialogForm_Layout(kind, "Name?\rFirst\rLast", metrics, TenPerByte, nullptr);
        EXPECT_EQ(one.promptLines, 1);
        EXPECT_EQ(three.promptLines, 3);
        // Two extra lines must move everything below the prompt by exactly two line heights, and
        // the form's height with it.
        EXPECT_FLOAT_EQ(three.height - one.height, 2 * metrics.lineHeight);
        EXPECT_FLOAT_EQ(three.buttonsTop - one.buttonsTop, 2 * metrics.lineHeight);
        EXPECT_FLOAT_EQ(three.fieldsTop - one.fieldsTop, 2 * metrics.lineHeight);
        EXPECT_EQ(three.width, one.width);
        EXPECT_GE(one.buttonsTop, one.promptTop + one.promptHeight);
        EXPECT_LE(one.buttonsTop + metrics.rowHeight, one.height);
    }
}

TEST(DialogFormLayout, PartsFollowEachOtherWithoutOverlapping)
{
    const DialogFormMetrics metrics;
    for (DialogKind kind : {DialogKind::Message, DialogKind::Question, DialogKind::Input, DialogKind::Login,
                            DialogKind::Open, DialogKind::Save}) {
        const DialogFormLayout layout = DialogForm_Layout(kind, "Prompt", metrics, TenPerByte, nullptr);
        EXPECT_GE(layout.promptTop, metrics.titleHeight);
        EXPECT_GE(layout.fieldsTop, layout.promptTop + layout.promptHeight);
        EXPECT_GE(layout.buttonsTop, layout.fieldsTop);
        EXPECT_FLOAT_EQ(layout.height, layout.buttonsTop + metrics.rowHeight + metrics.padding);
    }
    // The login shows its two labelled fields and no prompt; choosers have a list and no prompt.
    const DialogFormLayout login = DialogForm_Layout(DialogKind::Login, "x\ry\rz", metrics, TenPerByte, nullptr);
    EXPECT_EQ(login.promptHeight, 0);
    // Four rows for the two labelled fields, plus one padding before the buttons.
    EXPECT_FLOAT_EQ(login.buttonsTop - login.fieldsTop, 4 * metrics.rowHeight + metrics.padding);
    const DialogFormLayout open = DialogForm_Layout(DialogKind::Open, "x\ry\rz", metrics, TenPerByte, nullptr);
    EXPECT_EQ(open.promptLines, 0);
    EXPECT_GT(open.buttonsTop - open.fieldsTop, 10 * metrics.rowHeight);
}

TEST(DialogFormLayout, AHugePromptScrollsInsideTheWindowInsteadOfGrowingPastIt)
{
    DialogFormMetrics metrics;
    metrics.maxHeight = 480;
    std::string prompt;
    // Every piece ends in a break, so the last one opens an empty line: 9000 + 1 = 9001.
    for (int i = 0; i < 9000; ++i)
        prompt += "line\r";
    const DialogFormLayout layout = DialogForm_Layout(DialogKind::Input, prompt, metrics, TenPerByte, nullptr);
    EXPECT_EQ(layout.promptLines, 9001);
    EXPECT_LE(layout.height, metrics.maxHeight);
    EXPECT_GE(layout.promptHeight, metrics.lineHeight);
    // One line of a million bytes counts its wraps without overflowing.
    const std::string wide(1000000, 'w');
    // Ten million pixels over a width of one would give 10,000,001 by the plain formula. The
    // expected number is far lower, so a limit is at work, and changing that limit changes this
    // value.
    EXPECT_EQ(DialogForm_CountLines(wide, 1.0f, TenPerByte, nullptr), 100001);
}

TEST(DialogFormLayout, ASmallWindowGetsANarrowerFormButNotBelowItsButtons)
{
    const struct {
        // The form takes 440 when there is room, follows the window at 320, and stops shrinking at
        // 240 even in a window of 100.
        float window;
        float form;
    } cases[] = {{100000, 440}, {320, 320}, {100, 240}};
    for (const auto& c : cases) {
        DialogFormMetrics metrics;
        metrics.maxWidth = c.window;
        EXPECT_FLOAT_EQ(DialogForm_Layout(DialogKind::Input, "Name?", metrics, TenPerByte, nullptr).width, c.form)
            << c.window;
    }
    DialogFormMetrics small;
    small.maxWidth = 320;
    EXPECT_FLOAT_EQ(DialogForm_Layout(DialogKind::Open, "", small, TenPerByte, nullptr).width, 320);
}
