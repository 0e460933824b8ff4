// Sprite drawing builtins: the sprite and frame are resolved, the forms that cut or reshape a frame
// refuse vector and skeleton sprites, the short forms fill in white and the draw alpha, and one
// drawing method of the sprite does the rest.
#include "Function/Function_GraphicsSprite.h"

#include <cmath>
#include <string>

#include "Code/Code_Error.h"
#include "Function/Function_Graphics.h"
#include "Function/Function_GraphicsTyped.h"
#include "Object/Instance_Main.h"
#include "Room/Room_Main.h"
#include "Run/Run_State.h"
#include "Graphics/Graphics_Interface.h"
#include "Sprite/Sprite_Draw.h"

namespace {

// Turns script arguments into one drawing call on a sprite. Most builtins first settle the frame
// and look up the sprite through Draw_ResolveSprite or ResolveBitmapSprite, and convert the
// remaining arguments only once that succeeds; a failed lookup is reported, not fatal, and the
// draw is skipped. The calling instance matters to them only as the source of a default frame,
// while Graphic_DrawSelf takes everything from the instance and publishes it during the draw. The
// builtins leave the result untouched and read fixed argument positions without looking at the
// count, so the argument array must already be long enough.
constexpr const char* kNoSprite = "Trying to draw non-existing sprite.";

// Whole numbers of reals; NaN and values outside the int32 range give INT32_MIN.
int32_t FloorInt(double x)
{
    // The floor has to come first: 2.7 becomes 2 here, while rounding alone would give 3. It also
    // sends -0.25 to -1, which ResolveSprite then sees as negative.
    return Function_RoundInt32(std::floor(x));
}
int32_t TruncFrame(double x)
{
    // Differs from FloorInt only below zero: -0.25 becomes 0 and -1.7 becomes -1, where flooring
    // gives -1 and -2.
    return Function_RoundInt32(std::trunc(x));
}

// The shared lookup, so a missing sprite gets the same message from every form. Callers need only
// test for nullptr and must not report again.
CSprite* SpriteOrReport(int32_t index)
{
    CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr)
        Error_ShowAction(kNoSprite, false);
    return sprite;
}

// The sprite of that index and the frame (floored; a negative frame takes the calling instance's
// image index, floored). nullptr, reported, when no sprite has that index.
CSprite* ResolveSprite(const CGameInstance* self, int32_t sprite, float subimage, int32_t* frame)
{
    *frame = FloorInt(subimage);
    // A frame of -0.25 floors to -1 and so selects the image index; with an image index of 3.8 the
    // result is 3. Without an instance the negative frame stays, and a negative image index is
    // passed on as it is. NaN becomes INT32_MIN and therefore takes the default too.
    if (*frame < 0 && self != nullptr)
        *frame = FloorInt(self->i_imageindex);
    return SpriteOrReport(sprite);
}
// The same for the sprite args[0] names (truncated toward zero) and the frame args[1].
CSprite* Draw_ResolveSprite(const CGameInstance* self, const ScriptValue* args, int32_t* frame)
{
    // Held in a local so that argument 1 is converted before argument 0; inside one call's
    // argument list C++ would leave that order open.
    const float subimage = Graphic_Float(args, 1);
    return ResolveSprite(self, TruncFrame(Function_Real(args, 0)), subimage, frame);
}

// Whether a form that draws bitmap frames only may draw the sprite; else reports
// "<builtin>: not supported for vector sprites" (or "... for skeleton based sprites").
bool BitmapOnly(const CSprite* sprite, const char* builtin)
{
    // The sprite must not be null here. Every kind other than bitmap is refused, and one that is
    // not vector gets the skeleton wording.
    if (sprite->kind == CSprite::kKindBitmap)
        return true;
    const char* what = sprite->kind == CSprite::kKindVector ? "vector sprites" : "skeleton based sprites";
    Error_ShowAction((std::string(builtin) + ": not supported for " + what).c_str(), false);
    return false;
}

// The resolved sprite of a bitmap-only form; nullptr after a report.
CSprite* ResolveBitmapSprite(const CGameInstance* self, const ScriptValue* args, int32_t* frame, const char* builtin)
{
    CSprite* sprite = Draw_ResolveSprite(self, args, frame);
    // The null test must stay in front, since BitmapOnly reads the sprite's kind. Either failure
    // has produced exactly one report by now.
    return sprite != nullptr && BitmapOnly(sprite, builtin) ? sprite : nullptr;
}

