// LOOT's events.
#include "Veldora_Code.h"

void cvl_Object_LOOT_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_LOOT_Destroy_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_LOOT_Step_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_LOOT_Other_10(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_LOOT_Other_8(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_LOOT_Draw_64(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_LOOT_Draw_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
