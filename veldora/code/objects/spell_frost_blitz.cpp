// spell_frost_blitz's events.
#include "Veldora_Code.h"

void cvl_Object_spell_frost_blitz_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_frost_blitz_Alarm_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_frost_blitz_Other_10(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
