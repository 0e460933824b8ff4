// The script monsterIndexData: the spawn values and display names of the six monster kinds, keyed
// by the monster's object index.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"

namespace {

struct MonsterRow {
    VObject::Id kind;
    double value;
    const char* name;
};

// In the order the pairs are added to both maps.
constexpr MonsterRow kMonsters[] = {
    {VObject::obj_skeleton, 5, "Skeleton"}, {VObject::obj_zombie, 6, "Zombie"},  {VObject::obj_elf, 7, "Pesky Elf"},
    {VObject::obj_ghost, 8, "Ghost"},       {VObject::obj_wraith, 10, "Wraith"}, {VObject::obj_orc, 15, "Orc"},
};

}  // namespace

ScriptValue* cvl_Script_monsterIndexData(CGameInstance* /*self*/, CGameInstance* /*other*/, ScriptValue* result,
                                         int32_t /*argc*/, ScriptValue** /*args*/)
{
    const int32_t values = Ds_MapCreate();
    SetGlobal(VGlobal::monstervalue, static_cast<double>(values));
    for (const MonsterRow& row : kMonsters)
        Ds_MapAddRealKeyReal(values, row.kind, row.value);
    const int32_t names = Ds_MapCreate();
    SetGlobal(VGlobal::monstername, static_cast<double>(names));
    for (const MonsterRow& row : kMonsters)
        Ds_MapAddRealKeyString(names, row.kind, row.name);
    return result;
}
