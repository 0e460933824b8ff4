// spell_thunderstrike's events.
#include "Veldora_Code.h"

void cvl_Object_spell_thunderstrike_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_thunderstrike_Alarm_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_thunderstrike_Other_10(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
