// obj_skeleton's events: a quick melee monster of few hit points, at the actor's own speed.
#include "Veldora_Code.h"
#include "Veldora_Monster.h"

void cvl_Object_obj_skeleton_Create_0(CGameInstance* self, CGameInstance* other)
{
    Monster_Create(self, other, VObject::obj_skeleton);
}
