// The actions that draw a value, the score, the lives and the health, at a position counted from
// self when the relative flag is set, with the current font, colour and alignment.
#include <string>

#include "Function/Function_Action.h"
#include "Function/Function_ActionScore.h"
#include "Function/Function_GraphicsArgs.h"
#include "Function/Function_GraphicsTyped.h"
#include "Graphics/Graphics_Interface.h"
#include "Graphics/Graphics_Primitives.h"
#include "Platform/MemoryManager.h"
#include "Run/Run_State.h"
#include "Sprite/Sprite_Class.h"
#include "Variable_World/Variable_RunGlobals.h"

namespace {

// Back colours of the health bar, 0xBBGGRR, by index (index 0 draws no back).
constexpr uint32_t kBackColours[] = {0x000000, 0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000080,
                                     0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x0000FF,
                                     0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00};
constexpr int32_t kBackCount = static_cast<int32_t>(sizeof kBackColours / sizeof kBackColours[0]);
// Bars 2..17 are drawn in one colour: that of back index - 1 (bar 2 black .. bar 17 aqua).
constexpr int32_t kLastOneColourBar = 17;

// At most this many life images are drawn: a huge lives value must not stall the frame.
constexpr int32_t kMaxLifeImages = 10000;

// "<caption><number>" drawn at the position of arguments 0 and 1; a caption that is not a string
// counts as none.
void DrawCaptioned(const CGameInstance* self, const ScriptValue* args, int32_t number)
{
    const ActionPoint at = Action_PointArg(self, args, 0);
    const char* caption = Function_TextOf(&args[2]);
    const std::string text = std::string(caption != nullptr ? caption : "") + std::to_string(number);
    Graphic_DrawText(at.x, at.y, text.c_str());
}

}  // namespace

uint32_t Action_HealthBackColour(int32_t index)
{
    return index >= 0 && index < kBackCount ? kBackColours[index] : 0x000000;
}

ActionBarColours Action_HealthBarColours(int32_t index)
{
    if (index == 0)
        return {0x0000FF, 0x00FFFF, 0x00FF00};
    if (index == 1)
        return {0x000000, 0x808080, 0xFFFFFF};
    if (index >= 2 && index <= kLastOneColourBar) {
        const uint32_t colour = kBackColours[index - 1];
        return {colour, colour, colour};
    }
    return {0x000000, 0x000000, 0x000000};
}

// (value, x, y): the value's text as string() writes it.
FUNCTION_BUILTIN(F_ActionDrawVariable)
{
    const ActionPoint at = Action_PointArg(self, args, 1);
    char* buffer = nullptr;
    char* cursor = nullptr;
    size_t capacity = 0;
    ScriptValue::AppendText(&cursor, &buffer, &capacity, &args[0]);
    Graphic_DrawText(at.x, at.y, buffer != nullptr ? buffer : "");
    MEM_FREE(buffer);
}

FUNCTION_BUILTIN(F_ActionDrawScore)
{
    DrawCaptioned(self, args, g_Run.score);
}

FUNCTION_BUILTIN(F_ActionDrawLife)
{
    DrawCaptioned(self, args, g_Run.lives);
}

// (x, y, sprite): frame 0 of the sprite once per life, side by side to the right; a missing
// sprite draws nothing.
FUNCTION_BUILTIN(F_ActionDrawLifeImages)
{
    const ActionPoint at = Action_PointArg(self, args, 0);
    CSprite* sprite = Sprite_Get(Graphic_Int(args, 2));
    if (sprite == nullptr)
        return;
    const int32_t count = g_Run.lives < kMaxLifeImages ? g_Run.lives : kMaxLifeImages;
    for (int32_t i = 0; i < count; ++i)
        sprite->DrawExt(0, at.x + static_cast<float>(i) * static_cast<float>(sprite->width), at.y, 1.0f, 1.0f, 0.0f,
                        0xFFFFFF, 1.0f);
}

// (x1, y1, x2, y2, back colour, bar colour): the health as a bar from left to right with a black
// border, over a back of the chosen colour (index 0: no back).
FUNCTION_BUILTIN(F_ActionDrawHealth)
{
    const ActionPoint from = Action_PointArg(self, args, 0);
    const ActionPoint to = Action_PointArg(self, args, 2);
    const int32_t back = Graphic_Int(args, 4);
    const ActionBarColours bar = Action_HealthBarColours(Graphic_Int(args, 5));
    GR_DrawHealthbar(from.x, from.y, to.x, to.y, static_cast<float>(g_VariableRun.health),
                     Action_HealthBackColour(back), bar.empty, bar.middle, bar.full, 0, back >= 1, true);
}
