// Surface builtins: creating, resizing and freeing surfaces, render targets and drawing surfaces.
// Every builtin that draws, saves, reads or copies a surface first checks that it exists.
#include "Code/Code_Error.h"
#include "Function/Function_GraphicsArgs.h"
#include "Function/Function_GraphicsMedia.h"
#include "Function/Function_GraphicsSprite.h"
#include "Function/Function_GraphicsSurface.h"
#include "Function/Function_ResourceImage.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_SurfaceTable.h"
#include "Graphics/Graphics_Interface.h"

#include <algorithm>
#include <cmath>

// Serves the script calls that make, resize, free, query, target and draw surfaces. Ids go through
// the Graphic_Surface functions, which pick the surface store; a draw then turns the id into a
// texture slot and hands that to a GR_SurfaceSlot function. The draw builtins share SurfaceArg, so
// an unknown id is reported through this check and the call ends there. Queries ask
// Graphic_SurfaceKnown or the store itself and report nothing here. Resizing is the one call that
// treats the application surface apart, by leaving a request in GR_ApplicationSurface.
bool Graphic_SurfaceExists(int32_t id)
{
    if (Graphic_SurfaceKnown(id))
        return true;
    Error_ShowAction("Trying to use non-existing surface.", false);
    return false;
}

namespace {

// The surface args[0] names, after the existence check; -1 when it does not exist.
int32_t SurfaceArg(const ScriptValue* args)
{
    // Callers draw only for id >= 0, so -1 means the report has already been made and nothing is
    // left to do.
    const int32_t id = Graphic_Int(args, 0);
    return Graphic_SurfaceExists(id) ? id : -1;
}

void DrawTiledSurface(int32_t id, float x, float y, float xscale, float yscale, uint32_t colour, float alpha)
{
    // The extent handed on is the one Graphic_TiledArea fills in, not the size of the surface.
    float width = 0, height = 0;
    Graphic_TiledArea(&width, &height);
    GR_SurfaceSlot_DrawTiled(Graphic_SurfaceSlot(id), x, y, xscale, yscale, true, true, 0, 0, width, height, colour,
                             alpha);
}

void DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour, float alpha)
{
    // The surface's own size goes along with the wanted one, as the stretch is their ratio: 64
    // wide asked for at 160 is 2.5 times.
    GR_SurfaceSlot_DrawStretched(Graphic_SurfaceSlot(id), Graphic_SurfaceWidth(id), Graphic_SurfaceHeight(id), x, y,
                                 width, height, colour, alpha);
}

}  // namespace

// surface_create(w, h): sides in 1..8192 after rounding; "Invalid surface dimensions" and 0
// otherwise.
FUNCTION_BUILTIN(F_SurfaceCreate)
{
    // The unrounded reals are kept for the sign test. Written as !(w > 0), it also refuses NaN,
    // which w <= 0 would let through.
    const double w = Function_Real(args, 0), h = Function_Real(args, 1);
    const int32_t width = Graphic_Int(args, 0), height = Graphic_Int(args, 1);
    if (!(w > 0) || !(h > 0) || !ResourceImage_SizeAllowed(width, height)) {
        Error_ShowAction("Invalid surface dimensions", false);
        // Nothing is written to result here, so the 0 named above has to be in it before the call.
        return;
    }
    Function_SetReal(result, Graphic_SurfaceCreate(width, height));
}

