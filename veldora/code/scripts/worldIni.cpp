// The script worldIni: the level grid and the first values of a run's globals.
#include "Veldora_Binding.h"
#include "Veldora_CallNamed.h"
#include "Veldora_Code.h"

namespace {

constexpr double kDsMap = 1;   // ds_type_map
constexpr double kDsGrid = 5;  // ds_type_grid
constexpr int32_t kGridSize = 100;

// Frees a structure that a global still names, when it exists.
void FreeIfPresent(VGlobal::Id global, double kind, const char* destroyer, CGameInstance* self, CGameInstance* other)
{
    const CValue id(Global(global));
    if (V_True(CallNamed("ds_exists", self, other, {id, CValue(kind)}).Value()))
        CallNamed(destroyer, self, other, {id});
}

}  // namespace

ScriptValue* cvl_Script_worldIni(CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t /*argc*/,
                                 ScriptValue** /*args*/)
{
    // A run left earlier (game is 1 from its first level on) still owns its grid and monster maps:
    // free them before this run makes its own.
    if (V_True(Global(VGlobal::game))) {
        FreeIfPresent(VGlobal::DUNGEON, kDsGrid, "ds_grid_destroy", self, other);
        FreeIfPresent(VGlobal::monstervalue, kDsMap, "ds_map_destroy", self, other);
        FreeIfPresent(VGlobal::monstername, kDsMap, "ds_map_destroy", self, other);
    }
    SetGlobal(VGlobal::DUNGEON, static_cast<double>(Ds_GridCreate(kGridSize, kGridSize)));
    Call(VFunc::ds_grid_clear, self, other, {CValue(Global(VGlobal::DUNGEON)), CValue(-1.0)});
    Call(VFunc::randomize, self, other);
    SetGlobal(VGlobal::monsterspawns, 300.0);
    SetGlobal(VGlobal::championrate, 5.0);
    SetGlobal(VGlobal::level, 1.0);
    SetGlobal(VGlobal::killer, -4.0);
    SetGlobal(VGlobal::clear, 0.0);
    SetGlobal(VGlobal::lastkillx, 0.0);
    SetGlobal(VGlobal::lastkilly, 0.0);
    SetGlobal(VGlobal::win, 0.0);
    SetGlobal(VGlobal::game, 0.0);
    const CValue none(-4.0);
    for (int32_t k = 0; k < 3; ++k)
        ScriptValue::SetElement(&Global(VGlobal::dungeonmonster), &none.Value(), k);
    Call(VFunc::mp_potential_settings, self, other, {CValue(120.0), CValue(5.0), CValue(48.0), CValue(1.0)});
    return result;
}
