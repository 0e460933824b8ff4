// spell_whirlwind's events.
#include "Veldora_Code.h"

void cvl_Object_spell_whirlwind_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_whirlwind_Destroy_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_whirlwind_Alarm_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_whirlwind_Step_1(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_whirlwind_Other_10(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
