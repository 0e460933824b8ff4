// obj_menu's events.
#include "Veldora_Code.h"

void cvl_Object_obj_menu_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_obj_menu_Alarm_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_obj_menu_Step_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_obj_menu_Draw_64(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
