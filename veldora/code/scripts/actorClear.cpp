// actorClear(): an actor's Destroy leaves nothing behind to free.
#include "Veldora_Code.h"

ScriptValue* cvl_Script_actorClear(CGameInstance* /*self*/, CGameInstance* /*other*/, ScriptValue* result,
                                   int32_t /*argc*/, ScriptValue** /*args*/)
{
    return result;
}
