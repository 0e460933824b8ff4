// spell_slam's events: the caster object of Slam. Five firings 5 frames apart lay rings of 0 to
// 4 shock waves fanned 20 degrees apart around the aim, further out ring by ring.
#include "Veldora_Binding.h"

#include "Veldora_SpellHit.h"

namespace spell_slam {
constexpr double kBonus = 3;
constexpr double kCooldownSeconds = 6;
constexpr double kCost = 4;
constexpr double kStrikes = 5;
constexpr double kInterval = 5;
constexpr double kSpacing = 20;
constexpr double kRingStep = 20;
constexpr double kSlammerJammer = 33;

// Places one wave at the given distance from the caster object. The slot list names what goes
// along with it: damage, caster and slamjam.
void MakeWave(CGameInstance* self, double distance, double direction)
{
    const float d = static_cast<float>(distance);
    const float a = static_cast<float>(direction);
    const double x = BuiltinReal(self, VName::x) + Math_LengthdirX(d, a);
    const double y = BuiltinReal(self, VName::y) + Math_LengthdirY(d, a);
    Spell_RaisePart(self, x, y, VObject::o_spell_slam, {VSlot::dmg, VSlot::papi, VSlot::slamjam});
}
}  // namespace spell_slam

void cvl_Object_spell_slam_Create_0(CGameInstance* self, CGameInstance*)
{
    SetSlot(self, VSlot::dmg, SlotGetOn(VObject::obj_player, VSlot::meleedmg).Real() + spell_slam::kBonus);
    SetSlot(self, VSlot::cooldown, Spell_RoomSpeed(self) * spell_slam::kCooldownSeconds);
    SetSlot(self, VSlot::cost, spell_slam::kCost);
}

void cvl_Object_spell_slam_Alarm_0(CGameInstance* self, CGameInstance*)
{
    // The fifth firing leaves strikes at 0 and still sets the alarm, so the object is destroyed 5
    // frames after it.
    if (!V_Less(0.0, SlotReal(self, VSlot::strikes))) {
        Game_InstanceDestroy(self);
        return;
    }
    Spell_PlaySound(self, VSound::snd_slam);
    // Counts the firings so far and is also the number of waves in this ring. The first has 0 and
    // only plays the sound; all five lay 0 + 1 + 2 + 3 + 4 = 10 waves.
    const double slams = SlotReal(self, VSlot::slams);
    const double orgdir = SlotReal(self, VSlot::orgdir);
    // Centres the ring on the aim. Three waves start at -20 and lie at -20, 0 and +20; four lie at
    // -30, -10, +10 and +30.
    double direction = orgdir - (slams - 1) * (spell_slam::kSpacing / 2);
    for (int32_t wave = 0; Going() && wave < static_cast<int32_t>(slams); ++wave) {
        BuiltinSetReal(self, VName::direction, direction);
        const double turn =
            CallScript(cvl_Script_angleDifference, self, self, {CValue(orgdir), CValue(direction)}).Real();
        // The degrees off the aim are added as pixels, so the outer waves lie further out. In the
        // ring of three the middle one is at 60 and the outer two at 60 + 20 = 80.
        spell_slam::MakeWave(self, slams * spell_slam::kRingStep + std::fabs(turn), direction);
        direction = BuiltinReal(self, VName::direction) + spell_slam::kSpacing;
    }
    BuiltinSetReal(self, VName::direction, direction);
    SetSlot(self, VSlot::slams, slams + 1);
    SetSlot(self, VSlot::strikes, SlotReal(self, VSlot::strikes) - 1);
    BuiltinSetReal(self, VName::alarm, spell_slam::kInterval, 0);
}

void cvl_Object_spell_slam_Other_10(CGameInstance* self, CGameInstance*)
{
    SetSlot(self, VSlot::strikes, spell_slam::kStrikes);
    // The lowering comes before the aim, so the angle is measured from the point the waves start
    // from.
    BuiltinSetReal(self, VName::y, BuiltinReal(self, VName::y) + 8);
    const double aim = Spell_AimAtMouse(self);
    BuiltinSetReal(self, VName::direction, aim);
    // The aim is kept apart because Alarm_0 overwrites direction with every wave.
    SetSlot(self, VSlot::orgdir, aim);
    // The first firing comes one step after the cast, the later ones every 5.
    BuiltinSetReal(self, VName::alarm, 1, 0);
    SetSlot(self, VSlot::slams, 0.0);
    SetSlot(self, VSlot::slamjam, Spell_Wields(spell_slam::kSlammerJammer) ? 1.0 : 0.0);
}
