// actorIniDefaults(): the state every actor starts with; the kinds' Create events then set their
// own values over it.
#include "Veldora_Actor.h"
#include "Veldora_Code.h"
#include "Veldora_Colours.h"
#include "Veldora_Constants.h"

namespace {

struct SDefault {
    VSlot::Id slot;
    double value;
};

// In the order they are set; walkx and walky (the actor's own position) come between.
constexpr SDefault kBefore[] = {
    {VSlot::knockback, 0},
    {VSlot::chase, 0},
    {VSlot::running, 0},
    {VSlot::moveSpeed, 2},
    {VSlot::moveAcc, 0.2},
    {VSlot::prevdir, 0},
    {VSlot::idling, 0},
    {VSlot::walk, 0},
    {VSlot::attacking, 0},
    {VSlot::sprite_idle, VSprite::spr_base_char_idle},
    {VSlot::sprite_move, VSprite::spr_base_char_run},
    {VSlot::sprite_attack, 0},
    {VSlot::target, kNoone},
    {VSlot::prefdist, 10},
    {VSlot::SPEED, 0},
    {VSlot::LOS, 128},
    {VSlot::canAttack, 1},
    {VSlot::attackCooldown, 30},
};
constexpr SDefault kAfter[] = {
    {VSlot::hp, 10},    {VSlot::death, 0},    {VSlot::scale, 1},      {VSlot::champcol, VColour::white},
    {VSlot::knocks, 0}, {VSlot::knockstr, 0}, {VSlot::ranged, 0},     {VSlot::tumble, 0},
    {VSlot::xtar, 0},   {VSlot::ytar, 0},     {VSlot::ischampion, 0}, {VSlot::myspell, VObject::spell_strike},
    {VSlot::dmg, 2},
};

}  // namespace

ScriptValue* cvl_Script_actorIniDefaults(CGameInstance* self, CGameInstance* /*other*/, ScriptValue* result,
                                         int32_t /*argc*/, ScriptValue** /*args*/)
{
    for (const SDefault& entry : kBefore)
        SetSlot(self, entry.slot, entry.value);
    SetSlot(self, VSlot::walkx, BuiltinGet(self, VName::x));
    SetSlot(self, VSlot::walky, BuiltinGet(self, VName::y));
    for (const SDefault& entry : kAfter)
        SetSlot(self, entry.slot, entry.value);
    return result;
}
