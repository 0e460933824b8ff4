// spell_shield_toss's events.
#include "Veldora_Code.h"

void cvl_Object_spell_shield_toss_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_shield_toss_Alarm_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_shield_toss_Other_10(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
