// SPELLSET: the chooser a picked-up spell opens. The digit keys 1 to 3 put the spell (`ID`) into
// that slot of the player, to be cast no sooner than a second later; Q discards it. Meanwhile it
// shows its prompt and what the three slots hold.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"
#include "Veldora_Colours.h"
#include "Veldora_Constants.h"
#include "Veldora_SpellSlots.h"

namespace {
constexpr int32_t kKeyQ = 81;
constexpr double kPlacedCooldown = 60;
constexpr double kSlotGap = 32;
constexpr double kSlotsBelow = 60;
constexpr double kDiscardBelow = 20;
}  // namespace

void cvl_Object_SPELLSET_Step_0(CGameInstance* self, CGameInstance*)
{
    for (int32_t n = 1; n <= VELDORA_SPELL_SLOTS; ++n) {
        if (!Interaction_KeyboardCheckPressed(kKeyOne + n - 1))
            continue;
        SlotSetOn(VObject::obj_player, VSlot::spell, n, CValue(Slot(self, VSlot::ID)));
        SlotSetOn(VObject::obj_player, VSlot::cooldown, n, CValue(kPlacedCooldown));
        Game_InstanceDestroy(self);
        return;
    }
    if (Interaction_KeyboardCheckPressed(kKeyQ))
        Game_InstanceDestroy(self);
}

void cvl_Object_SPELLSET_Draw_64(CGameInstance* self, CGameInstance* other)
{
    const double x = BuiltinGet(self, VName::view_wview, 0).Real() / 2;
    const double y = BuiltinGet(self, VName::view_hview, 0).Real() / 2;
    Graphic_DrawSetHalign(VAlign::centre);
    Graphic_DrawSetFont(VFont::font_medium);
    CallScript(cvl_Script_draw_text_shadow, self, other,
               {CValue(x), CValue(y), CValue("Select a slot for the new spell by pressing the corresponding digit"),
                CValue(VColour::yellow)});
    CallScript(
        cvl_Script_draw_text_shadow, self, other,
        {CValue(x), CValue(y + kDiscardBelow), CValue("Press Q to discard the new spell"), CValue(VColour::red)});
    CValue frames[VELDORA_SPELL_SLOTS];
    Veldora_SlotIconFrames(self, other, frames);
    for (int32_t n = 1; n <= VELDORA_SPELL_SLOTS; ++n)
        Veldora_DrawSpellSlot(self, other, x + kSlotGap * (n - 2), y + kSlotsBelow, frames[n - 1]);
}
