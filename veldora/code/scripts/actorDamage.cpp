// The script actorDamage.
#include "Veldora_Code.h"

ScriptValue* cvl_Script_actorDamage(CGameInstance* /*self*/, CGameInstance* /*other*/, ScriptValue* result,
                                    int32_t /*argc*/, ScriptValue** /*args*/)
{
    return result;
}
