// o_shield_toss's events.
#include "Veldora_Code.h"

void cvl_Object_o_shield_toss_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_o_shield_toss_Destroy_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_o_shield_toss_Alarm_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_o_shield_toss_Step_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_o_shield_toss_Collision_14(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_o_shield_toss_Collision_12(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_o_shield_toss_Draw_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
