// spell_multishot's events.
#include "Veldora_Code.h"

void cvl_Object_spell_multishot_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_multishot_Alarm_1(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_multishot_Alarm_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_multishot_Step_2(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_multishot_Collision_14(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_multishot_Other_10(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
