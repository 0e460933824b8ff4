// The script playerIni.
#include "Veldora_Code.h"

ScriptValue* cvl_Script_playerIni(CGameInstance* /*self*/, CGameInstance* /*other*/, ScriptValue* result,
                                  int32_t /*argc*/, ScriptValue** /*args*/)
{
    return result;
}
