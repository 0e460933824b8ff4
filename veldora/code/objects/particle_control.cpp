// particle_control's events.
#include "Veldora_Code.h"

void cvl_Object_particle_control_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
