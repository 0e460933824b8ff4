// The attack objects' shared helpers.
#include "Veldora_Attack.h"

#include "Veldora_Binding.h"
#include "Veldora_Actor.h"
#include "Veldora_Code.h"
#include "Veldora_Constants.h"

// The instance count is tested first so that the id read below it always has an obj_player to read
// from.
bool Attack_ByPlayer(CGameInstance* self, CGameInstance* other)
{
    if (Game_InstanceNumber(self, other, VObject::obj_player) <= 0)
        return false;
    // With several obj_player instances the read answers the first one, so an attack cast by
    // another of them does not count as the player's.
    return V_Equal(Slot(self, VSlot::papi), BuiltinGetOn(VObject::obj_player, VName::id).Value());
}

bool Attack_Caster(CGameInstance* self, CGameInstance* other, int32_t* caster)
{
    // The caster is checked in two stages: first that the number can be an instance id, then that
    // this instance still lives.
    const double papi = SlotReal(self, VSlot::papi);
    // The range test must come before the cast: converting a double that does not fit an int32_t
    // is undefined. It also turns away small and negative numbers, which a target read would take
    // for an object index or a special target such as -3.
    if (papi < INSTANCE_ID_FIRST || papi > INT32_MAX)
        return false;
    *caster = static_cast<int32_t>(papi);
    // *caster is already written here, so on a false answer it may hold the id of an instance that
    // is gone; callers must use it only after true.
    return Game_InstanceExists(self, other, *caster);
}

bool Attack_RideOnCaster(CGameInstance* self, CGameInstance* other, double rise)
{
    int32_t caster = 0;
    if (!Attack_Caster(self, other, &caster)) {
        // After a false answer the attack has asked for its own destruction, so the caller should
        // do no more with it in this event.
        Game_InstanceDestroy(self);
        return false;
    }
    BuiltinSet(self, VName::x, -1, BuiltinGetOn(caster, VName::x));
    // Room y grows downwards, so rising means subtracting: a caster at y 200 with a rise of 16
    // puts the attack at y 184.
    BuiltinSetReal(self, VName::y, BuiltinGetOn(caster, VName::y).Real() - rise);
    return true;
}

void Attack_ArrowTrail(CGameInstance* self, CGameInstance* other, const CValue& emitter, double colour)
{
    const CValue direction = BuiltinGet(self, VName::direction);
    const CValue type(Global(VGlobal::p_volley));
    // A half width of 0 shrinks the emitter's region to the attack's own position.
    Attack_EmitterAround(self, other, emitter, BuiltinReal(self, VName::x), BuiltinReal(self, VName::y), 0);
    // The lowest and highest angle are both the flight direction, so no random turn creeps in, and
    // the zeros switch off turning over time, wiggle and relative angles. The type is shared, so
    // it must be set right before the burst that uses it.
    Call(VFunc::part_type_orientation, self, other,
         {type, direction, direction, CValue(0.0), CValue(0.0), CValue(0.0)});
    if (colour != kKeepColour)
        Call(VFunc::part_type_color1, self, other, {type, CValue(colour)});
    Attack_Burst(self, other, emitter, VGlobal::p_volley, 1);
}

double Attack_PlayerReal(CGameInstance* self, CGameInstance* other, VSlot::Id slot)
{
    if (Game_InstanceNumber(self, other, VObject::obj_player) <= 0)
        return 0;
    return SlotGetOn(VObject::obj_player, slot).Real();
}

// Without a player the weapon compares as 0.
bool Attack_PlayerWields(CGameInstance* self, CGameInstance* other, double item)
{
    return V_Equal(Attack_PlayerReal(self, other, VSlot::weapon), item);
}

void Attack_HitEnemies(CGameInstance* self, CGameInstance* other)
{
    Attack_HitAll(self, other, VObject::enemy, kNoPush);
}

// The emitter does not go away with the attack that made it: whoever creates one has to hand the
// returned id to Attack_EmitterDestroy.
CValue Attack_EmitterCreate(CGameInstance* self, CGameInstance* other)
{
    return Call(VFunc::part_emitter_create, self, other, {CValue(Global(VGlobal::ps_spell))});
}

