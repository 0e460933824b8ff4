// The score, lives and health actions, the caption settings and the high-score table: each sets
// or tests the game's own variables (relative: adds to them), so the builtin variables, the
// caption and the no-more-lives and no-more-health events see the same values.
#include <cmath>
#include <string>

#include "Function/Function_Action.h"
#include "Function/Function_ActionScore.h"
#include "Function/Function_GraphicsSprite.h"
#include "Function/Function_Highscore.h"
#include "Object/Event_Main.h"
#include "Run/Run_State.h"
#include "Run/Score_Main.h"
#include "Variable_World/Variable_RunGlobals.h"

namespace {

// The new value of a whole-number game variable: the argument rounded, or with the relative flag
// the current value plus it. A sum beyond the 32-bit range gives INT32_MIN, as "score += x" does.
int32_t ActionWholeValue(int32_t current, const ScriptValue* args)
{
    const int32_t value = Function_RoundInt32(Function_Real(args, 0));
    if (g_ActionRelative == 0)
        return value;
    return Function_RoundInt32(static_cast<double>(current) + static_cast<double>(value));
}

// The if actions' comparison: operation 1 smaller, 2 larger, anything else equal.
void CompareGameValue(ScriptValue* result, double current, const ScriptValue* args)
{
    const double value = Function_Real(args, 0);
    switch (Function_RoundInt32(Function_Real(args, 1))) {
    case 1:
        Function_SetFlag(result, current < value);
        break;
    case 2:
        Function_SetFlag(result, current > value);
        break;
    default:
        Function_SetFlag(result, current == value);
        break;
    }
}

// One caption setting: shown only when the flag rounds to 1; the text copied ("" when not a string).
void SetCaptionSetting(uint8_t* shown, std::string* caption, const ScriptValue* args, int32_t i)
{
    *shown = Function_RoundInt32(Function_Real(args, i)) == 1 ? 1 : 0;
    const char* text = Function_TextOf(&args[i + 1]);
    caption->assign(text != nullptr ? text : "");
}

}  // namespace

FUNCTION_BUILTIN(F_ActionSetScore)
{
    g_Run.score = ActionWholeValue(g_Run.score, args);
}

FUNCTION_BUILTIN(F_ActionIfScore)
{
    CompareGameValue(result, g_Run.score, args);
}

FUNCTION_BUILTIN(F_ActionSetLife)
{
    Variable_SetLives(ActionWholeValue(g_Run.lives, args));
}

FUNCTION_BUILTIN(F_ActionIfLife)
{
    CompareGameValue(result, g_Run.lives, args);
}

FUNCTION_BUILTIN(F_ActionSetHealth)
{
    const double value = Function_Real(args, 0);
    Variable_SetHealth(g_ActionRelative != 0 ? g_VariableRun.health + value : value);
}

FUNCTION_BUILTIN(F_ActionIfHealth)
{
    CompareGameValue(result, g_VariableRun.health, args);
}

// (show score, score caption, show lives, lives caption, show health, health caption).
FUNCTION_BUILTIN(F_ActionSetCaption)
{
    g_VariableRun.scoreDisplayAssigned = 1;
    SetCaptionSetting(&g_VariableRun.showScore, &g_VariableRun.captionScore, args, 0);
    SetCaptionSetting(&g_VariableRun.showLives, &g_VariableRun.captionLives, args, 2);
    SetCaptionSetting(&g_VariableRun.showHealth, &g_VariableRun.captionHealth, args, 4);
}

// The eleven arguments are the table's looks in the authoring tool; the table is drawn in a
// 200 x 200 box in the middle of the room (the render area before the first room).
void Action_HighscoreBox(float width, float height, double box[4])
{
    box[0] = std::floor(width / 2.0) - 100.0;
    box[1] = std::floor(height / 2.0) - 100.0;
    box[2] = box[0] + 200.0;
    box[3] = box[1] + 200.0;
}

FUNCTION_BUILTIN(F_ActionHighscoreShow)
{
    float width = 0, height = 0;
    Graphic_TiledArea(&width, &height);
    double corners[4];
    Action_HighscoreBox(width, height, corners);
    ScriptValue box[4] = {ScriptValue::Real(corners[0]), ScriptValue::Real(corners[1]), ScriptValue::Real(corners[2]),
                          ScriptValue::Real(corners[3])};
    ScriptValue drawn = ScriptValue::Real(0);
    F_DrawHighscore(&drawn, self, other, 4, box);
    ScriptValue::Free(&drawn);
}

FUNCTION_BUILTIN(F_ActionHighscoreClear)
{
    Score_Clear();
}
