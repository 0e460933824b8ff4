// particle_control's events: the effects' particle system and types.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"

void cvl_Object_particle_control_Create_0(CGameInstance* self, CGameInstance* other)
{
    CallScript(cvl_Script_partSysIni, self, other);
}
