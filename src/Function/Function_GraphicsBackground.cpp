// Background drawing builtins: the background index is rounded (halves to even), a missing one is
// reported, the short forms fill in white and the draw alpha, and one drawing method of the
// background does the rest.
#include "Code/Code_Error.h"
#include "Function/Function_Graphics.h"
#include "Function/Function_GraphicsSprite.h"
#include "Graphics/Graphics_Interface.h"

namespace {

// The background args[0] names; nullptr after "Trying to draw non-existing background.".
CBackgroundImage* ResolveBackground(const ScriptValue* args)
{
    // The index is rounded before the lookup, so 2.5 finds background 2 and 3.5 finds background
    // 4.
    CBackgroundImage* background = Background_Get(Graphic_Int(args, 0));
    if (background == nullptr)
        Error_ShowAction("Trying to draw non-existing background.", false);
    // Null is passed on after the report, and each caller tests it in its if declaration. The
    // remaining arguments are read only inside that branch, so a missing background gives this one
    // message and no type reports for the coordinates.
    return background;
}

// Common end of both tiled builtins. The callers settle scale, colour and alpha; this helper adds
// the area to cover and turns on both repeat flags, so the two forms cannot drift apart in how far
// they tile.
void DrawTiledBackground(CBackgroundImage* background, float x, float y, float xscale, float yscale, uint32_t colour, float alpha)
{
    float width = 0, height = 0;
    // Fills both sizes through the pointers and must come before DrawTiled, which receives them by
    // value as the extent starting at 0, 0. Left at their initial zeros they would describe an
    // empty area.
    Graphic_TiledArea(&width, &height);
    background->DrawTiled(x, y, xscale, yscale, true, true, 0, 0, width, height, colour, alpha);
}

}  // namespace

void F_DrawBackground(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The plain form hands over only the position. Unlike the other short forms below, it does not
    // pass white and the draw alpha itself but leaves colour and alpha to Draw.
    if (CBackgroundImage* background = ResolveBackground(args))
        background->Draw(Graphic_Float(args, 1), Graphic_Float(args, 2));
}

void F_DrawBackgroundExt(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Colour and alpha both come from the script (arguments 6 and 7), so the draw alpha is not
    // consulted here. A script that wants it must pass it in explicitly.
    if (CBackgroundImage* background = ResolveBackground(args))
        background->DrawExt(Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                            Graphic_Float(args, 4), Graphic_Float(args, 5), Graphic_Colour(args, 6),
                            Graphic_Float(args, 7));
}

void F_DrawBackgroundStretched(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Uses the same method as the Ext form, with arguments 1 to 4 in the same places; only the
    // last two values differ. The draw alpha is read at the moment of the call, so a later
    // F_DrawSetAlpha does not change what was drawn.
    if (CBackgroundImage* background = ResolveBackground(args))
        background->DrawStretched(Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                                  Graphic_Float(args, 4), kGraphicWhite, Graphic_DrawAlpha());
}

void F_DrawBackgroundStretchedExt(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Argument 5 is a colour and is rounded to an integer, while argument 6 is an alpha and stays
    // fractional. Swapping the two getters would turn an alpha of 0.4 into 0.
    if (CBackgroundImage* background = ResolveBackground(args))
        background->DrawStretched(Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                                  Graphic_Float(args, 4), Graphic_Colour(args, 5), Graphic_Float(args, 6));
}

void F_DrawBackgroundPart(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The two literal 1s stand where F_DrawBackgroundPartExt passes arguments 7 and 8, the scales,
    // so the part is drawn at its own size. Arguments 1 to 6 mean the same in both forms.
    if (CBackgroundImage* background = ResolveBackground(args))
        background->DrawPart(Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                             Graphic_Float(args, 4), Graphic_Float(args, 5), Graphic_Float(args, 6), 1, 1,
                             kGraphicWhite, Graphic_DrawAlpha());
}

void F_DrawBackgroundPartExt(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The list runs to argument 10, with the colour at 9. Inserting an argument before it shifts
    // both trailing values, and since the getters accept numbers of either sort, a wrong position
    // would compile and run without a report.
    if (CBackgroundImage* background = ResolveBackground(args))
        background->DrawPart(Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                             Graphic_Float(args, 4), Graphic_Float(args, 5), Graphic_Float(args, 6),
                             Graphic_Float(args, 7), Graphic_Float(args, 8), Graphic_Colour(args, 9),
                             Graphic_Float(args, 10));
}

void F_DrawBackgroundGeneral(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Takes four separate colours (10 to 13) but a single alpha (14) that applies to the whole
    // image. C++ leaves the evaluation order of call arguments open, so when several arguments
    // have a wrong kind, which one is reported first is not fixed.
    if (CBackgroundImage* background = ResolveBackground(args))
        background->DrawGeneral(Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                                Graphic_Float(args, 4), Graphic_Float(args, 5), Graphic_Float(args, 6),
                                Graphic_Float(args, 7), Graphic_Float(args, 8), Graphic_Float(args, 9),
                                Graphic_Colour(args, 10), Graphic_Colour(args, 11), Graphic_Colour(args, 12),
                                Graphic_Colour(args, 13), Graphic_Float(args, 14));
}

void F_DrawBackgroundTiled(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Scales of 1, white and the current draw alpha make this the plain case of the Ext form
    // below.
    if (CBackgroundImage* background = ResolveBackground(args))
        DrawTiledBackground(background, Graphic_Float(args, 1), Graphic_Float(args, 2), 1, 1, kGraphicWhite, Graphic_DrawAlpha());
}

void F_DrawBackgroundTiledExt(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The script supplies scale, colour and alpha, but the tiled area still comes from
    // Graphic_TiledArea and cannot be chosen by the caller.
    if (CBackgroundImage* background = ResolveBackground(args))
        DrawTiledBackground(background, Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                  Graphic_Float(args, 4), Graphic_Colour(args, 5), Graphic_Float(args, 6));
}
