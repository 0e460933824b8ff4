// spell_strike's events: the basic melee swing; it hits at the cast, 16 pixels ahead along the
// aim, and is gone one step later.
#include "Veldora_Binding.h"
#include "Veldora_Actor.h"
#include "Veldora_Attack.h"
#include "Veldora_Code.h"

namespace {
constexpr double kStrikeCooldown = 45;
constexpr double kStrikeReach = 16;
constexpr double kArcStart = -90;
constexpr double kArcStep = 30;
constexpr int32_t kArcBursts = 6;
constexpr int32_t kSwingAlarm = 7;
constexpr double kSwingStart = -180;
constexpr double kPlayerPush = 1;

// The arc of the player's swing: single particles from -90 to +60 degrees around the aim.
void ParticleArc(CGameInstance* self, CGameInstance* other)
{
    // The emitter serves this one arc and is destroyed at the end of the function. Particles
    // already made live on in their system.
    const CValue emitter = Attack_EmitterCreate(self, other);
    const double x = BuiltinReal(self, VName::x);
    const double y = BuiltinReal(self, VName::y);
    double angle = BuiltinReal(self, VName::direction) + kArcStart;
    // Six rounds give -90, -60, -30, 0, 30 and 60 degrees from the aim; the step to +90 ends the
    // loop.
    for (int32_t i = 0; i < kArcBursts; ++i, angle += kArcStep) {
        const auto a = static_cast<float>(angle);
        Attack_BurstAt(self, other, emitter, x + Math_LengthdirX(static_cast<float>(kStrikeReach), a),
                       y + Math_LengthdirY(static_cast<float>(kStrikeReach), a), VGlobal::p_piercing, 1);
    }
    Attack_EmitterDestroy(self, other, emitter);
}

// The aim comes from the caster's own xtar and ytar, and the damage from its dmg slot. Only
// obj_player is hit, so monsters do not strike each other.
void MonsterSwing(CGameInstance* self, CGameInstance* other)
{
    const auto caster = static_cast<int32_t>(SlotReal(self, VSlot::papi));
    Attack_Aim(self, SlotGetOn(caster, VSlot::xtar).Real(), SlotGetOn(caster, VSlot::ytar).Real());
    // Moves along the direction that Attack_Aim has just set, so the two cannot change places.
    Attack_Advance(self, kStrikeReach);
    SetSlot(self, VSlot::dmg, SlotGetOn(caster, VSlot::dmg));
    // The strength in knockstr counts only while the caster's knocks slot is true; otherwise
    // kNoPush is passed.
    const double push = V_True(SlotGetOn(caster, VSlot::knocks).Value()) ? SlotGetOn(caster, VSlot::knockstr).Real()
                                                                       : kNoPush;
    Attack_HitAll(self, other, VObject::obj_player, push);
}

void PlayerSwing(CGameInstance* self, CGameInstance* other)
{
    Attack_Aim(self, BuiltinReal(self, VName::mouse_x), BuiltinReal(self, VName::mouse_y));
    Attack_Advance(self, kStrikeReach);
    // Comes after the advance, so the arc is drawn around the point 16 pixels ahead, not around
    // the player.
    ParticleArc(self, other);
    // One more than the player's meleedmg: 5 gives 6. It has to be stored before Attack_HitAll
    // runs.
    SetSlot(self, VSlot::dmg, SlotGetOn(VObject::obj_player, VSlot::meleedmg).Real() + 1);
    // These slots and the alarm are set on the player, not on this object, which is gone a step
    // later.
    SlotSetOn(VObject::obj_player, VSlot::strike, -1, CValue(1.0));
    SlotSetOn(VObject::obj_player, VSlot::strikedir, -1, CValue(kSwingStart));
    SlotSetOn(VObject::obj_player, VSlot::cstrikedir, -1, CValue(0.0));
    // The player's alarm 7 runs for this spell's cooldown, the 45 set in Create.
    BuiltinSetOn(VObject::obj_player, VName::alarm, kSwingAlarm, CValue(Slot(self, VSlot::cooldown)));
    Attack_HitAll(self, other, VObject::enemy, kPlayerPush);
}

}  // namespace

void cvl_Object_spell_strike_Create_0(CGameInstance* self, CGameInstance* /*other*/)
{
    SetSlot(self, VSlot::cooldown, kStrikeCooldown);
    SetSlot(self, VSlot::cost, 0.0);
}

void cvl_Object_spell_strike_Alarm_0(CGameInstance* self, CGameInstance* /*other*/)
{
    Game_InstanceDestroy(self);
}

void cvl_Object_spell_strike_Other_10(CGameInstance* self, CGameInstance* other)
{
    Attack_Sound(self, other, VSound::snd_strike);
    // Decides who may be hit: a player's swing strikes enemies, any other caster's strikes the
    // player.
    if (Attack_ByPlayer(self, other))
        PlayerSwing(self, other);
    else
        MonsterSwing(self, other);
    // Both branches deal their hit within this event, so one step of life is enough.
    BuiltinSetReal(self, VName::alarm, 1, 0);
}
