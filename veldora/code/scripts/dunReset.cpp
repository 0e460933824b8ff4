// The script dunReset: a new run at level 1 after the player's death, with a new player.
#include "Veldora_Code.h"
#include "Veldora_LevelClear.h"

ScriptValue* cvl_Script_dunReset(CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t /*argc*/,
                                 ScriptValue** /*args*/)
{
    SetGlobal(VGlobal::monsterspawns, 300.0);
    SetGlobal(VGlobal::championrate, 5.0);
    SetGlobal(VGlobal::level, 1.0);
    // A run restarted on a cleared level must be able to open its own portal.
    SetGlobal(VGlobal::win, 0.0);
    Dungeon_ClearLevel(self, other,
                       {VObject::WALL, VObject::LOOT, VObject::PICKUP, VObject::actor, VObject::obj_portal});
    CallScript(cvl_Script_dunGen, self, other);
    return result;
}
