// spell_arrow's events.
#include "Veldora_Code.h"

void cvl_Object_spell_arrow_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_arrow_Alarm_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_arrow_Collision_14(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_arrow_Collision_10(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_arrow_Other_10(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
