// spell_rainbow's events.
#include "Veldora_Code.h"

void cvl_Object_spell_rainbow_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_rainbow_Destroy_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_rainbow_Alarm_1(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_rainbow_Alarm_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_rainbow_Step_2(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_rainbow_Step_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_rainbow_Other_10(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_rainbow_Draw_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
