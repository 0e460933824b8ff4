// actor's events: the life every fighter shares. Defaults at creation, the four scripts of a
// step, the alarms that end the timed states (idle walk and pause, attack cooldown, knockback,
// tumble), the end of an attack animation, death, and drawing with a champion's shaking aura.
#include "Veldora_Binding.h"
#include "Veldora_Actor.h"
#include "Veldora_Code.h"
#include "Veldora_Colours.h"

namespace {

constexpr int32_t kImageFrame = -1;  // the instance's own image_index, truncated

void DrawAt(CGameInstance* self, CGameInstance* other, double x, double y, double yscale, int32_t colour)
{
    Graphic_DrawSpriteExt(
        self, static_cast<int32_t>(BuiltinReal(self, VName::sprite_index)), kImageFrame,
        static_cast<float>(RoundBuiltin(self, other, x)), static_cast<float>(RoundBuiltin(self, other, y)),
        static_cast<float>(BuiltinReal(self, VName::image_xscale)), static_cast<float>(yscale), 0.0f, colour, 1.0f);
}

}  // namespace

void cvl_Object_actor_Create_0(CGameInstance* self, CGameInstance* other)
{
    CallScript(cvl_Script_actorIniDefaults, self, other);
}

void cvl_Object_actor_Destroy_0(CGameInstance* self, CGameInstance* other)
{
    CallScript(cvl_Script_actorClear, self, other);
}

// Tumbles end on arrival (actorMove); nothing sets this alarm, but it would end one too.
void cvl_Object_actor_Alarm_6(CGameInstance* self, CGameInstance* /*other*/)
{
    SetSlot(self, VSlot::tumble, 0.0);
}

void cvl_Object_actor_Alarm_3(CGameInstance* self, CGameInstance* /*other*/)
{
    SetSlot(self, VSlot::knockback, 0.0);
}

void cvl_Object_actor_Alarm_2(CGameInstance* self, CGameInstance* /*other*/)
{
    SetSlot(self, VSlot::canAttack, 1.0);
}

void cvl_Object_actor_Alarm_1(CGameInstance* self, CGameInstance* /*other*/)
{
    SetSlot(self, VSlot::idling, 0.0);
}

// The idle walk or pause is over; the next idle period starts after a further wait.
void cvl_Object_actor_Alarm_0(CGameInstance* self, CGameInstance* other)
{
    SetSlot(self, VSlot::walk, 0.0);
    BuiltinSet(self, VName::alarm, 1, Call(VFunc::irandom_range, self, other, {CValue(30.0), CValue(120.0)}));
}

void cvl_Object_actor_Step_0(CGameInstance* self, CGameInstance* other)
{
    CallScript(cvl_Script_actorOrientation, self, other);
    CallScript(cvl_Script_actorIdleCheck, self, other);
    CallScript(cvl_Script_actorChaseCheck, self, other);
    CallScript(cvl_Script_actorMove, self, other);
}

// Death: the actor destroys itself (its Destroy event runs at once).
void cvl_Object_actor_Other_10(CGameInstance* self, CGameInstance* /*other*/)
{
    Game_InstanceDestroy(self);
}

// The end of an attack animation returns the actor to standing.
void cvl_Object_actor_Other_7(CGameInstance* self, CGameInstance* /*other*/)
{
    if (!V_Equal(BuiltinGet(self, VName::sprite_index).Value(), Slot(self, VSlot::sprite_attack)))
        return;
    BuiltinSet(self, VName::sprite_index, -1, CValue(Slot(self, VSlot::sprite_idle)));
    SetSlot(self, VSlot::attacking, 0.0);
}

void cvl_Object_actor_Draw_0(CGameInstance* self, CGameInstance* other)
{
    const double x = BuiltinReal(self, VName::x);
    const double y = BuiltinReal(self, VName::y);
    if (!SlotSet(self, VSlot::ischampion)) {
        DrawAt(self, other, x, y, 1, VColour::white);
        return;
    }
    // The aura: a copy in the champion's colour, shifted by -2 to 2 pixels anew every frame.
    const double yscale = BuiltinReal(self, VName::image_yscale);
    const double auraX = x + static_cast<double>(Math_Irandom(4)) - 2;
    const double auraY = y + static_cast<double>(Math_Irandom(4)) - 2;
    DrawAt(self, other, auraX, auraY, yscale, static_cast<int32_t>(SlotReal(self, VSlot::champcol)));
    DrawAt(self, other, x, y, yscale, VColour::white);
}
