// WALL's events.
#include "Veldora_Code.h"

void cvl_Object_WALL_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
