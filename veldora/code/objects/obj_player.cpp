// obj_player's events.
#include "Veldora_Code.h"

void cvl_Object_obj_player_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_obj_player_Alarm_9(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_obj_player_Alarm_7(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_obj_player_Step_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_obj_player_Collision_14(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_obj_player_Other_10(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_obj_player_Draw_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
