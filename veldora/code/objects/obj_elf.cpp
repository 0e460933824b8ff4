// obj_elf's events: an archer that keeps 128 pixels from its target.
#include "Veldora_Code.h"
#include "Veldora_Monster.h"

void cvl_Object_obj_elf_Create_0(CGameInstance* self, CGameInstance* other)
{
    Monster_Create(self, other, VObject::obj_elf);
}