void Attack_EmitterDestroy(CGameInstance* self, CGameInstance* other, const CValue& emitter)
{
    Call(VFunc::part_emitter_destroy, self, other, {CValue(Global(VGlobal::ps_spell)), emitter});
}

void Attack_Burst(CGameInstance* self, CGameInstance* other, const CValue& emitter, VGlobal::Id type, double count)
{
    Call(VFunc::part_emitter_burst, self, other,
         {CValue(Global(VGlobal::ps_spell)), emitter, CValue(Global(type)), CValue(count)});
}

void Attack_EmitterAround(CGameInstance* self, CGameInstance* other, const CValue& emitter, double x, double y,
                          double half)
{
    // The region is passed as left, right, top, bottom: (100, 50) with half 8 gives 92, 108, 42,
    // 58.
    Call(VFunc::part_emitter_region, self, other,
         {CValue(Global(VGlobal::ps_spell)), emitter, CValue(x - half), CValue(x + half), CValue(y - half),
          CValue(y + half), CValue(kShapeEllipse), CValue(kDistrInvGaussian)});
}

void Attack_HitAll(CGameInstance* self, CGameInstance* other, int32_t victims, double push)
{
    // The attack's id is read before the with block, since inside it self is the victim and would
    // give the wrong id.
    const CValue attack = BuiltinGet(self, VName::id);
    // With changes this function's own copies of self and other, so the caller's pointers still
    // name the attack afterwards.
    for (With w(self, other, victims); w.Next();) {
        // Here self is the victim and other the attack, so the victim's mask is tested at the
        // victim's position against that one attack instance.
        const bool overlaps = V_True(
            Call(VFunc::place_meeting, self, other, {BuiltinGet(self, VName::x), BuiltinGet(self, VName::y), attack})
                .Value());
        if (!overlaps)
            continue;
        // The damage is read from other, the attack, and read again for each victim that overlaps.
        CallScript(cvl_Script_actorDamage, self, other, {CValue(Slot(other, VSlot::dmg))});
        if (push > 0)
            CallScript(cvl_Script_actorKnockback, self, other, {CValue(push)});
    }
}

void Attack_Sound(CGameInstance* self, CGameInstance* other, VSound::Id sound)
{
    Call(VFunc::audio_play_sound, self, other, {CValue(static_cast<double>(sound)), CValue(0.0), CValue(0.0)});
}

void Attack_Aim(CGameInstance* self, double tx, double ty)
{
    // Directions are degrees counted anticlockwise from the right: from (100, 100) to (100, 50)
    // the result is 90, because a smaller y is higher up.
    const double direction = Math_PointDirection(static_cast<float>(BuiltinReal(self, VName::x)),
                                                 static_cast<float>(BuiltinReal(self, VName::y)),
                                                 static_cast<float>(tx), static_cast<float>(ty));
    BuiltinSetReal(self, VName::direction, direction);
    // Setting direction does not turn the sprite, so image_angle needs the same value.
    BuiltinSetReal(self, VName::image_angle, direction);
}

// Both offsets use the direction read once at the start. The y part already carries its sign:
// length 10 at direction 90 leaves x in place and adds -10 to y.
void Attack_Advance(CGameInstance* self, double length)
{
    const auto direction = static_cast<float>(BuiltinReal(self, VName::direction));
    const auto along = static_cast<float>(length);
    BuiltinSetReal(self, VName::x, BuiltinReal(self, VName::x) + Math_LengthdirX(along, direction));
    BuiltinSetReal(self, VName::y, BuiltinReal(self, VName::y) + Math_LengthdirY(along, direction));
}

void Attack_BurstAt(CGameInstance* self, CGameInstance* other, const CValue& emitter, double x, double y,
                    VGlobal::Id type, double count)
{
    // The region must be set before the burst, which uses the emitter as it stands; the emitter
    // stays at this point for later bursts.
    Attack_EmitterAround(self, other, emitter, x, y, 0);
    Attack_Burst(self, other, emitter, type, count);
}
