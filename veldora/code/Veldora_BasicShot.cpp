// The arrow and the magic bolt.
#include "Veldora_BasicShot.h"

#include "Veldora_Binding.h"
#include "Veldora_Actor.h"
#include "Veldora_Attack.h"
#include "Veldora_Constants.h"

namespace {
constexpr double kCooldown = 15;
// The start value of alarm 0, in steps: by then a monster's shot at speed 5 has covered 600 pixels
// and the player's at speed 10 has covered 1200.
constexpr double kShotLifetime = 120;
constexpr double kPlayerSpeed = 10;
constexpr double kMonsterSpeed = 5;
// The largest offset per axis in pixels; the draw includes both 0 and 32.
constexpr int32_t kSpread = 32;
}  // namespace

void BasicShot_Create(CGameInstance* self)
{
    SetSlot(self, VSlot::cooldown, kCooldown);
    SetSlot(self, VSlot::cost, 0.0);
}

// The monster branch sets no dmg, so its shot keeps the value it already has. That branch also
// runs when there is no player at all.
void BasicShot_Cast(CGameInstance* self, CGameInstance* other, const BasicShotKind& kind)
{
    if (!Attack_ByPlayer(self, other)) {
        const auto caster = static_cast<int32_t>(SlotReal(self, VSlot::papi));
        // The offsets on the two axes come from separate draws: a square of spread, not a disc.
        const auto l1 = static_cast<float>(Math_Irandom(kSpread));
        const auto a1 = static_cast<float>(Math_Irandom(kFullTurn));
        const auto l2 = static_cast<float>(Math_Irandom(kSpread));
        const auto a2 = static_cast<float>(Math_Irandom(kFullTurn));
        // With l1 = 32, a1 = 0, l2 = 32 and a2 = 90 the aim moves 32 right and 32 up, about 45
        // pixels from the target and so outside a disc of radius 32.
        const double tx = SlotGetOn(caster, VSlot::xtar).Real() + Math_LengthdirX(l1, a1);
        const double ty = SlotGetOn(caster, VSlot::ytar).Real() + Math_LengthdirY(l2, a2);
        Attack_Aim(self, tx, ty);
        BuiltinSetReal(self, VName::alarm, kShotLifetime, 0);
        BuiltinSetReal(self, VName::speed, kMonsterSpeed);
    } else {
        Attack_Aim(self, BuiltinReal(self, VName::mouse_x), BuiltinReal(self, VName::mouse_y));
        // The player is known to exist in this branch, so the read has a source; a player value of
        // 4 makes a shot of 5.
        SetSlot(self, VSlot::dmg, SlotGetOn(VObject::obj_player, kind.playerDamage).Real() + 1);
        BuiltinSetReal(self, VName::alarm, kShotLifetime, 0);
        BuiltinSetReal(self, VName::speed, kPlayerSpeed);
    }
    Attack_Sound(self, other, kind.sound);
}

void BasicShot_Touch(CGameInstance* self, CGameInstance* other)
{
    const int32_t side = Attack_ByPlayer(self, other) ? VObject::enemy : VObject::friendly;
    // object_is_ancestor is true for descendants only, so an instance whose object is the side's
    // parent object itself does not end the shot.
    const bool opposing = V_True(Call(VFunc::object_is_ancestor, self, other,
                                      {BuiltinGet(other, VName::object_index), CValue(static_cast<double>(side))})
                                     .Value());
    if (!opposing)
        return;
    // The hits come before the destruction because they read this shot's id and dmg. Every
    // overlapping victim is struck, not just the one that raised the touch.
    Attack_HitAll(self, other, side, kNoPush);
    Game_InstanceDestroy(self);
}
