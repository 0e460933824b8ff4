// spell_lightning's events.
#include "Veldora_Code.h"

void cvl_Object_spell_lightning_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_lightning_Alarm_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_lightning_Other_10(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
