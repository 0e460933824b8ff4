// Variable access on a target that names instances (all, an object, an instance id): variables by
// id, and the own-variable slots of a compiled game.
#include "Code/Code_Error.h"
#include "Code/Code_GameWorld.h"
#include "Object/Instance_Main.h"
#include "Variable/Variable_Main.h"
#include "Variable/Variable_Slots.h"

namespace {

// Ids from here name instances; below, object indexes.
constexpr int32_t kFirstInstanceId = 100000;
constexpr int32_t kTargetAll = -3;

// How one instance is written: a variable id or a slot number, the index and the value.
using InstanceWriter = bool (*)(CGameInstance* instance, int32_t key, int32_t index, const ScriptValue* value);

bool TakeFirst(CGameInstance* instance, void* user)
{
    *static_cast<CGameInstance**>(user) = instance;
    return false;
}

struct TargetWrite {
    InstanceWriter writer;
    int32_t key;
    int32_t index;
    const ScriptValue* value;
    bool result;
};

bool WriteOne(CGameInstance* instance, void* user)
{
    auto* write = static_cast<TargetWrite*>(user);
    write->result = write->writer(instance, write->key, write->index, write->value);
    return true;
}

// The instance a read takes: the one of the id, or the first of all or of the object.
CGameInstance* FirstOnTarget(int32_t target)
{
    CGameInstance* instance = nullptr;
    if (target >= kFirstInstanceId)
        instance = World_FindInstance(target);
    else if (target == kTargetAll || target >= 0)
        World_ForEachTarget(target, WORLD_LISTS_CHANGED | WORLD_LISTS_ACTIVATED, TakeFirst, &instance);
    return instance;
}

bool WriteOnTarget(int32_t target, InstanceWriter writer, int32_t key, int32_t index, const ScriptValue* value)
{
    if (target >= kFirstInstanceId) {
        CGameInstance* instance = World_FindInstance(target);
        return instance == nullptr || writer(instance, key, index, value);
    }
    if (target != kTargetAll && target < 0)
        return false;
    TargetWrite write{writer, key, index, value, true};
    World_ForEachTarget(target, WORLD_LISTS_CHANGED, WriteOne, &write);
    return write.result;
}

// The instance's slot, or nullptr after reporting a slot it does not have.
ScriptValue* SlotOf(CGameInstance* instance, int32_t slot)
{
    if (slot < 0 || slot >= instance->SlotCount()) {
        Error_RuntimeFatal("Variable slot %d is out of range: the instance has %d", slot, instance->SlotCount());
        return nullptr;
    }
    return &instance->Slots()[slot];
}

bool WriteSlot(CGameInstance* instance, int32_t slot, int32_t index, const ScriptValue* value)
{
    ScriptValue* target = SlotOf(instance, slot);
    if (target == nullptr)
        return false;
    g_ArrayBoundsError.flag = false;
    ScriptValue::SetElement(target, value, index);
    return true;
}

}  // namespace

bool Variable_GetOnTarget(int32_t target, int32_t id, int32_t index, ScriptValue* out)
{
    CGameInstance* instance = FirstOnTarget(target);
    if (instance == nullptr)
        return false;
    return Variable_GetValue(instance, id, index, out);
}

bool Variable_SetOnTarget(int32_t target, int32_t id, int32_t index, const ScriptValue* value)
{
    return WriteOnTarget(target, Variable_SetValue, id, index, value);
}

bool Variable_GetSlotOnTarget(int32_t target, int32_t slot, int32_t index, ScriptValue* out)
{
    CGameInstance* instance = FirstOnTarget(target);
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
    return WriteOnTarget(target, WriteSlot, slot, index, value);
}
