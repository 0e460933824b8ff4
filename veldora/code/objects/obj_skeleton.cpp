// obj_skeleton's events.
#include "Veldora_Code.h"

void cvl_Object_obj_skeleton_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
