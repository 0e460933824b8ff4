/*
 * Gives scripts the high-score table and the settings for showing it. The setters convert script
 * values and store them in g_HighscoreSettings; of these, only the nobody text is read back here,
 * when the table is cleared. The entries live behind the Score_ functions, with places counted
 * from 1 to SCORE_ENTRY_COUNT, and adding, reading and drawing go straight to them. No table
 * window is opened: the show calls end in IO_Clear, and F_DrawHighscore draws the table into the
 * game instead.
 */
#include "Function/Function_Highscore.h"

#include <cstdio>

#include "Base/Base_Console.h"
#include "Graphics/Graphics_Text.h"
#include "Object/Instance_World.h"
#include "Run/Run_State.h"
#include "Run/Score_Main.h"

// Starts with the defaults given in the struct, so clearing the table before any setter has run
// names every entry "<nobody>".
HighscoreSettings g_HighscoreSettings;

namespace {

// Rounds instead of cutting off, so a place of 2.7 means 3.
int32_t ScoreArgInt(ScriptValue* args, int32_t i)
{
    return Function_RoundInt32(Function_Real(args, i));
}

// Returns a copy, so a stored setting does not depend on how long the script's value lives. The
// null test is needed because building a std::string from a null pointer is undefined.
std::string ScoreArgText(ScriptValue* args, int32_t i)
{
    const char* text = Function_TextOf(&args[i]);
    return text != nullptr ? text : "";
}

}  // namespace

// This platform shows no table window.
void F_HighscoreShow(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    IO_Clear();
}

void F_HighscoreSetBackground(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    g_HighscoreSettings.background = ScoreArgInt(args, 0);
}

void F_HighscoreSetBorder(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // From 0.5 up counts as true: 0.5 gives 1, while 0.49 and negative numbers give 0.
    g_HighscoreSettings.border = Function_Real(args, 0) >= 0.5 ? 1 : 0;
}

void F_HighscoreSetFont(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    g_HighscoreSettings.fontName = ScoreArgText(args, 0);
    g_HighscoreSettings.fontSize = ScoreArgInt(args, 1);
    DebugConsole.Output("Function F_HighscoreSetFont has no implementation.\n\n");
}

void F_HighscoreSetStrings(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    g_HighscoreSettings.caption = ScoreArgText(args, 0);
    // Reaches the table only when F_HighscoreClear runs; storing it here changes no entry.
    g_HighscoreSettings.nobody = ScoreArgText(args, 1);
    g_HighscoreSettings.escape = ScoreArgText(args, 2);
}

void F_HighscoreSetColors(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    g_HighscoreSettings.backColour = ScoreArgInt(args, 0);
    g_HighscoreSettings.newColour = ScoreArgInt(args, 1);
    g_HighscoreSettings.otherColour = ScoreArgInt(args, 2);
}

void F_HighscoreShowExt(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // args[0] is not read. The values after it are stored just as the separate setters would,
    // while otherColour and the caption, nobody and escape texts keep their values.
    g_HighscoreSettings.background = ScoreArgInt(args, 1);
    g_HighscoreSettings.border = Function_Real(args, 2) >= 0.5 ? 1 : 0;
    g_HighscoreSettings.backColour = ScoreArgInt(args, 3);
    g_HighscoreSettings.newColour = ScoreArgInt(args, 4);
    g_HighscoreSettings.fontName = ScoreArgText(args, 5);
    g_HighscoreSettings.fontSize = ScoreArgInt(args, 6);
    IO_Clear();
}

// Every entry takes the current nobody text and score 0.
void F_HighscoreClear(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    // Places start at 1, not 0.
    for (int32_t place = 1; place <= SCORE_ENTRY_COUNT; ++place)
        Score_SetEntry(place, g_HighscoreSettings.nobody.c_str(), 0);
}

void F_HighscoreAdd(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Score_Add(Function_TextOf(&args[0]), ScoreArgInt(args, 1));
}

void F_HighscoreAddCurrent(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    // Takes no arguments: the score is the run's current one, and the name is fixed because no
    // name is asked for.
    Score_Add("DEFAULT", g_Run.score);
    IO_Clear();
}

// A place outside 1..10 answers 0.
void F_HighscoreValue(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Function_SetReal(result, Score_GetValue(ScoreArgInt(args, 0)));
}

// A place outside 1..10, or an entry without a name, answers "".
void F_HighscoreName(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    const char* name = Score_GetName(ScoreArgInt(args, 0));
    Function_SetText(result, name != nullptr ? name : "");
}

// Ten rows from (x1, y1) a tenth of the height apart: the name at the left edge, the score
// right-aligned at x2.
void F_DrawHighscore(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // For x1 = 100, y1 = 50, x2 = 400, y2 = 250 this gives left 100, width 300 and step 20, so the
    // rows start at y 50, 70 and so on down to 230.
    const double x1 = Function_Real(args, 0);
    const double y1 = Function_Real(args, 1);
    const int32_t left = Function_RoundInt32(x1);
    // Rounded from the unrounded difference, so the right edge is left + width and can differ from
    // x2 rounded: 10.4 to 20.6 gives 10 + 10 = 20, not 21.
    const int32_t width = Function_RoundInt32(Function_Real(args, 2) - x1);
    // Rounded once and then added per row, so the error grows: a height of 104 gives steps of 10,
    // and the last row starts 90 below the first instead of 93.6. With y2 above y1 the step is
    // negative and the rows run upward.
    const int32_t step = Function_RoundInt32((Function_Real(args, 3) - y1) / 10.0);
    int64_t y = Function_RoundInt32(y1);  // wide: ten steps of any size cannot overflow
    for (int32_t place = 1; place <= SCORE_ENTRY_COUNT; ++place) {
        const char* name = Score_GetName(place);
        // An entry without a name still takes its row, and its score is still drawn.
        GR_Text_Draw(static_cast<float>(left), static_cast<float>(y), name != nullptr ? name : "", -1, -1);
        char score[256];
        std::snprintf(score, sizeof score, "%d", Score_GetValue(place));
        // Measured to place the text from its left end: with left 100, width 300 and a score 40
        // wide, x is 360 and the text ends at 400 under left alignment.
        const int32_t scoreWidth = GR_Text_Width(score, -1);
        // Added in 64 bits because left + width can exceed int32_t for extreme arguments.
        GR_Text_Draw(static_cast<float>(static_cast<int64_t>(left) + width - scoreWidth), static_cast<float>(y), score,
                     -1, -1);
        y += step;
    }
}
