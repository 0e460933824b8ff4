// spell_slam's events.
#include "Veldora_Code.h"

void cvl_Object_spell_slam_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_slam_Alarm_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_slam_Other_10(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
