// spellCast(), run by the living player every step: counts the four casting slots' cooldowns down,
// chooses at most one slot whose input is held and whose cooldown has run out (keys 1, 2, 3, then
// the left button for the basic attack in slot 0), creates its spell 8 pixels above the player
// and, when the mana covers the spell's cost, takes it, names the player the caster, runs the
// spell's cast event and starts the slot's cooldown from the spell's own. A spell the mana does
// not cover is destroyed at once.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"
#include "Veldora_Constants.h"

namespace {

constexpr int32_t kSlots = 4;
constexpr int32_t kBasicSlot = 0;
constexpr double kCastLift = 8;

double Cooldown(CGameInstance* self, int32_t slot)
{
    return V_Real(ArrayRead(Slot(self, VSlot::cooldown), slot));
}
void SetCooldown(CGameInstance* self, int32_t slot, const CValue& value)
{
    ScriptValue::SetElement(&Slot(self, VSlot::cooldown), &value.Value(), slot);
}

// The slot chosen by the held inputs, -1 for none.
int32_t ChosenSlot(CGameInstance* self, CGameInstance* other)
{
    for (int32_t slot = 1; slot < kSlots; ++slot)
        if (Interaction_KeyboardCheck(kKeyOne + slot - 1) && V_Equal(Cooldown(self, slot), 0.0))
            return slot;
    if (V_True(Call(VFunc::mouse_check_button, self, other, {CValue(kLeftButton)}).Value()) &&
        V_Equal(Cooldown(self, kBasicSlot), 0.0))
        return kBasicSlot;
    return -1;
}

}  // namespace

ScriptValue* cvl_Script_spellCast(CGameInstance* self, CGameInstance* other, ScriptValue* result,
                                  int32_t /*argc*/, ScriptValue** /*args*/)
{
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        const double left = Cooldown(self, slot);
        if (V_Less(0.0, left))
            SetCooldown(self, slot, CValue(left - 1));
    }
    const int32_t slot = ChosenSlot(self, other);
    if (slot < 0)
        return result;
    const double object = V_Real(ArrayRead(Slot(self, VSlot::spell), slot));
    if (V_Equal(object, kNoone))
        return result;

    const double x = BuiltinGet(self, VName::x).Real();
    const double y = BuiltinGet(self, VName::y).Real();
    const int32_t id = Game_InstanceCreate(static_cast<float>(x), static_cast<float>(y - kCastLift), Game_Trunc(object));
    CGameInstance* spell = Instance_FindById(id);
    if (spell == nullptr || !Game_InstanceExists(self, other, id))
        return result;  // nothing made, or its Create event destroyed it
    if (V_Compare(VM_OP_SLE, Slot(spell, VSlot::cost), Slot(self, VSlot::mana))) {
        V_SubAssign(Slot(self, VSlot::mana), Slot(spell, VSlot::cost));
        const CValue caster = BuiltinGet(self, VName::id);
        CGameInstance* withSelf = self;
        CGameInstance* withOther = other;
        for (With on(withSelf, withOther, id); on.Next();) {
            SetSlot(withSelf, VSlot::papi, caster);
            Call(VFunc::event_perform, withSelf, withOther, {CValue(kOtherEvent), CValue(kUserEvent0)});
        }
        // A spell that ended itself in its cast event leaves the slot ready.
        CValue cooldown;
        if (Game_InstanceExists(self, other, id))
            cooldown = Slot(spell, VSlot::cooldown);
        SetCooldown(self, slot, cooldown);
    } else {
        CGameInstance* withSelf = self;
        CGameInstance* withOther = other;
        for (With on(withSelf, withOther, id); on.Next();)
            Game_InstanceDestroy(withSelf);
    }
    return result;
}
