// spell_magic's events.
#include "Veldora_Code.h"

void cvl_Object_spell_magic_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_magic_Alarm_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_magic_Collision_14(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_magic_Collision_10(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_magic_Other_10(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
