// The spell slots' icons and frames, shared by the heads-up display and the spell-slot chooser.
#include "Veldora_SpellSlots.h"

namespace {
// Inclusive ends: columns 0 to 49 and rows 0 to 9 take in the whole 50 x 10 spell grid.
constexpr double kLastSpellColumn = 49;
constexpr double kLastSpellRow = 9;
}  // namespace

void Veldora_SlotIconFrames(CGameInstance* self, CGameInstance* other, CValue (&frames)[VELDORA_SPELL_SLOTS])
{
    // The player's array is read from 1 and frames is filled from 0, so slot 3 lands in frames[2].
    for (int32_t n = 1; n <= VELDORA_SPELL_SLOTS; ++n) {
        const CValue spell = SlotGetOn(VObject::obj_player, VSlot::spell, n);
        // The matching column is used directly as the frame, so the icon sprite's frames must keep
        // the order of the grid's columns.
        frames[n - 1] = Call(VFunc::ds_grid_value_x, self, other,
                             {CValue(Global(VGlobal::spellIndex)), CValue(0.0), CValue(0.0), CValue(kLastSpellColumn),
                              CValue(kLastSpellRow), spell});
    }
}

void Veldora_DrawSpellSlot(CGameInstance* self, CGameInstance* other, double x, double y, const CValue& frame)
{
    // Drawn first, so that the icon lies on top.
    Call(VFunc::draw_sprite, self, other,
         {CValue(static_cast<double>(VSprite::spr_spellslot)), CValue(0.0), CValue(x), CValue(y)});
    Call(VFunc::draw_sprite, self, other,
         {CValue(static_cast<double>(VSprite::spr_spell_icon_GUI)), frame, CValue(x), CValue(y)});
}
