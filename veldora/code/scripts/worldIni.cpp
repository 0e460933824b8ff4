// The script worldIni.
#include "Veldora_Code.h"

ScriptValue* cvl_Script_worldIni(CGameInstance* /*self*/, CGameInstance* /*other*/, ScriptValue* result,
                                 int32_t /*argc*/, ScriptValue** /*args*/)
{
    return result;
}
