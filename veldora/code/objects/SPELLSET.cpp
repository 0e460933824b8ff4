// SPELLSET's events.
#include "Veldora_Code.h"

void cvl_Object_SPELLSET_Step_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_SPELLSET_Draw_64(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
