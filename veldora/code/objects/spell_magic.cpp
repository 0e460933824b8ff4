// spell_magic's events: the basic magic bolt.
#include "Veldora_Binding.h"
#include "Veldora_BasicShot.h"
#include "Veldora_Code.h"

namespace {
// What sets this bolt apart for the shared BasicShot code: the player's damage slot it draws on
// and its cast sound.
constexpr BasicShotKind kBolt = {VSlot::magicdmg, VSound::snd_magic};
}

void cvl_Object_spell_magic_Create_0(CGameInstance* self, CGameInstance* /*other*/)
{
    BasicShot_Create(self);
}

void cvl_Object_spell_magic_Alarm_0(CGameInstance* self, CGameInstance* /*other*/)
{
    Game_InstanceDestroy(self);
}

void cvl_Object_spell_magic_Collision_14(CGameInstance* self, CGameInstance* /*other*/)
{
    // Ends the bolt without BasicShot_Touch, so this contact deals no damage; Collision_10 is the
    // event that passes the touched instance on.
    Game_InstanceDestroy(self);
}

void cvl_Object_spell_magic_Collision_10(CGameInstance* self, CGameInstance* other)
{
    BasicShot_Touch(self, other);
}

void cvl_Object_spell_magic_Other_10(CGameInstance* self, CGameInstance* other)
{
    BasicShot_Cast(self, other, kBolt);
}
