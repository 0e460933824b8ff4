// obj_player's events: set-up, mana regeneration, the end of a strike's swing, the step of input
// (the actor's scripts, walking, casting, picking up), stopping at walls, death and the layered
// drawing. A dead player stands still, is not drawn and takes nothing more, until a restart
// replaces it.
#include "Veldora_Actor.h"
#include "Veldora_Code.h"

namespace {
constexpr double kManaRegenEvery = 180;
constexpr double kContactReach = 12;
}  // namespace

void cvl_Object_obj_player_Create_0(CGameInstance* self, CGameInstance* other)
{
    CallScript(cvl_Script_playerIni, self, other);
}

// One mana point, at most the maximum (a surplus falls to it), every 180 steps, dead or alive.
void cvl_Object_obj_player_Alarm_9(CGameInstance* self, CGameInstance* other)
{
    const CValue mana(Slot(self, VSlot::mana));
    CValue more(mana);
    V_AddAssign(more.Value(), 1.0);
    SetSlot(self, VSlot::mana, Call(VFunc::clamp, self, other, {mana, more, CValue(Slot(self, VSlot::maxmana))}));
    BuiltinSetReal(self, VName::alarm, kManaRegenEvery, 9);
}

void cvl_Object_obj_player_Alarm_7(CGameInstance* self, CGameInstance* /*other*/)
{
    SetSlot(self, VSlot::strike, 0.0);
}

void cvl_Object_obj_player_Step_0(CGameInstance* self, CGameInstance* other)
{
    if (SlotSet(self, VSlot::death)) {
        BuiltinSetReal(self, VName::speed, 0);
        return;
    }
    Call(VFunc::event_inherited, self, other);
    CallScript(cvl_Script_playerMove, self, other);
    CallScript(cvl_Script_spellCast, self, other);
    CallScript(cvl_Script_isPlayerNearItem, self, other);
}

// Put back before the move that met the wall, the player closes the gap and stops.
void cvl_Object_obj_player_Collision_14(CGameInstance* self, CGameInstance* other)
{
    Call(VFunc::move_contact_solid, self, other, {BuiltinGet(self, VName::direction), CValue(kContactReach)});
    BuiltinSetReal(self, VName::speed, 0);
}

void cvl_Object_obj_player_Other_10(CGameInstance* self, CGameInstance* /*other*/)
{
    SetSlot(self, VSlot::death, 1.0);
}

void cvl_Object_obj_player_Draw_0(CGameInstance* self, CGameInstance* other)
{
    if (!SlotSet(self, VSlot::death))
        CallScript(cvl_Script_playerDrawArmor, self, other);
}
