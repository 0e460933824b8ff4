// The script dunNextLevel: the level is cleared away and the next, harder one made; the player and
// any actors left keep their state.
#include "Veldora_Code.h"
#include "Veldora_LevelClear.h"

ScriptValue* cvl_Script_dunNextLevel(CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t /*argc*/,
                                     ScriptValue** /*args*/)
{
    V_AddAssign(Global(VGlobal::championrate), 2.0);
    V_MulAssign(Global(VGlobal::monsterspawns), 1.2);
    Dungeon_ClearLevel(self, other, {VObject::WALL, VObject::LOOT, VObject::PICKUP, VObject::obj_portal});
    V_AddAssign(Global(VGlobal::level), 1.0);
    CallScript(cvl_Script_dunGen, self, other);
    return result;
}
