// spell_magic_missile's events.
#include "Veldora_Code.h"

void cvl_Object_spell_magic_missile_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_magic_missile_Destroy_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_magic_missile_Alarm_1(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_magic_missile_Alarm_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_magic_missile_Step_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_magic_missile_Collision_14(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_magic_missile_Collision_12(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_magic_missile_Other_10(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
