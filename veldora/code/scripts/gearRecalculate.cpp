// The script gearRecalculate.
#include "Veldora_Code.h"

ScriptValue* cvl_Script_gearRecalculate(CGameInstance* /*self*/, CGameInstance* /*other*/, ScriptValue* result,
                                        int32_t /*argc*/, ScriptValue** /*args*/)
{
    return result;
}
