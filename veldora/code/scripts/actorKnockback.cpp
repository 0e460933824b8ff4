// actorKnockback(strength): the actor is driven backwards at `strength` pixels a step for three
// steps (the actor's Alarm 3 ends it).
#include "Veldora_Actor.h"
#include "Veldora_Code.h"

namespace {
constexpr double kKnockbackSteps = 3;
}

ScriptValue* cvl_Script_actorKnockback(CGameInstance* self, CGameInstance* /*other*/, ScriptValue* result, int32_t argc,
                                       ScriptValue** args)
{
    SetSlot(self, VSlot::knockback, 1.0);
    SetSlot(self, VSlot::SPEED, -ArgReal(argc, args, 0));
    BuiltinSetReal(self, VName::alarm, kKnockbackSteps, 3);
    return result;
}
