// o_volley_arrow's events.
#include "Veldora_Code.h"

void cvl_Object_o_volley_arrow_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_o_volley_arrow_Destroy_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_o_volley_arrow_Alarm_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_o_volley_arrow_Step_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_o_volley_arrow_Collision_14(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_o_volley_arrow_Collision_12(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
