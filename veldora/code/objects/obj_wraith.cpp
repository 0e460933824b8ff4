// obj_wraith's events.
#include "Veldora_Code.h"

void cvl_Object_obj_wraith_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