void DrawTiledSprite(CSprite* sprite, int32_t frame, float x, float y, float xscale, float yscale, uint32_t colour,
               float alpha)
{
    float width = 0, height = 0;
    // Fills in both sizes, so the zeros above are never drawn with. The area depends on the room
    // and not on the sprite, its position or its scale.
    Graphic_TiledArea(&width, &height);
    sprite->DrawTiled(frame, x, y, xscale, yscale, true, true, 0, 0, width, height, colour, alpha);
}

}  // namespace

// Both pointers are written on either path and must not be null.
void Graphic_TiledArea(float* width, float* height)
{
    if (const CGameRoom* room = Run_CurrentRoom()) {
        *width = static_cast<float>(room->width);
        *height = static_cast<float>(room->height);
    } else {
        *width = static_cast<float>(GR_GetRenderWidth());
        *height = static_cast<float>(GR_GetRenderHeight());
    }
}

void Graphic_DrawSelf(CGameInstance* instance)
{
    // A missing instance becomes index -1, and the uses of instance below rely on that lookup
    // finding no sprite. The return comes before the drawing instance is changed, so nothing needs
    // restoring there.
    CSprite* sprite = SpriteOrReport(instance != nullptr ? instance->i_spriteindex : -1);
    if (sprite == nullptr)
        return;
    // Nested drawing (a skeleton's posing event may draw) gets the outer instance back.
    CGameInstance* const outer = Sprite_GetDrawingInstance();
    Sprite_SetDrawingInstance(instance);
    // The image index is floored directly, without the default in ResolveSprite: -0.5 is passed on
    // as frame -1.
    sprite->DrawExt(FloorInt(instance->i_imageindex), instance->i_x, instance->i_y, instance->i_imagescalex,
                    instance->i_imagescaley, instance->i_imageangle, static_cast<uint32_t>(instance->i_imageblend),
                    instance->i_imagealpha);
    Sprite_SetDrawingInstance(outer);
}

void F_DrawSelf(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue*)
{
    Graphic_DrawSelf(self);
}

void F_DrawSprite(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue* args)
{
    int32_t frame = 0;
    if (CSprite* sprite = Draw_ResolveSprite(self, args, &frame))
        sprite->Draw(frame, Graphic_Float(args, 2), Graphic_Float(args, 3));
}

// The entry for values already converted: the sprite index is whole, but the subimage is still a
// real, because its sign decides whether the instance's image index is used.
void Graphic_DrawSpriteExt(CGameInstance* instance, int32_t sprite, float subimage, float x, float y, float xscale,
                           float yscale, float angle, int32_t colour, float alpha)
{
    int32_t frame = 0;
    // The cast keeps the colour's 32 bits, so -1 arrives as 0xFFFFFFFF.
    if (CSprite* drawn = ResolveSprite(instance, sprite, subimage, &frame))
        drawn->DrawExt(frame, x, y, xscale, yscale, angle, static_cast<uint32_t>(colour), alpha);
}

void F_DrawSpriteExt(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue* args)
{
    // Unlike the other forms, this one converts its arguments before the sprite is looked up, so
    // they are read even when no such sprite exists. The locals fix the order, with the subimage
    // ahead of the sprite.
    const float subimage = Graphic_Float(args, 1);
    const int32_t sprite = TruncFrame(Function_Real(args, 0));
    const float x = Graphic_Float(args, 2), y = Graphic_Float(args, 3);
    const float xscale = Graphic_Float(args, 4), yscale = Graphic_Float(args, 5), angle = Graphic_Float(args, 6);
    const int32_t colour = Graphic_Int(args, 7);
    Graphic_DrawSpriteExt(self, sprite, subimage, x, y, xscale, yscale, angle, colour, Graphic_Float(args, 8));
}

// Frame and sprite truncated, no default to the image index: a negative frame wraps from the last.
void F_DrawSpritePos(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Truncation makes -0.5 frame 0, where the other forms would floor it to -1 and switch to the
    // image index.
    const int32_t frame = TruncFrame(Function_Real(args, 1));
    CSprite* sprite = SpriteOrReport(TruncFrame(Function_Real(args, 0)));
    if (sprite == nullptr || !BitmapOnly(sprite, "draw_sprite_pos"))
        return;
    // Arguments 2 to 9 are handed on in their given order, which leaves argument 10 for the alpha.
    float corners[8];
    for (int32_t i = 0; i < 8; ++i)
        corners[i] = Graphic_Float(args, 2 + i);
    sprite->DrawPos(frame, corners[0], corners[1], corners[2], corners[3], corners[4], corners[5], corners[6],
                    corners[7], kGraphicWhite, Graphic_Float(args, 10));
}

