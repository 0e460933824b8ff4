// The script angleDifference.
#include "Veldora_Code.h"

ScriptValue* cvl_Script_angleDifference(CGameInstance* /*self*/, CGameInstance* /*other*/, ScriptValue* result,
                                        int32_t /*argc*/, ScriptValue** /*args*/)
{
    return result;
}
