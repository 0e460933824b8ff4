// The high-score builtins of the "Interaction.." family over the ten-entry table of
// Run/Score_Main.h, and the display settings they keep. "draw_highscore" draws the table in the
// game with the current font, colour and alignment: names at the left, scores right-aligned.
#pragma once

#include "Function/Function_Args.h"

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
