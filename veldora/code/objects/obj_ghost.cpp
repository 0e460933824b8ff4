// obj_ghost's events.
#include "Veldora_Code.h"

void cvl_Object_obj_ghost_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
