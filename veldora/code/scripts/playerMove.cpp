// playerMove(): the player walks with W, A, S and D through the engine's own motion (`speed` and
// `direction`): eight headings, A before D and W before S; speed climbs by `moveAcc` up to
// `moveSpeed` while a key is held, halves on a turn of 90 degrees or more and falls by 1 a step
// once every key is released.
#include "Veldora_Binding.h"
#include "Veldora_Actor.h"
#include "Veldora_Code.h"

namespace {

constexpr int32_t kKeyA = 65;
constexpr int32_t kKeyD = 68;
constexpr int32_t kKeyS = 83;
constexpr int32_t kKeyW = 87;
constexpr double kSharpTurn = 90;

// The heading the held keys ask for; false when no movement key is held.
bool Heading(double* heading)
{
    const bool up = Interaction_KeyboardCheck(kKeyW);
    const bool down = Interaction_KeyboardCheck(kKeyS);
    if (Interaction_KeyboardCheck(kKeyA))
        *heading = up ? 135 : (down ? 225 : 180);
    else if (Interaction_KeyboardCheck(kKeyD))
        *heading = up ? 45 : (down ? 315 : 0);
    else if (up)
        *heading = 90;
    else if (down)
        *heading = 270;
    else
        return false;
    return true;
}

}  // namespace

ScriptValue* cvl_Script_playerMove(CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t /*argc*/,
                                   ScriptValue** /*args*/)
{
    if (V_Less(Slot(self, VSlot::hp), ScriptValue::Real(0)))
        SetSlot(self, VSlot::hp, 0.0);
    SetSlot(self, VSlot::running, 0.0);
    double heading = 0;
    if (Heading(&heading)) {
        BuiltinSetReal(self, VName::sprite_index, VSprite::spr_base_char_run);
        BuiltinSetReal(self, VName::image_speed, SlotReal(self, VSlot::moveSpeed) / 10);
        SetSlot(self, VSlot::running, 1.0);
        const double turn =
            CallScript(cvl_Script_angleDifference, self, other, {CValue(Slot(self, VSlot::prevdir)), CValue(heading)})
                .Real();
        if (!V_Less(Math_Abs(turn), kSharpTurn)) {
            CValue speed = BuiltinGet(self, VName::speed);
            V_DivAssign(speed.Value(), 2.0);
            BuiltinSet(self, VName::speed, -1, speed);
        }
    }
    SetSlot(self, VSlot::prevdir, BuiltinGet(self, VName::direction));
    const double top = SlotReal(self, VSlot::moveSpeed);
    double speed = BuiltinReal(self, VName::speed);
    if (SlotSet(self, VSlot::running)) {
        if (V_Less(speed, top))
            speed += SlotReal(self, VSlot::moveAcc);
        if (V_Less(top, speed))
            speed = top;
        BuiltinSetReal(self, VName::speed, speed);
        BuiltinSetReal(self, VName::direction, heading);
    } else {
        if (V_Less(0, speed)) {
            speed -= 1;
            if (V_Less(speed, 0))
                speed = 0;
            BuiltinSetReal(self, VName::speed, speed);
        }
        BuiltinSetReal(self, VName::sprite_index, VSprite::spr_base_char_idle);
        BuiltinSetReal(self, VName::image_speed, kIdleAnimation);
    }
    return result;
}
