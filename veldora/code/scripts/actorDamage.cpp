// actorDamage(amount): the actor (self) is hit by other, an attack whose `papi` names the actor
// that made it. A hit sound, hit points lost, the hit actor turns on the attacker, death at zero
// (the killer's name for the player, the place of the last kill for a monster), blood or bone
// splinters and the amount in a red floating number.
#include "Veldora_Binding.h"
#include "Veldora_Actor.h"
#include "Veldora_Attack.h"
#include "Veldora_Code.h"
#include "Veldora_Colours.h"
#include "Veldora_Constants.h"

namespace {

constexpr double kSpread = 3;
constexpr const char* kUnknownKiller = "Projectile from some dude you already killed";

// The name of the attacker's kind when the attacker still lives.
void NameTheKiller(CGameInstance* self, CGameInstance* other)
{
    const double papi = SlotReal(other, VSlot::papi);
    const auto attacker = static_cast<int32_t>(papi);
    if (papi >= INSTANCE_ID_FIRST && papi <= INT32_MAX && Game_InstanceExists(self, other, attacker)) {
        const CValue kind = BuiltinGetOn(attacker, VName::object_index);
        SetGlobal(VGlobal::killer,
                  Call(VFunc::ds_map_find_value, self, other, {CValue(Global(VGlobal::monstername)), kind}));
    } else {
        SetGlobal(VGlobal::killer, kUnknownKiller);
    }
}

// 15 to 20 particles from the 6 x 6 pixels around the actor: bones for the undead, else blood.
void Bleed(CGameInstance* self, CGameInstance* other)
{
    const double kind = BuiltinReal(self, VName::object_index);
    const bool bones = V_Equal(kind, VObject::obj_wraith) || V_Equal(kind, VObject::obj_skeleton);
    const CValue type(Global(bones ? VGlobal::p_bone : VGlobal::p_blood));
    const CValue system(Global(VGlobal::ps_spell));
    const double x = BuiltinReal(self, VName::x);
    const double y = BuiltinReal(self, VName::y);
    const CValue emitter = Call(VFunc::part_emitter_create, self, other, {system});
    Call(VFunc::part_emitter_region, self, other,
         {system, emitter, CValue(x - kSpread), CValue(x + kSpread), CValue(y - kSpread), CValue(y + kSpread),
          CValue(kShapeEllipse), CValue(kDistrGaussian)});
    const CValue count = Call(VFunc::irandom_range, self, other, {CValue(15.0), CValue(20.0)});
    Call(VFunc::part_emitter_burst, self, other, {system, emitter, type, count});
    Call(VFunc::part_emitter_destroy, self, other, {system, emitter});
}

}  // namespace

ScriptValue* cvl_Script_actorDamage(CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t argc,
                                    ScriptValue** args)
{
    if (SlotSet(self, VSlot::death))
        return result;
    const bool player = IsPlayer(self);
    Attack_Sound(self, other, player ? VSound::snd_hurt : VSound::snd_enemy_hit);
    const ScriptValue& amount = Arg(argc, args, 0);
    ScriptValue& hp = Slot(self, VSlot::hp);
    if (hp.Kind() == VALUE_REAL && amount.Kind() == VALUE_REAL)
        V_Set(hp, hp.real - amount.real);
    if (!SlotSet(self, VSlot::chase)) {
        SetSlot(self, VSlot::chase, 1.0);
        SetSlot(self, VSlot::target, Slot(other, VSlot::papi));
    }
    if (V_Compare(VM_OP_SLE, Slot(self, VSlot::hp), ScriptValue::Real(0))) {
        Call(VFunc::event_perform, self, other, {CValue(kOtherEvent), CValue(kUserEvent0)});
        if (player) {
            Attack_Sound(self, other, VSound::snd_death);
            NameTheKiller(self, other);
        } else {
            Attack_Sound(self, other, VSound::snd_enemy_death);
            SetGlobal(VGlobal::lastkillx, BuiltinGet(self, VName::x));
            SetGlobal(VGlobal::lastkilly, BuiltinGet(self, VName::y));
        }
    }
    Bleed(self, other);
    CallScript(cvl_Script_floatNumCreate, self, other, {CValue(VColour::red), CValue(amount)});
    return result;
}
