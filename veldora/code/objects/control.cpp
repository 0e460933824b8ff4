// control's events: the start of a run, the watch for a cleared level, the heads-up display and
// the way back to the menu.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"

void cvl_Object_control_Create_0(CGameInstance* self, CGameInstance* other)
{
    CallScript(cvl_Script_worldIni, self, other);
    CallScript(cvl_Script_itemIndexData, self, other);
    CallScript(cvl_Script_spellIndexData, self, other);
    CallScript(cvl_Script_monsterIndexData, self, other);
    CallScript(cvl_Script_dunGen, self, other);
}

void cvl_Object_control_Step_0(CGameInstance* self, CGameInstance* other)
{
    if (V_True(Global(VGlobal::game)) && V_Equal(BuiltinGet(self, VName::room).Real(), VRoom::gameroom))
        CallScript(cvl_Script_checkAllDead, self, other);
}

void cvl_Object_control_Draw_64(CGameInstance* self, CGameInstance* other)
{
    CallScript(cvl_Script_GUIdraw, self, other);
}

void cvl_Object_control_KeyPress_27(CGameInstance* self, CGameInstance* other)
{
    Call(VFunc::room_goto, self, other, {CValue(double(VRoom::menuroom))});
}
