// The attack objects' shared helpers.
#include "Veldora_Attack.h"

#include "Function/Function_Game.h"
#include "Function/Function_Math.h"
#include "Veldora_Actor.h"
#include "Veldora_Code.h"

namespace {
constexpr double kShapeEllipse = 1;
constexpr double kDistrInvGaussian = 2;
}  // namespace

bool Attack_ByPlayer(CGameInstance* self, CGameInstance* other)
{
    if (Fast_InstanceNumber(self, other, VObject::obj_player) <= 0)
        return false;
    return V_Equal(Slot(self, VSlot::papi), BuiltinGetOn(VObject::obj_player, VName::id).Value());
}

void Attack_HitAll(CGameInstance* self, CGameInstance* other, int32_t victims, double push)
{
    const CValue attack = BuiltinGet(self, VName::id);
    for (With w(self, other, victims); w.Next();) {
        const bool overlaps = V_True(
            Call(VFunc::place_meeting, self, other, {BuiltinGet(self, VName::x), BuiltinGet(self, VName::y), attack})
                .Value());
        if (!overlaps)
            continue;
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
    const double direction = Math_PointDirection(static_cast<float>(BuiltinReal(self, VName::x)),
                                                 static_cast<float>(BuiltinReal(self, VName::y)),
                                                 static_cast<float>(tx), static_cast<float>(ty));
    BuiltinSetReal(self, VName::direction, direction);
    BuiltinSetReal(self, VName::image_angle, direction);
}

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
    const CValue system(Global(VGlobal::ps_spell));
    Call(VFunc::part_emitter_region, self, other,
         {system, emitter, CValue(x), CValue(x), CValue(y), CValue(y), CValue(kShapeEllipse),
          CValue(kDistrInvGaussian)});
    Call(VFunc::part_emitter_burst, self, other, {system, emitter, CValue(Global(type)), CValue(count)});
}
