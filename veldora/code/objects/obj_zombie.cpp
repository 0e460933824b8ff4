// obj_zombie's events.
#include "Veldora_Code.h"

void cvl_Object_obj_zombie_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
