/*
 * Runs a pick-up's effects through one emitter in ps_spell, whose id stays in the instance's
 * myemitter. Pickup_Create has to come first, because the step, touch and destroy code all read
 * that slot.
 */
#include "Veldora_Pickup.h"

#include "Veldora_Binding.h"
#include "Veldora_Code.h"
#include "Veldora_Constants.h"

namespace {

constexpr double kTrickle = -7;  // one particle a step with chance 1 in 7
constexpr double kBurst = 6;
constexpr double kRestore = 4;

}  // namespace

void Pickup_Create(CGameInstance* self, CGameInstance* other, const PickupKind& kind)
{
    const CValue system(Global(VGlobal::ps_spell));
    SetSlot(self, VSlot::myemitter, Call(VFunc::part_emitter_create, self, other, {system}));
    Call(VFunc::part_emitter_stream, self, other,
         {system, CValue(Slot(self, VSlot::myemitter)), CValue(Global(kind.particle)), CValue(kTrickle)});
    // The region now as well: a pick-up made late in a step streams around itself in that step too.
    Pickup_Step(self, other);
}

void Pickup_Destroy(CGameInstance* self, CGameInstance* other)
{
    // Emitters belong to the particle system, not the instance, so without this call each pick-up
    // would leave one behind.
    Call(VFunc::part_emitter_destroy, self, other,
         {CValue(Global(VGlobal::ps_spell)), CValue(Slot(self, VSlot::myemitter))});
}

void Pickup_Step(CGameInstance* self, CGameInstance* other)
{
    // The region is in room coordinates and does not follow the instance, so it is set again from
    // the current position.
    const double x = BuiltinGet(self, VName::x).Real();
    const double y = BuiltinGet(self, VName::y).Real();
    Call(VFunc::part_emitter_region, self, other,
         {CValue(Global(VGlobal::ps_spell)), CValue(Slot(self, VSlot::myemitter)), CValue(x - 4), CValue(x + 4),
          CValue(y - 2), CValue(y + 2), CValue(kShapeEllipse), CValue(kDistrInvGaussian)});
}

void Pickup_Touch(CGameInstance* self, CGameInstance* other, const PickupKind& kind)
{
    const CValue value = SlotGetOn(VObject::obj_player, kind.value);
    CValue raised(value);
    V_AddAssign(raised.Value(), kRestore);
    // The raised value is the lower bound, which lifts the old one to it: 3 with a cap of 10
    // becomes clamp(3, 7, 10) = 7.
    SlotSetOn(VObject::obj_player, kind.value, -1,
              Call(VFunc::clamp, self, other, {value, raised, SlotGetOn(VObject::obj_player, kind.cap)}));
    Call(VFunc::part_emitter_burst, self, other,
         {CValue(Global(VGlobal::ps_spell)), CValue(Slot(self, VSlot::myemitter)), CValue(Global(kind.particle)),
          CValue(kBurst)});
    Call(VFunc::audio_play_sound, self, other,
         {CValue(static_cast<double>(VSound::snd_pickup)), CValue(0.0), CValue(0.0)});
    // Comes last because the burst above still needs the emitter that Pickup_Destroy frees.
    Game_InstanceDestroy(self);
}
