// Variable access on a target that names instances (all, an object, an instance id).
#include "Code/Code_GameWorld.h"
#include "Variable/Variable_Main.h"

namespace {

// Ids from here name instances; below, object indexes.
constexpr int32_t kFirstInstanceId = 100000;
constexpr int32_t kTargetAll = -3;

bool TakeFirst(CGameInstance* instance, void* user)
{
    *static_cast<CGameInstance**>(user) = instance;
    return false;
}

struct TargetWrite {
    int32_t id;
    int32_t index;
    const ScriptValue* value;
    bool result;
};

bool WriteOne(CGameInstance* instance, void* user)
{
    auto* write = static_cast<TargetWrite*>(user);
    write->result = Variable_SetValue(instance, write->id, write->index, write->value);
    return true;
}

}  // namespace

bool Variable_GetOnTarget(int32_t target, int32_t id, int32_t index, ScriptValue* out)
{
    CGameInstance* instance = nullptr;
    if (target >= kFirstInstanceId)
        instance = World_FindInstance(target);
    else if (target == kTargetAll || target >= 0)
        World_ForEachTarget(target, WORLD_LISTS_CHANGED | WORLD_LISTS_ACTIVATED, TakeFirst, &instance);
    if (instance == nullptr)
        return false;
    return Variable_GetValue(instance, id, index, out);
}

bool Variable_SetOnTarget(int32_t target, int32_t id, int32_t index, const ScriptValue* value)
{
    if (target >= kFirstInstanceId) {
        CGameInstance* instance = World_FindInstance(target);
        return instance == nullptr || Variable_SetValue(instance, id, index, value);
    }
    if (target != kTargetAll && target < 0)
        return false;
    TargetWrite write{id, index, value, true};
    World_ForEachTarget(target, WORLD_LISTS_CHANGED, WriteOne, &write);
    return write.result;
}
