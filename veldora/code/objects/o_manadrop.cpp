// o_manadrop's events.
#include "Veldora_Code.h"

void cvl_Object_o_manadrop_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_o_manadrop_Destroy_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_o_manadrop_Step_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_o_manadrop_Collision_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
