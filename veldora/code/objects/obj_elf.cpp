// obj_elf's events.
#include "Veldora_Code.h"

void cvl_Object_obj_elf_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
