// obj_orc's events: a slow, tough melee monster whose strike knocks the player back.
#include "Veldora_Code.h"
#include "Veldora_Monster.h"

void cvl_Object_obj_orc_Create_0(CGameInstance* self, CGameInstance* other)
{
    Monster_Create(self, other, VObject::obj_orc);
}
