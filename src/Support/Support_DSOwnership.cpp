#include "Support/Support_DSOwnership.h"

#include "Support/Support_DSListTable.h"
#include "Support/Support_DSMapTable.h"
#include "Support/Support_DSList.h"
#include "Support/Support_DSMap.h"

#include <vector>

namespace {

struct PendingDestroy {
    bool map;  // else a list
    int32_t id;
};

// Containers waiting to be destroyed, and whether a destruction is already running further up the
// stack on this thread (it then picks up what its nested clears add).
thread_local std::vector<PendingDestroy> t_pending;
thread_local bool t_draining = false;

// The id a tagged value names, false when it cannot be an index of a table.
bool OwnedId(const ScriptValue* value, int32_t* id)
{
    const double real = value->real;
    if (!(real > -1.0 && real < 2147483648.0))  // NaN fails too
        return false;
    *id = static_cast<int32_t>(real);
    return true;
}

template <typename T, typename Table> void DestroyIfIdle(Table& table, int32_t id)
{
    T* container = table.Get(id);
    if (container == nullptr || container->IsBusy())
        return;
    table.Release(id);
    delete container;
}

void DrainPending()
{
    t_draining = true;
    while (!t_pending.empty()) {
        const PendingDestroy next = t_pending.back();
        t_pending.pop_back();
        if (next.map)
            DestroyIfIdle<CDS_Map>(Ds_MapTable(), next.id);
        else
            DestroyIfIdle<CDS_List>(Ds_ListTable(), next.id);
    }
    t_draining = false;
}

}  // namespace

bool DS_IsOwnerTag(const ScriptValue* value)
{
    return (value->kind & 0xFFFFu) == 0 && value->kind > 0x3FFFFFFFu;
}

void DS_ReleaseOwned(ScriptValue* value)
{
    int32_t id = 0;
    const bool owns = DS_IsOwnerTag(value) && OwnedId(value, &id);
    const bool ownsMap = (value->kind & VALUE_TAG_MAP) != 0;
    value->kind &= ~VALUE_TAG_MASK;
    ScriptValue::Free(value);
    if (!owns)
        return;
    t_pending.push_back(PendingDestroy{ownsMap, id});
    if (!t_draining)
        DrainPending();
}

void DS_StoreOwned(ScriptValue* slot, const ScriptValue* value)
{
    if (slot == value)
        return;
    const bool keepsOwnership = slot->kind == value->kind && slot->bits == value->bits;
    if (DS_IsOwnerTag(slot) && !keepsOwnership) {
        DS_ReleaseOwned(slot);
    } else {
        slot->kind &= ~VALUE_TAG_MASK;
        ScriptValue::Free(slot);
    }
    ScriptValue::Copy(slot, value);
}

void DS_CopyUnowned(ScriptValue* dst, const ScriptValue* src)
{
    ScriptValue::Copy(dst, src);
    dst->kind &= ~VALUE_TAG_MASK;
}
