// spellIndexData(): the run's spell grid (50 x 10) and its thirteen rows through spellDataAdd,
// which appends the spells that can drop to the drop lists itemIndexData made just before. A new
// run first frees the previous run's grid.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"
#include "Veldora_Tables.h"

namespace {

struct SpellLine {
    const char* name;
    int32_t object;
    const char* kind;
    double quality;
};

// In id order, from 0 ("None", the value of an empty slot).
constexpr SpellLine kSpells[] = {
    {"None", -4, "Nada", 0},
    {"Whirlwind", VObject::spell_whirlwind, "Melee", 1},
    {"Slam", VObject::spell_slam, "Melee", 1},
    {"Shield Throw", VObject::spell_shield_toss, "Melee", 2},
    {"Thunderstrike", VObject::spell_thunderstrike, "Melee", 2},
    {"Multishot", VObject::spell_multishot, "Range", 1},
    {"Powershot", VObject::spell_piercing_arrow, "Range", 1},
    {"Explosive Shot", VObject::spell_explosive_shot, "Range", 2},
    {"Volley", VObject::spell_volley, "Range", 2},
    {"Magic Missile", VObject::spell_magic_missile, "Magic", 1},
    {"Rainbow Beam", VObject::spell_rainbow, "Magic", 1},
    {"Frost Blitz", VObject::spell_frost_blitz, "Magic", 2},
    {"Chain Lightning", VObject::spell_lightning, "Magic", 2},
};

}  // namespace

ScriptValue* cvl_Script_spellIndexData(CGameInstance* self, CGameInstance* other, ScriptValue* result,
                                       int32_t /*argc*/, ScriptValue** /*args*/)
{
    FreeTableGrid(VGlobal::spellIndex, kTableColumns, kSpellRows);
    SetGlobal(VGlobal::spellIndex, static_cast<double>(Ds_GridCreate(kTableColumns, kSpellRows)));
    double id = 0;
    for (const SpellLine& spell : kSpells) {
        CallScript(cvl_Script_spellDataAdd, self, other,
                   {CValue(id), CValue(spell.name), CValue(static_cast<double>(spell.object)), CValue(spell.kind),
                    CValue(spell.quality)});
        id += 1;
    }
    return result;
}
