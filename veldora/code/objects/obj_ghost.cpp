// obj_ghost's events: a fast melee monster.
#include "Veldora_Code.h"
#include "Veldora_Monster.h"

void cvl_Object_obj_ghost_Create_0(CGameInstance* self, CGameInstance* other)
{
    Monster_Create(self, other, VObject::obj_ghost);
}
