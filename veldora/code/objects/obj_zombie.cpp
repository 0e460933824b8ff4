// obj_zombie's events: a slow melee monster.
#include "Veldora_Code.h"
#include "Veldora_Monster.h"

void cvl_Object_obj_zombie_Create_0(CGameInstance* self, CGameInstance* other)
{
    Monster_Create(self, other, VObject::obj_zombie);
}
