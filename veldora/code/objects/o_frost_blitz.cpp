// o_frost_blitz's events: one ice shard; it hits once when raised, plays its 5 frames, stands 30
// frames and fades out.
#include "Veldora_Binding.h"
#include "Veldora_SpellHit.h"

namespace {
// Passes through its stages by events: Create starts the animation and throws a burst of
// particles, Other_7 freezes the finished animation and sets the alarm, Alarm_0 sets fade, and
// Step then lowers the alpha until the shard is gone. The strike in Other_10 is separate from this
// chain and has to be raised by other code.
constexpr double kAnimation = 0.8;
constexpr double kStand = 30;
constexpr double kFadeStep = 0.1;
constexpr double kFrostBlitzPush = 3;
}  // namespace

void cvl_Object_o_frost_blitz_Create_0(CGameInstance* self, CGameInstance*)
{
    SetSlot(self, VSlot::fade, 0.0);
    BuiltinSetReal(self, VName::image_speed, kAnimation);
    const double x = BuiltinReal(self, VName::x);
    const double y = BuiltinReal(self, VName::y);
    BuiltinSetReal(self, VName::depth, -y);
    const double count = Call(VFunc::irandom_range, self, self, {CValue(3.0), CValue(5.0)}).Real();
    Spell_Burst(self, VGlobal::p_frostblitz, x, y, 4, 4, count);
}

void cvl_Object_o_frost_blitz_Alarm_0(CGameInstance* self, CGameInstance*)
{
    SetSlot(self, VSlot::fade, 1.0);
}

void cvl_Object_o_frost_blitz_Step_0(CGameInstance* self, CGameInstance*)
{
    if (!SlotSet(self, VSlot::fade))
        return;
    const double alpha = BuiltinReal(self, VName::image_alpha) - kFadeStep;
    BuiltinSetReal(self, VName::image_alpha, alpha);
    // Ends the shard as soon as the alpha is no longer above 0.
    if (!V_Less(0.0, alpha))
        Game_InstanceDestroy(self);
}

void cvl_Object_o_frost_blitz_Other_10(CGameInstance* self, CGameInstance*)
{
    Spell_HitEnemies(self, SlotReal(self, VSlot::dmg), SlotSet(self, VSlot::knock) ? kFrostBlitzPush : 0);
}

void cvl_Object_o_frost_blitz_Other_7(CGameInstance* self, CGameInstance*)
{
    // Stopping the animation keeps it from looping and raising this event again, which would
    // restart the alarm.
    BuiltinSetReal(self, VName::image_speed, 0);
    // Frames count from 0, so the last of 5 is frame 4.
    BuiltinSetReal(self, VName::image_index, BuiltinReal(self, VName::image_number) - 1);
    BuiltinSetReal(self, VName::alarm, kStand, 0);
}
