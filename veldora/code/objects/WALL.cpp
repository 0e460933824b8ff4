// WALL's events, inherited by both wall objects: walls lower on the screen are drawn over those
// above them, and a wall keeps the frame the builder gives it.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"

void cvl_Object_WALL_Create_0(CGameInstance* self, CGameInstance* /*other*/)
{
    BuiltinSet(self, VName::depth, -1, CValue(-BuiltinGet(self, VName::y).Real()));
    BuiltinSet(self, VName::image_speed, -1, CValue(0.0));
}
