// Variable access on a target that names instances (all, an object, an instance id), asked of
// the instance host.
#include "Script/Script_Host.h"
#include "Variable/Variable_Main.h"

namespace {

// Ids from here name instances; below, object indexes.
constexpr int32_t kFirstInstanceId = 100000;
constexpr int32_t kTargetAll = -3;

// Visitor for Variable_FirstOnTarget: `user` points at the caller's instance pointer, and the
// false result asks the walk to end with this instance.
bool TakeFirst(CGameInstance* instance, void* user)
{
    *static_cast<CGameInstance**>(user) = instance;
    return false;
}

// Carries the arguments of one write through the walk's `user` pointer and brings the writer's
// answer back in `result`.
struct TargetWrite {
    VariableInstanceWriter writer;
    int32_t key;
    int32_t index;
    const ScriptValue* value;
    bool result;
};

bool WriteOne(CGameInstance* instance, void* user)
{
    auto* write = static_cast<TargetWrite*>(user);
    // Each visit replaces the answer, so the one from the last visited instance is returned.
    write->result = write->writer(instance, write->key, write->index, write->value);
    return true;
}

}  // namespace

// An id from 100000 up is looked up directly, while -3 and object indexes go through the walk. Any
// other negative target, such as -1, gives nullptr without asking the host.
CGameInstance* Variable_FirstOnTarget(int32_t target)
{
    CGameInstance* instance = nullptr;
    if (target >= kFirstInstanceId)
        instance = g_ScriptInstances->findInstance(target);
    else if (target == kTargetAll || target >= 0)
        g_ScriptInstances->forEachTarget(target, WORLD_LISTS_WITH, TakeFirst, &instance);
    return instance;
}

bool Variable_WriteOnTarget(int32_t target, VariableInstanceWriter writer, int32_t key, int32_t index, const ScriptValue* value)
{
    if (target >= kFirstInstanceId) {
        CGameInstance* instance = g_ScriptInstances->findInstance(target);
        // An id without an instance counts as done: nothing is written and the result is true.
        return instance == nullptr || writer(instance, key, index, value);
    }
    if (target != kTargetAll && target < 0)
        return false;
    // Starting from true gives a target that matches no instance the same answer as a missing id.
    TargetWrite write{writer, key, index, value, true};
    g_ScriptInstances->forEachTarget(target, WORLD_LISTS_WITH, WriteOne, &write);
    return write.result;
}

// Reads use the first instance only and fail when there is none, whereas Variable_SetOnTarget
// writes to each instance visited and succeeds when there is none.
bool Variable_GetOnTarget(int32_t target, int32_t id, int32_t index, ScriptValue* out)
{
    CGameInstance* instance = Variable_FirstOnTarget(target);
    if (instance == nullptr)
        return false;
    return Variable_GetValue(instance, id, index, out);
}

bool Variable_SetOnTarget(int32_t target, int32_t id, int32_t index, const ScriptValue* value)
{
    return Variable_WriteOnTarget(target, Variable_SetValue, id, index, value);
}
