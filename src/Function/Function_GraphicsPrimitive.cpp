// The primitive drawing builtins: untextured shapes in the draw colour or in colours of their own
// (with the draw alpha), health bars, paths, the circle precision, and primitives that scripts
// build vertex by vertex. Each converts its arguments and calls the drawing layer once.
#include "Code/Code_Error.h"
#include "Function/Function_Graphics.h"
#include "Function/Function_GraphicsArgs.h"
#include "Graphics/Graphics_Colour.h"
#include "Graphics/Graphics_Primitives.h"
#include "Path/Path_Main.h"
#include "Graphics/Graphics_Interface.h"

// ---------------------------------------------------------------------------------------------
// Shapes in the draw colour

void F_DrawPoint(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // No colour or alpha is passed, here or in the other shapes of this section, so what appears
    // depends on the draw state set by earlier calls.
    GR_DrawPoint(Graphic_Float(args, 0), Graphic_Float(args, 1));
}

void F_DrawLine(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    GR_DrawLine(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3));
}

void F_DrawLineWidth(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The width follows the two end points as argument 4 and stays a float, so fractional widths
    // reach the drawing layer.
    GR_DrawLineWidth(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                     Graphic_Float(args, 4));
}

void F_DrawRectangle(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The flag is true from 0.5 upwards: 0.5 counts as set and 0.49 does not.
    GR_DrawRectangle(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                     Graphic_Flag(args, 4));
}

void F_DrawRoundrect(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Both corner radii are fixed at 10, which leaves argument 4 free for the flag. In the Ext
    // form the radii take places 4 and 5 and the flag moves to 6, so the two argument lists are
    // not interchangeable.
    GR_DrawRoundRect(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                     10.0f, 10.0f, Graphic_Flag(args, 4));
}

void F_DrawRoundrectExt(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    GR_DrawRoundRect(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                     Graphic_Float(args, 4), Graphic_Float(args, 5), Graphic_Flag(args, 6));
}

void F_DrawTriangle(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Arguments 0 to 5 are three x, y pairs, and the flag follows them.
    GR_DrawTriangle(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                    Graphic_Float(args, 4), Graphic_Float(args, 5), Graphic_Flag(args, 6));
}

void F_DrawCircle(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    GR_DrawCircle(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Flag(args, 3));
}

void F_DrawEllipse(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    GR_DrawEllipse(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                   Graphic_Flag(args, 4));
}

void F_DrawArrow(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The fifth argument is a size and is read as a float. F_DrawRectangle and F_DrawButton have a
    // flag in the same place, so copying a call between them changes its meaning.
    GR_DrawArrow(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                 Graphic_Float(args, 4));
}

void F_DrawButton(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    GR_DrawButton(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                  Graphic_Flag(args, 4));
}

// ---------------------------------------------------------------------------------------------
// Shapes in colours of their own

void F_DrawPointColor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    GR_DrawPointColour(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Colour(args, 2));
}

void F_DrawLineColor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // One colour for each end, in the same order as the points: argument 4 belongs to the first
    // point and 5 to the second.
    GR_DrawLineColour(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                      Graphic_Colour(args, 4), Graphic_Colour(args, 5));
}

void F_DrawLineWidthColor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The width at argument 4 pushes the two end colours to 5 and 6, one place later than in
    // F_DrawLineColor.
    GR_DrawLineWidthColour(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2),
                           Graphic_Float(args, 3), Graphic_Float(args, 4), Graphic_Colour(args, 5),
                           Graphic_Colour(args, 6));
}

// Corner colours top-left, top-right, bottom-right, bottom-left.
void F_DrawRectangleColor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    GR_DrawRectangleColour(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2),
                           Graphic_Float(args, 3), Graphic_Colour(args, 4), Graphic_Colour(args, 5),
                           Graphic_Colour(args, 6), Graphic_Colour(args, 7), Graphic_Flag(args, 8));
}

// Centre and edge colours.
void F_DrawRoundrectColor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Uses the same fixed radius of 10 as F_DrawRoundrect, so the coloured and plain forms have
    // matching outlines for the same rectangle.
    GR_DrawRoundRectColour(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2),
                           Graphic_Float(args, 3), 10.0f, 10.0f, Graphic_Colour(args, 4), Graphic_Colour(args, 5),
                           Graphic_Flag(args, 6));
}

void F_DrawRoundrectColorExt(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    GR_DrawRoundRectColour(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2),
                           Graphic_Float(args, 3), Graphic_Float(args, 4), Graphic_Float(args, 5),
                           Graphic_Colour(args, 6), Graphic_Colour(args, 7), Graphic_Flag(args, 8));
}

void F_DrawTriangleColor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Colours 6, 7 and 8 follow the order of the three points, so reordering the points means
    // reordering the colours with them.
    GR_DrawTriangleColour(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2),
                          Graphic_Float(args, 3), Graphic_Float(args, 4), Graphic_Float(args, 5),
                          Graphic_Colour(args, 6), Graphic_Colour(args, 7), Graphic_Colour(args, 8),
                          Graphic_Flag(args, 9));
}

