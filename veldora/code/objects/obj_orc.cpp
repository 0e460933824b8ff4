// obj_orc's events.
#include "Veldora_Code.h"

void cvl_Object_obj_orc_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
