// o_spell_slam's events: one shock wave, seen only by its particles. It hits and knocks back what
// it overlaps when made and lives 60 frames; with the Slammer Jammer it lives 120 frames and
// deals a light blow every 15 frames from its 30th.
#include "Veldora_Binding.h"
#include "Veldora_SpellHit.h"

namespace {
// Two particle types are burst from one emitter, and three alarms share the timing. User event 0
// strikes and sets the alarms: 0 repeats the light blow, 1 ends the wave and 2 repeats the p_slam2
// burst. It reads dmg and slamjam, which Create does not set, so both must be in place before it
// runs.
constexpr double kSlamPush = 5;
constexpr double kSlamLife = 60;
constexpr double kJamLife = 120;
constexpr double kFirstBlow = 30;
constexpr double kBlowInterval = 15;
constexpr double kBurstInterval = 40;
constexpr double kBlow = 1;
constexpr double kHalf = 3;

// The type is passed as a global's id and looked up here, so ps_spell and that global must already
// hold particle handles.
void Burst(CGameInstance* self, VGlobal::Id type, double count)
{
    Call(VFunc::part_emitter_burst, self, self,
         {CValue(Global(VGlobal::ps_spell)), CValue(Slot(self, VSlot::myemitter)), CValue(Global(type)), CValue(count)});
}
}  // namespace

void cvl_Object_o_spell_slam_Create_0(CGameInstance* self, CGameInstance*)
{
    Spell_MakeEmitter(self);
    const double x = BuiltinReal(self, VName::x);
    const double y = BuiltinReal(self, VName::y);
    // Particles appear in a 6 by 6 square, 3 to each side of the instance's position at creation.
    Call(VFunc::part_emitter_region, self, self,
         {CValue(Global(VGlobal::ps_spell)), CValue(Slot(self, VSlot::myemitter)), CValue(x - kHalf), CValue(x + kHalf),
          CValue(y - kHalf), CValue(y + kHalf), CValue(kShapeRectangle), CValue(kDistrLinear)});
}

void cvl_Object_o_spell_slam_Alarm_2(CGameInstance* self, CGameInstance*)
{
    Burst(self, VGlobal::p_slam2, 1);
    BuiltinSetReal(self, VName::alarm, kBurstInterval, 2);
}

void cvl_Object_o_spell_slam_Alarm_1(CGameInstance* self, CGameInstance*)
{
    // Particle emitters outlive the instance that made them, so this one is freed while its slot
    // can still be read.
    Spell_FreeEmitter(self);
    Game_InstanceDestroy(self);
}

void cvl_Object_o_spell_slam_Alarm_0(CGameInstance* self, CGameInstance*)
{
    Burst(self, VGlobal::p_slam, 3);
    Spell_HitEnemies(self, kBlow, kBlow);
    // Re-arming makes the blows fall due at frames 30, 45, 60 and so on until alarm 1 ends the
    // wave.
    BuiltinSetReal(self, VName::alarm, kBlowInterval, 0);
}

void cvl_Object_o_spell_slam_Other_10(CGameInstance* self, CGameInstance*)
{
    Spell_HitEnemies(self, SlotReal(self, VSlot::dmg), kSlamPush);
    Burst(self, VGlobal::p_slam2, 1);
    Burst(self, VGlobal::p_slam, 3);
    if (SlotSet(self, VSlot::slamjam)) {
        BuiltinSetReal(self, VName::alarm, kJamLife, 1);
        BuiltinSetReal(self, VName::alarm, kFirstBlow, 0);
        BuiltinSetReal(self, VName::alarm, kBurstInterval, 2);
    } else {
        BuiltinSetReal(self, VName::alarm, kSlamLife, 1);
    }
}
