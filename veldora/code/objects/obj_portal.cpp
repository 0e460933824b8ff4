// obj_portal: the exit of a cleared level. It turns and offers its prompt while the living player
// stands within 48 pixels; E there generates the next level. It always draws itself, glowing.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"
#include "Veldora_Colours.h"
#include "Veldora_Constants.h"

namespace {
constexpr double kPortalReach = 48;
constexpr double kPromptRise = 48;
constexpr float kGlowAlpha = 0.8f;
constexpr char kPrompt[] = "Press E to enter the next memory";

// A living player within reach of the portal.
bool PlayerNear(CGameInstance* self, CGameInstance* other, double x, double y)
{
    if (!Game_InstanceExists(self, other, VObject::obj_player))
        return false;
    if (V_True(SlotGetOn(VObject::obj_player, VSlot::death).Value()))
        return false;
    const CValue distance = Call(VFunc::point_distance, self, other,
                                 {CValue(x), CValue(y), BuiltinGetOn(VObject::obj_player, VName::x),
                                  BuiltinGetOn(VObject::obj_player, VName::y)});
    return !V_Less(kPortalReach, distance.Real());
}

}  // namespace

void cvl_Object_obj_portal_Draw_0(CGameInstance* self, CGameInstance* other)
{
    const double x = BuiltinGet(self, VName::x).Real();
    const double y = BuiltinGet(self, VName::y).Real();
    if (PlayerNear(self, other, x, y)) {
        BuiltinSet(self, VName::image_angle, -1, CValue(BuiltinGet(self, VName::image_angle).Real() + 1));
        Graphic_DrawSetHalign(VAlign::centre);
        Graphic_DrawSetFont(VFont::font_medium);
        CallScript(cvl_Script_draw_text_shadow, self, other,
                   {CValue(x), CValue(y - kPromptRise), CValue(kPrompt), CValue(VColour::white)});
        if (Interaction_KeyboardCheckPressed(kKeyE)) {
            Call(VFunc::audio_play_sound, self, other,
                 {CValue(static_cast<double>(VSound::snd_portal)), CValue(0.0), CValue(0.0)});
            // Destroys this portal too; the rest of the event still runs on it.
            CallScript(cvl_Script_dunNextLevel, self, other);
            SetGlobal(VGlobal::win, 0.0);
        }
    }
    Graphic_DrawSetBlendMode(kBlendAdd);
    Graphic_DrawSpriteExt(self, VSprite::spr_portal, 0, static_cast<float>(x), static_cast<float>(y), 1.0f, 1.0f,
                          static_cast<float>(BuiltinGet(self, VName::image_angle).Real()), VColour::white, kGlowAlpha);
    Graphic_DrawSetBlendMode(kBlendNormal);
}