void F_DrawCircleColor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // As with the rounded rectangle, there are two colours and not one per corner; they come after
    // the radius, with the flag last.
    GR_DrawCircleColour(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Colour(args, 3),
                        Graphic_Colour(args, 4), Graphic_Flag(args, 5));
}

void F_DrawEllipseColor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    GR_DrawEllipseColour(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                         Graphic_Colour(args, 4), Graphic_Colour(args, 5), Graphic_Flag(args, 6));
}

// ---------------------------------------------------------------------------------------------
// Health bars, paths and the circle precision

// (x1, y1, x2, y2, amount, backcol, mincol, maxcol, direction, showback, showborder): the bar
// runs from mincol through the half-way merge of mincol and maxcol to maxcol.
void F_DrawHealthbar(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The two end colours are read once into locals because each is needed twice: as an end of the
    // range and as an input to the merge. With minimum 255 (red) and maximum 65280 (green), the
    // middle colour is about half red and half green.
    const uint32_t minimum = Graphic_Colour(args, 6);
    const uint32_t maximum = Graphic_Colour(args, 7);
    // The direction is an integer choice and is rounded, while the two values after it are flags.
    // The same 0.5 is therefore direction 0 in argument 8 but true in arguments 9 and 10.
    GR_DrawHealthbar(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                     Graphic_Float(args, 4), Graphic_Colour(args, 5), minimum, ColourMerge(minimum, maximum, 0.5),
                     maximum, Graphic_Int(args, 8), Graphic_Flag(args, 9), Graphic_Flag(args, 10));
}

// (path, x, y, absolute): at the path's own coordinates, or moved so its first point is at (x, y).
void F_DrawPath(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    const int32_t index = Graphic_Int(args, 0);
    // The check has to come before Path_Get, whose result is dereferenced below without a null
    // test.
    if (!Path_Exists(index)) {
        Error_ShowAction("Trying to drawn non-existing path.", false);
        return;
    }
    // In the absolute case x and y are not read at all, so a script may pass anything there
    // without a type report. Zeros fill their places.
    if (Graphic_Flag(args, 3))
        Path_Get(index)->Draw(0.0f, 0.0f, true);
    else
        Path_Get(index)->Draw(Graphic_Float(args, 1), Graphic_Float(args, 2), false);
}

void F_DrawSetCirclePrecision(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The value is rounded but not limited here; what range is usable is up to the drawing layer.
    GR_SetCirclePrecision(Graphic_Int(args, 0));
}

// ---------------------------------------------------------------------------------------------
// Primitives built by scripts (kinds pr_pointlist 1 .. pr_trianglefan 6; at most 1001 vertices)

void F_DrawPrimitiveBegin(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Opens the primitive with texture -1, meaning none. The kind is not checked here.
    GR_PrimitiveBegin(Graphic_Int(args, 0), -1);
}

// The texture is -1, a texture id or a page-entry handle; anything else is refused by the
// drawing layer ("Illegal texture supplied.", fatal).
void F_DrawPrimitiveBeginTexture(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    const int32_t kind = Graphic_Int(args, 0);
    // Decided before the pointer is fetched, because the fetch reports a wrong kind but still
    // returns a value. This flag is what keeps that value from being used below.
    const bool usable = Function_IsNumber(&args[1]) || args[1].Kind() == VALUE_PTR;
    // Held as intptr_t so that a page-entry handle keeps its full pointer width; an int32_t would
    // cut it on a 64-bit build. The call is made even when the kind is unusable, since it produces
    // the report. The begin then receives kind 0, which lies outside 1 to 6, and texture -1.
    const intptr_t texture = Arg_GetPointerInt(&args[1], 2);  // reports any other kind (fatal)
    // After a refused kind the open primitive is emptied and draws nothing.
    GR_PrimitiveBegin(usable ? kind : 0, usable ? texture : -1);
}

void F_DrawVertex(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Supplies a position only. A script that needs a different colour at each vertex without
    // changing the draw state should use F_DrawVertexColor.
    GR_Vertex(Graphic_Float(args, 0), Graphic_Float(args, 1));
}

void F_DrawVertexColor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The alpha is passed as the full double from Function_Real, unlike the float alphas of most
    // builtins here. It belongs to this vertex alone, so a primitive can fade from one vertex to
    // the next.
    GR_VertexColour(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Colour(args, 2), Function_Real(args, 3));
}

void F_DrawVertexTexture(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Arguments 2 and 3 are the texture coordinates. They refer to the texture chosen at the
    // begin, so they have a use only after F_DrawPrimitiveBeginTexture.
    GR_VertexTexture(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3));
}

void F_DrawVertexTextureColor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The texture coordinates come before the colour, which moves colour and alpha to 4 and 5 from
    // the places 2 and 3 they have in F_DrawVertexColor.
    GR_VertexTextureColour(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2),
                           Graphic_Float(args, 3), Graphic_Colour(args, 4), Function_Real(args, 5));
}

// Sends the held vertices; they stay held, so a second end sends them again.
void F_DrawPrimitiveEnd(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    GR_PrimitiveEnd();
}
