// The drawing actions: sprites, backgrounds, text, shapes, the draw colour and the font. Each draws
// at once with the current drawing state, at positions counted from self while the relative flag
// is set.
#include <cmath>

#include "Background/Background_Class.h"
#include "Code/Code_Error.h"
#include "Function/Function_Action.h"
#include "Function/Function_ActionScore.h"
#include "Function/Function_GraphicsArgs.h"
#include "Function/Function_GraphicsSprite.h"
#include "Function/Function_GraphicsText.h"
#include "Function/Function_GraphicsTyped.h"
#include "Graphics/Graphics_Interface.h"
#include "Graphics/Graphics_Primitives.h"
#include "Object/Event_Main.h"
#include "Object/Instance_Main.h"
#include "Sprite/Sprite_Class.h"

namespace {

// The two corners of a shape, arguments 0 to 3.
struct ActionBox {
    ActionPoint from, to;
};
ActionBox ActionBoxArgs(const CGameInstance* self, const ScriptValue* args)
{
    return {Action_PointArg(self, args, 0), Action_PointArg(self, args, 2)};
}

// The text of argument i: a string's own text, a number's as draw_text writes it.
template <typename Use> void WithActionText(const ScriptValue* args, int32_t i, Use use)
{
    char buffer[kDrawTextNumberSize];
    use(ValueToDrawText(&args[i], i + 1, buffer));
}

}  // namespace

ActionPoint Action_PointArg(const CGameInstance* self, const ScriptValue* args, int32_t i)
{
    return Action_Point(self, Graphic_Float(args, i), Graphic_Float(args, i + 1));
}

// (sprite, x, y, subimage): a subimage below 0 takes self's image index; the frame is floored.
FUNCTION_BUILTIN(F_ActionDrawSprite)
{
    CSprite* sprite = Sprite_Get(Graphic_Int(args, 0));
    if (sprite == nullptr) {
        Error_ShowAction("Trying to draw a non-existing sprite.", false);
        return;
    }
    const ActionPoint at = Action_PointArg(self, args, 1);
    double subimage = Function_Real(args, 3);
    if (subimage < 0 && self != nullptr)
        subimage = self->i_imageindex;
    sprite->DrawExt(Function_RoundInt32(std::floor(subimage)), at.x, at.y, 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f);
}

// (background, x, y, tiled): tiled over the room in both directions when the flag is set.
FUNCTION_BUILTIN(F_ActionDrawBackground)
{
    CBackgroundImage* background = Background_Get(Graphic_Int(args, 0));
    if (background == nullptr) {
        Error_ShowAction("Trying to draw a non-existing background.", false);
        return;
    }
    const ActionPoint at = Action_PointArg(self, args, 1);
    const bool tiled = Graphic_Flag(args, 3);
    float width = 0, height = 0;
    Graphic_TiledArea(&width, &height);
    background->DrawTiled(at.x, at.y, 1.0f, 1.0f, tiled, tiled, 0.0f, 0.0f, width, height, kGraphicWhite, 1.0f);
}

// (text, x, y).
FUNCTION_BUILTIN(F_ActionDrawText)
{
    const ActionPoint at = Action_PointArg(self, args, 1);
    WithActionText(args, 0, [&](const char* text) { Graphic_DrawText(at.x, at.y, text); });
}

// (text, x, y, xscale, yscale, angle).
FUNCTION_BUILTIN(F_ActionDrawTextTransformed)
{
    const ActionPoint at = Action_PointArg(self, args, 1);
    WithActionText(args, 0, [&](const char* text) {
        Graphic_DrawTextTransformed(at.x, at.y, text, Graphic_Float(args, 3), Graphic_Float(args, 4),
                                    Graphic_Float(args, 5));
    });
}

FUNCTION_BUILTIN(F_ActionDrawRectangle)
{
    const ActionBox box = ActionBoxArgs(self, args);
    GR_DrawRectangle(box.from.x, box.from.y, box.to.x, box.to.y, Graphic_Flag(args, 4));
}

// Colour 1 at the left, colour 2 at the right (corners clockwise from the top left).
FUNCTION_BUILTIN(F_ActionDrawGradientHor)
{
    const ActionBox box = ActionBoxArgs(self, args);
    const uint32_t left = Graphic_Colour(args, 4), right = Graphic_Colour(args, 5);
    GR_DrawRectangleColour(box.from.x, box.from.y, box.to.x, box.to.y, left, right, right, left, false);
}

// Colour 1 at the top, colour 2 at the bottom.
FUNCTION_BUILTIN(F_ActionDrawGradientVert)
{
    const ActionBox box = ActionBoxArgs(self, args);
    const uint32_t top = Graphic_Colour(args, 4), bottom = Graphic_Colour(args, 5);
    GR_DrawRectangleColour(box.from.x, box.from.y, box.to.x, box.to.y, top, top, bottom, bottom, false);
}

FUNCTION_BUILTIN(F_ActionDrawEllipse)
{
    const ActionBox box = ActionBoxArgs(self, args);
    GR_DrawEllipse(box.from.x, box.from.y, box.to.x, box.to.y, Graphic_Float(args, 4) >= 0.5f);
}

// Colour 1 at the centre, colour 2 at the edge.
FUNCTION_BUILTIN(F_ActionDrawEllipseGradient)
{
    const ActionBox box = ActionBoxArgs(self, args);
    GR_DrawEllipseColour(box.from.x, box.from.y, box.to.x, box.to.y, Graphic_Colour(args, 4), Graphic_Colour(args, 5),
                         false);
}

FUNCTION_BUILTIN(F_ActionDrawLine)
{
    const ActionBox box = ActionBoxArgs(self, args);
    GR_DrawLine(box.from.x, box.from.y, box.to.x, box.to.y);
}

// (x1, y1, x2, y2, tip size).
FUNCTION_BUILTIN(F_ActionDrawArrow)
{
    const ActionBox box = ActionBoxArgs(self, args);
    GR_DrawArrow(box.from.x, box.from.y, box.to.x, box.to.y, Graphic_Float(args, 4));
}

FUNCTION_BUILTIN(F_ActionColor)
{
    Graphic_DrawSetColour(Graphic_Int(args, 0));
}

// (font, alignment): 0 left, 1 centre, 2 right.
FUNCTION_BUILTIN(F_ActionFont)
{
    Graphic_DrawSetFont(Graphic_Int(args, 0));
    Graphic_DrawSetHalign(Graphic_Int(args, 1));
}
