// o_healthdrop's events.
#include "Veldora_Code.h"

void cvl_Object_o_healthdrop_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_o_healthdrop_Destroy_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_o_healthdrop_Step_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_o_healthdrop_Collision_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