// surface_resize(id, w, h): 1 when the surface has the new size.
FUNCTION_BUILTIN(F_SurfaceResize)
{
    // The count and the kinds are checked first because the code below reads args[i].real
    // directly, without the converting Graphic_Int.
    if (argc != 3) {
        Error_ShowAction("Invalid argument count", false);
        return;
    }
    for (int32_t i = 0; i < 3; ++i) {
        if (args[i].Kind() != VALUE_REAL) {
            Error_ShowAction("Invalid arguments", false);
            return;
        }
    }
    const double w = args[1].real, h = args[2].real;
    // One negated condition, so a NaN side fails it like a side that is too large. The upper bound
    // also keeps the casts below inside int32_t.
    if (!(w > 0 && h > 0 && w <= kResourceLargestSide && h <= kResourceLargestSide) || !std::isfinite(args[0].real)) {
        Error_ShowAction("Invalid surface dimensions", false);
        return;
    }
    // Cuts the fraction off, then lifts 0 to 1: 640.9 gives 640 and 0.4 gives 1.
    const int32_t width = std::max(1, static_cast<int32_t>(w)), height = std::max(1, static_cast<int32_t>(h));
    const double idReal = std::trunc(args[0].real);
    // The magnitude is tested before the cast, since converting a double outside int32_t is
    // undefined; 3000000000 becomes -1.
    const int32_t id = std::fabs(idReal) < 2147483647.0 ? static_cast<int32_t>(idReal) : -1;
    // The application surface (also what application_surface reads while it is not made) is
    // only asked for the new size: the room drawing makes or resizes it at the next frame.
    if (!SurfaceTable_Selected() && id == GR_ApplicationSurface_ScriptId()) {
        GR_ApplicationSurface.resizeRequested = 1;
        GR_ApplicationSurface.resizeWidth = width;
        GR_ApplicationSurface.resizeHeight = height;
        // Here 1 means that the request was taken, not that the surface already has the new size.
        Function_SetReal(result, 1);
        return;
    }
    // Asks the silent check because this builtin has its own message; Graphic_SurfaceExists would
    // report a different one.
    if (!Graphic_SurfaceKnown(id)) {
        Error_ShowAction("Surface does not exist", false);
        return;
    }
    // When the resize fails, result keeps what it held before the call.
    if (Graphic_SurfaceResize(id, width, height))
        Function_SetReal(result, 1);
}

FUNCTION_BUILTIN(F_SurfaceFree)
{
    // No check comes first: an unknown id goes straight to the selected store.
    Graphic_SurfaceFree(Graphic_Int(args, 0));
}
FUNCTION_BUILTIN(F_SurfaceExists)
{
    // Must stay with the silent check: a script asks this to find out, so a missing surface is an
    // answer and not an error.
    Function_SetReal(result, Graphic_SurfaceKnown(Graphic_Int(args, 0)) ? 1 : 0);
}
FUNCTION_BUILTIN(F_SurfaceGetWidth)
{
    Function_SetReal(result, Graphic_SurfaceWidth(Graphic_Int(args, 0)));
}
FUNCTION_BUILTIN(F_SurfaceGetHeight)
{
    Function_SetReal(result, Graphic_SurfaceHeight(Graphic_Int(args, 0)));
}
FUNCTION_BUILTIN(F_SurfaceGetTexture)
{
    const int32_t id = Graphic_Int(args, 0);
    // An unknown id answers -1 without a report. A known surface without a texture ends the same
    // way, as Graphic_SetTextureResult turns its slot -1 into the real -1.
    if (!Graphic_SurfaceKnown(id)) {
        Function_SetReal(result, -1);
        return;
    }
    Graphic_SetTextureResult(result, Graphic_SurfaceSlot(id));
}
FUNCTION_BUILTIN(F_SurfaceSetTarget)
{
    // The same as the extended form with target index 0; the id is args[0] here but args[1] there.
    Function_SetReal(result, Graphic_SurfaceSetTarget(0, Graphic_Int(args, 0)) ? 1 : 0);
}
FUNCTION_BUILTIN(F_SurfaceSetTargetExt)
{
    Function_SetReal(result, Graphic_SurfaceSetTarget(Graphic_Int(args, 0), Graphic_Int(args, 1)) ? 1 : 0);
}
FUNCTION_BUILTIN(F_SurfaceResetTarget)
{
    Function_SetReal(result, Graphic_SurfaceResetTarget() ? 1 : 0);
}

