// spell_strike's events.
#include "Veldora_Code.h"

void cvl_Object_spell_strike_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_strike_Alarm_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_strike_Other_10(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
