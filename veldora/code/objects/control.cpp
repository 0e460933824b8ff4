// control's events.
#include "Veldora_Code.h"

void cvl_Object_control_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_control_Step_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_control_Draw_64(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_control_KeyPress_27(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
