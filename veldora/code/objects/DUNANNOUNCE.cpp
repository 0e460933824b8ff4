// DUNANNOUNCE's events.
#include "Veldora_Code.h"

void cvl_Object_DUNANNOUNCE_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_DUNANNOUNCE_Alarm_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_DUNANNOUNCE_Step_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_DUNANNOUNCE_Draw_64(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
