// floatNum's events.
#include "Veldora_Code.h"

void cvl_Object_floatNum_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_floatNum_Alarm_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_floatNum_Draw_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
