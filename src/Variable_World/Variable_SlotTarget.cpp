// The own-variable slots of a compiled game on a target that names instances.
#include "Code/Code_Error.h"
#include "Object/Instance_Main.h"
#include "Variable/Variable_Main.h"
#include "Variable/Variable_Slots.h"
#include "Variable_World/Variable_SlotTarget.h"

namespace {

// The instance's slot, or nullptr after reporting a slot it does not have.
ScriptValue* SlotOf(CGameInstance* instance, int32_t slot)
{
    if (slot < 0 || slot >= instance->SlotCount()) {
        Error_RuntimeFatal("Variable slot %d is out of range: the instance has %d", slot, instance->SlotCount());
        return nullptr;
    }
    return &instance->Slots()[slot];
}

bool WriteInstanceSlot(CGameInstance* instance, int32_t slot, int32_t index, const ScriptValue* value)
{
    ScriptValue* target = SlotOf(instance, slot);
    if (target == nullptr)
        return false;
    g_ArrayBoundsError.flag = false;
    ScriptValue::SetElement(target, value, index);
    return true;
}

}  // namespace

bool Variable_GetSlotOnTarget(int32_t target, int32_t slot, int32_t index, ScriptValue* out)
{
    CGameInstance* instance = Variable_FirstOnTarget(target);
    if (instance == nullptr)
        return false;
    ScriptValue* value = SlotOf(instance, slot);
    if (value == nullptr) {
        ScriptValue::Free(out);
        *out = ScriptValue::Real(0.0);
        return false;
    }
    g_ArrayBoundsError.flag = false;
    ScriptValue::GetElement(out, value, index);
    return true;
}

bool Variable_SetSlotOnTarget(int32_t target, int32_t slot, int32_t index, const ScriptValue* value)
{
    return Variable_WriteOnTarget(target, WriteInstanceSlot, slot, index, value);
}
