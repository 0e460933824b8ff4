// The sprite actions: the sprite of self with its scale, frame and animation speed, its
// transformation and its blend colour and alpha.
#include <cmath>

#include "Function/Function_Action.h"
#include "Function/Function_ActionMotion.h"
#include "Object/Instance_Main.h"
#include "Run/Run_Commands.h"

namespace {

// Mirror settings: 1 flips horizontally, 2 vertically, 3 both.
constexpr double kMirrorHorizontal = 1;
constexpr double kMirrorVertical = 2;
constexpr double kMirrorBoth = 3;

}  // namespace

// A missing sprite is reported by the sprite command; the scale is set either way.
void F_ActionSetSprite(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Action_WithNumbers<2>(self, argc, args, [](CGameInstance* i, const double* a) {
        Run_SetInstanceSprite(i, Game_Round(a[0]));
        const float scale = Game_Float(a[1]);
        if (scale > 0) {
            i->SetXScale(scale);
            i->SetYScale(scale);
        }
    });
}

// A negative frame keeps the current one; so does one that is not finite, which would show none.
void F_ActionSpriteSet(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Action_WithNumbers<3>(self, argc, args, [](CGameInstance* i, const double* a) {
        Run_SetInstanceSprite(i, Game_Round(a[0]));
        const float frame = Game_Float(a[1]);
        if (frame >= 0 && std::isfinite(frame))
            i->i_imageindex = frame;
        i->i_imagespeed = Game_Float(a[2]);
    });
}

void F_ActionSpriteTransform(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Action_WithNumbers<4>(self, argc, args, [](CGameInstance* i, const double* a) {
        const float xscale = Game_Float(a[0]);
        const float yscale = Game_Float(a[1]);
        const double mirror = a[3];
        const bool flipX = mirror == kMirrorHorizontal || mirror == kMirrorBoth;
        const bool flipY = mirror == kMirrorVertical || mirror == kMirrorBoth;
        i->SetXScale(flipX ? -xscale : xscale);
        i->SetYScale(flipY ? -yscale : yscale);
        i->SetAngle(Game_Float(a[2]));
    });
}

// Shared by both spellings.
void F_ActionSpriteColor(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Action_WithNumbers<2>(self, argc, args, [](CGameInstance* i, const double* a) {
        i->i_imageblend = Game_Round(a[0]);
        i->i_imagealpha = Game_Float(a[1]);
    });
}
