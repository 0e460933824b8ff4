// actorOrientation(): a monster faces the side it heads to; every actor is drawn in front of what
// stands above it (depth -y) and shows its moving or standing sprite.
#include "Veldora_Binding.h"
#include "Veldora_Actor.h"
#include "Veldora_Code.h"

namespace {

constexpr double kDown = 270;

void FaceHeading(CGameInstance* self, CGameInstance* other)
{
    const double direction = RoundBuiltin(self, other, BuiltinReal(self, VName::direction));
    BuiltinSetReal(self, VName::direction, direction);
    const double turn = CallScript(cvl_Script_angleDifference, self, other, {CValue(direction), CValue(kDown)}).Real();
    const double xscale = Math_Sign(turn) * SlotReal(self, VSlot::scale);
    // Straight down keeps the facing it had.
    if (!V_Equal(xscale, 0))
        BuiltinSetReal(self, VName::image_xscale, xscale);
}

}  // namespace

ScriptValue* cvl_Script_actorOrientation(CGameInstance* self, CGameInstance* other, ScriptValue* result,
                                         int32_t /*argc*/, ScriptValue** /*args*/)
{
    if (!IsPlayer(self))
        FaceHeading(self, other);
    BuiltinSetReal(self, VName::depth, -BuiltinReal(self, VName::y));
    if (SlotNonZero(self, VSlot::attacking) || SlotNonZero(self, VSlot::knockback))
        return result;
    const bool running = SlotNonZero(self, VSlot::running) && !V_Equal(Math_Abs(SlotReal(self, VSlot::SPEED)), 0);
    if (SlotNonZero(self, VSlot::walk) || SlotNonZero(self, VSlot::chase) || running) {
        BuiltinSet(self, VName::sprite_index, -1, CValue(Slot(self, VSlot::sprite_move)));
        BuiltinSetReal(self, VName::image_speed, SlotReal(self, VSlot::SPEED) / 10);
    } else {
        BuiltinSet(self, VName::sprite_index, -1, CValue(Slot(self, VSlot::sprite_idle)));
        BuiltinSetReal(self, VName::image_speed, kIdleAnimation);
    }
    return result;
}