FUNCTION_BUILTIN(F_DrawSurface)
{
    // The other arguments are read only after the surface is found, so for an unknown id they are
    // never converted or type-checked.
    const int32_t id = SurfaceArg(args);
    if (id >= 0)
        GR_SurfaceSlot_Draw(Graphic_SurfaceSlot(id), Graphic_Float(args, 1), Graphic_Float(args, 2));
}
FUNCTION_BUILTIN(F_DrawSurfaceExt)
{
    // Arguments 1 to 7 are x, y, both scales, the angle, the colour and the alpha.
    const int32_t id = SurfaceArg(args);
    if (id >= 0)
        GR_SurfaceSlot_DrawExt(Graphic_SurfaceSlot(id), Graphic_Float(args, 1), Graphic_Float(args, 2),
                               Graphic_Float(args, 3), Graphic_Float(args, 4), Graphic_Float(args, 5),
                               Graphic_Colour(args, 6), Graphic_Float(args, 7));
}
FUNCTION_BUILTIN(F_DrawSurfaceStretched)
{
    // White leaves the surface's colours as they are, and the alpha is the current draw alpha; the
    // extended form takes both from arguments 5 and 6.
    const int32_t id = SurfaceArg(args);
    if (id >= 0)
        DrawStretched(id, Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                      Graphic_Float(args, 4), kGraphicWhite, Graphic_DrawAlpha());
}
FUNCTION_BUILTIN(F_DrawSurfaceStretchedExt)
{
    const int32_t id = SurfaceArg(args);
    if (id >= 0)
        DrawStretched(id, Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                      Graphic_Float(args, 4), Graphic_Colour(args, 5), Graphic_Float(args, 6));
}
FUNCTION_BUILTIN(F_DrawSurfacePart)
{
    // Arguments 1 to 4 are the source rectangle (left, top, width, height), and only then come x
    // and y, unlike the other draws, which start with the position.
    const int32_t id = SurfaceArg(args);
    if (id >= 0)
        GR_SurfaceSlot_DrawPart(Graphic_SurfaceSlot(id), Graphic_Float(args, 1), Graphic_Float(args, 2),
                                Graphic_Float(args, 3), Graphic_Float(args, 4), Graphic_Float(args, 5),
                                Graphic_Float(args, 6), 1, 1, kGraphicWhite, Graphic_DrawAlpha());
}
FUNCTION_BUILTIN(F_DrawSurfacePartExt)
{
    // Continues the plain form's order: scales in 7 and 8, colour in 9, alpha in 10.
    const int32_t id = SurfaceArg(args);
    if (id >= 0)
        GR_SurfaceSlot_DrawPart(Graphic_SurfaceSlot(id), Graphic_Float(args, 1), Graphic_Float(args, 2),
                                Graphic_Float(args, 3), Graphic_Float(args, 4), Graphic_Float(args, 5),
                                Graphic_Float(args, 6), Graphic_Float(args, 7), Graphic_Float(args, 8),
                                Graphic_Colour(args, 9), Graphic_Float(args, 10));
}
FUNCTION_BUILTIN(F_DrawSurfaceGeneral)
{
    // Rectangle in 1 to 4, position in 5 and 6, scales in 7 and 8, angle in 9, one colour per
    // corner in 10 to 13, alpha in 14.
    const int32_t id = SurfaceArg(args);
    if (id >= 0)
        GR_SurfaceSlot_DrawGeneral(Graphic_SurfaceSlot(id), Graphic_Float(args, 1), Graphic_Float(args, 2),
                                   Graphic_Float(args, 3), Graphic_Float(args, 4), Graphic_Float(args, 5),
                                   Graphic_Float(args, 6), Graphic_Float(args, 7), Graphic_Float(args, 8),
                                   Graphic_Float(args, 9), Graphic_Colour(args, 10), Graphic_Colour(args, 11),
                                   Graphic_Colour(args, 12), Graphic_Colour(args, 13), Graphic_Float(args, 14));
}
FUNCTION_BUILTIN(F_DrawSurfaceTiled)
{
    // Scale 1, white and the current draw alpha stand in for the arguments that only the extended
    // form has.
    const int32_t id = SurfaceArg(args);
    if (id >= 0)
        DrawTiledSurface(id, Graphic_Float(args, 1), Graphic_Float(args, 2), 1, 1, kGraphicWhite, Graphic_DrawAlpha());
}
FUNCTION_BUILTIN(F_DrawSurfaceTiledExt)
{
    const int32_t id = SurfaceArg(args);
    if (id >= 0)
        DrawTiledSurface(id, Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3), Graphic_Float(args, 4),
                  Graphic_Colour(args, 5), Graphic_Float(args, 6));
}
