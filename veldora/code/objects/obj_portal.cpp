// obj_portal's events.
#include "Veldora_Code.h"

void cvl_Object_obj_portal_Draw_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
