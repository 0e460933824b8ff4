// spell_arrow's events: the basic arrow.
#include "Veldora_Binding.h"
#include "Veldora_BasicShot.h"
#include "Veldora_Code.h"

namespace {
// Creation, touch and cast all go to the shared BasicShot functions, with kArrow giving the cast
// its damage slot and sound. The arrow itself only handles its end, on alarm 0 or on a collision
// with object 14.
constexpr BasicShotKind kArrow = {VSlot::rangedmg, VSound::snd_arrow};
}

void cvl_Object_spell_arrow_Create_0(CGameInstance* self, CGameInstance* /*other*/)
{
    BasicShot_Create(self);
}

void cvl_Object_spell_arrow_Alarm_0(CGameInstance* self, CGameInstance* /*other*/)
{
    Game_InstanceDestroy(self);
}

void cvl_Object_spell_arrow_Collision_14(CGameInstance* self, CGameInstance* /*other*/)
{
    Game_InstanceDestroy(self);
}

void cvl_Object_spell_arrow_Collision_10(CGameInstance* self, CGameInstance* other)
{
    BasicShot_Touch(self, other);
}

void cvl_Object_spell_arrow_Other_10(CGameInstance* self, CGameInstance* other)
{
    BasicShot_Cast(self, other, kArrow);
}