void F_DrawSpriteStretched(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue* args)
{
    int32_t frame = 0;
    // Stretching has no bitmap-only check, so vector and skeleton sprites reach DrawStretched as
    // well.
    if (CSprite* sprite = Draw_ResolveSprite(self, args, &frame))
        sprite->DrawStretched(frame, Graphic_Float(args, 2), Graphic_Float(args, 3), Graphic_Float(args, 4),
                              Graphic_Float(args, 5), kGraphicWhite, Graphic_DrawAlpha());
}

void F_DrawSpriteStretchedExt(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue* args)
{
    int32_t frame = 0;
    if (CSprite* sprite = Draw_ResolveSprite(self, args, &frame))
        sprite->DrawStretched(frame, Graphic_Float(args, 2), Graphic_Float(args, 3), Graphic_Float(args, 4),
                              Graphic_Float(args, 5), Graphic_Colour(args, 6), Graphic_Float(args, 7));
}

void F_DrawSpritePart(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue* args)
{
    int32_t frame = 0;
    // The two ones are the scales that F_DrawSpritePartExt takes from arguments 8 and 9.
    if (CSprite* sprite = ResolveBitmapSprite(self, args, &frame, "draw_sprite_part"))
        sprite->DrawPart(frame, Graphic_Float(args, 2), Graphic_Float(args, 3), Graphic_Float(args, 4),
                         Graphic_Float(args, 5), Graphic_Float(args, 6), Graphic_Float(args, 7), 1, 1, kGraphicWhite,
                         Graphic_DrawAlpha());
}

void F_DrawSpritePartExt(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue* args)
{
    int32_t frame = 0;
    if (CSprite* sprite = ResolveBitmapSprite(self, args, &frame, "draw_sprite_part_ext"))
        sprite->DrawPart(frame, Graphic_Float(args, 2), Graphic_Float(args, 3), Graphic_Float(args, 4),
                         Graphic_Float(args, 5), Graphic_Float(args, 6), Graphic_Float(args, 7), Graphic_Float(args, 8),
                         Graphic_Float(args, 9), Graphic_Colour(args, 10), Graphic_Float(args, 11));
}

void F_DrawSpriteGeneral(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue* args)
{
    int32_t frame = 0;
    // Arguments 11 to 14 are four separate colours and 15 is the single alpha, so this form needs
    // sixteen arguments.
    if (CSprite* sprite = ResolveBitmapSprite(self, args, &frame, "draw_sprite_general"))
        sprite->DrawGeneral(frame, Graphic_Float(args, 2), Graphic_Float(args, 3), Graphic_Float(args, 4),
                            Graphic_Float(args, 5), Graphic_Float(args, 6), Graphic_Float(args, 7),
                            Graphic_Float(args, 8), Graphic_Float(args, 9), Graphic_Float(args, 10),
                            Graphic_Colour(args, 11), Graphic_Colour(args, 12), Graphic_Colour(args, 13),
                            Graphic_Colour(args, 14), Graphic_Float(args, 15));
}

void F_DrawSpriteTiled(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue* args)
{
    int32_t frame = 0;
    // Scales of 1 keep the sprite's own size; the extended form below reads them from arguments 4
    // and 5.
    if (CSprite* sprite = Draw_ResolveSprite(self, args, &frame))
        DrawTiledSprite(sprite, frame, Graphic_Float(args, 2), Graphic_Float(args, 3), 1, 1, kGraphicWhite,
                  Graphic_DrawAlpha());
}

void F_DrawSpriteTiledExt(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue* args)
{
    int32_t frame = 0;
    if (CSprite* sprite = Draw_ResolveSprite(self, args, &frame))
        DrawTiledSprite(sprite, frame, Graphic_Float(args, 2), Graphic_Float(args, 3), Graphic_Float(args, 4),
                  Graphic_Float(args, 5), Graphic_Colour(args, 6), Graphic_Float(args, 7));
}
