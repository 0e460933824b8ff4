// spell_volley's events.
#include "Veldora_Code.h"

void cvl_Object_spell_volley_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_volley_Alarm_1(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_volley_Alarm_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_volley_Step_2(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_volley_Collision_14(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_volley_Other_10(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
