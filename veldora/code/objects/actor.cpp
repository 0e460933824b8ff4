// actor's events.
#include "Veldora_Code.h"

void cvl_Object_actor_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_actor_Destroy_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_actor_Alarm_6(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_actor_Alarm_3(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_actor_Alarm_2(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_actor_Alarm_1(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_actor_Alarm_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_actor_Step_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_actor_Other_10(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_actor_Other_7(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_actor_Draw_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
