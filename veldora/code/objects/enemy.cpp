// enemy's events.
#include "Veldora_Code.h"

void cvl_Object_enemy_Destroy_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
