// o_volley_arrow's events: the arrow of Volley and Multishot; it damages every enemy it touches at
// most once, and ends at its first enemy unless it passes through.
#include "Veldora_Binding.h"
#include "Veldora_Actor.h"
#include "Veldora_Attack.h"
#include "Veldora_Code.h"

namespace {
// The list in lasthit holds the ids of enemies already hurt and lives exactly as long as the
// arrow: Create makes it, Destroy frees it along with the emitter. Each collision event walks the
// enemies, skips those listed and damages the rest that touch.
constexpr double kNotFound = -1;
}

void cvl_Object_o_volley_arrow_Create_0(CGameInstance* self, CGameInstance* other)
{
    SetSlot(self, VSlot::myemitter, Attack_EmitterCreate(self, other));
    // Off by default; a creator that wants a piercing arrow sets it after Create has run.
    SetSlot(self, VSlot::passthrough, 0.0);
    SetSlot(self, VSlot::lasthit, Call(VFunc::ds_list_create, self, other));
}

void cvl_Object_o_volley_arrow_Destroy_0(CGameInstance* self, CGameInstance* other)
{
    Attack_EmitterDestroy(self, other, CValue(Slot(self, VSlot::myemitter)));
    Call(VFunc::ds_list_destroy, self, other, {CValue(Slot(self, VSlot::lasthit))});
}

void cvl_Object_o_volley_arrow_Alarm_0(CGameInstance* self, CGameInstance* /*other*/)
{
    Game_InstanceDestroy(self);
}

void cvl_Object_o_volley_arrow_Step_0(CGameInstance* self, CGameInstance* other)
{
    Attack_ArrowTrail(self, other, CValue(Slot(self, VSlot::myemitter)), kKeepColour);
}

void cvl_Object_o_volley_arrow_Collision_14(CGameInstance* self, CGameInstance* /*other*/)
{
    Game_InstanceDestroy(self);
}

void cvl_Object_o_volley_arrow_Collision_12(CGameInstance* self, CGameInstance* other)
{
    // Inside the loop self is the enemy and other is the arrow, so the arrow's pointer, list and
    // id are taken beforehand.
    CGameInstance* arrow = self;
    const CValue list(Slot(self, VSlot::lasthit));
    const CValue arrowId = BuiltinGet(self, VName::id);
    for (With w(self, other, VObject::enemy); w.Next();) {
        const CValue id = BuiltinGet(self, VName::id);
        // An overlap lasting several steps raises this event again; the list keeps it to one hit.
        if (!V_Equal(Call(VFunc::ds_list_find_index, self, other, {list, id}).Real(), kNotFound))
            continue;
        if (!V_True(Call(VFunc::place_meeting, self, other,
                         {BuiltinGet(self, VName::x), BuiltinGet(self, VName::y), arrowId})
                        .Value()))
            continue;
        CallScript(cvl_Script_actorDamage, self, other, {CValue(Slot(other, VSlot::dmg))});
        Call(VFunc::ds_list_add, self, other, {list, id});
    }
    // Tested after the loop, so even a non-piercing arrow hurts every enemy it overlaps in this
    // event.
    if (!SlotSet(arrow, VSlot::passthrough))
        Game_InstanceDestroy(arrow);
}
