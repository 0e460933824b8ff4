// spell_explosive_shot's events.
#include "Veldora_Code.h"

void cvl_Object_spell_explosive_shot_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_explosive_shot_Destroy_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_explosive_shot_Alarm_1(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_explosive_shot_Alarm_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_explosive_shot_Step_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_explosive_shot_Collision_14(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_explosive_shot_Collision_12(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_explosive_shot_Other_10(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
