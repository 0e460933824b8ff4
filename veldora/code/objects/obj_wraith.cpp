// obj_wraith's events: a caster of magic missiles that keeps 128 pixels from its target.
#include "Veldora_Code.h"
#include "Veldora_Monster.h"

void cvl_Object_obj_wraith_Create_0(CGameInstance* self, CGameInstance* other)
{
    Monster_Create(self, other, VObject::obj_wraith);
}
