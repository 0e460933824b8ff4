// The high-score builtins of the "Interaction.." family over the ten-entry table of
// Run/Score_Main.h, and the display settings they keep. "draw_highscore" draws the table in the
// game with the current font, colour and alignment: names at the left, scores right-aligned.
#pragma once

#include <cstdint>
#include <string>

#include "Function/Function_Args.h"

// How the table would be shown, as the builtins set it; kept for the whole run. The nobody text is
// the name highscore_clear gives every entry. A text set from a value that is no string is empty.
struct HighscoreSettings {
    int32_t background = -1;  // a background resource index
    uint8_t border = 1;
    int32_t backColour = 0xF0FBFF;
    int32_t newColour = 0xFF;
    int32_t otherColour = 0;
    std::string fontName = "Times New Roman";
    int32_t fontSize = 12;
    std::string caption = "Top Ten Players";
    std::string nobody = "<nobody>";
    std::string escape = "press <Escape> to close";
};

extern HighscoreSettings g_HighscoreSettings;

FUNCTION_BUILTIN(F_HighscoreShow);
FUNCTION_BUILTIN(F_HighscoreSetBackground);
FUNCTION_BUILTIN(F_HighscoreSetBorder);
FUNCTION_BUILTIN(F_HighscoreSetFont);
FUNCTION_BUILTIN(F_HighscoreSetStrings);
FUNCTION_BUILTIN(F_HighscoreSetColors);
FUNCTION_BUILTIN(F_HighscoreShowExt);
FUNCTION_BUILTIN(F_HighscoreClear);
FUNCTION_BUILTIN(F_HighscoreAdd);
FUNCTION_BUILTIN(F_HighscoreAddCurrent);
FUNCTION_BUILTIN(F_HighscoreValue);
FUNCTION_BUILTIN(F_HighscoreName);
// draw_highscore(x1, y1, x2, y2); also what action_highscore_show draws with.
FUNCTION_BUILTIN(F_DrawHighscore);
