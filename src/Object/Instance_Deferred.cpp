// The changes of a pass applied after it: object changes, depth changes and activation.
#include <algorithm>
#include <unordered_map>

#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"

namespace {

// Instances in the order they were first added, each once. Adding, finding and forgetting cost
// the same however many are listed: a hash of positions answers whether an instance is listed, and
// a forgotten instance leaves a hole, closed in one sweep when the list is next read or added to
// (instances are forgotten in batches, by the purge after a pass).
class CDeferredList {
public:
    int32_t Add(CGameInstance* instance)
    {
        CloseHoles();
        const auto [at, added] = m_positions.try_emplace(instance, m_items.size());
        if (added)
            m_items.push_back(instance);
        return static_cast<int32_t>(at->second);
    }
    void Forget(CGameInstance* instance)
    {
        if (m_positions.empty())
            return;
        const auto found = m_positions.find(instance);
        if (found == m_positions.end())
            return;
        m_items[found->second] = nullptr;
        m_positions.erase(found);
        m_holes = true;
        if (m_positions.empty())
            Clear();
    }
    const std::vector<CGameInstance*>& Items()
    {
        CloseHoles();
        return m_items;
    }
    bool Empty() const { return m_positions.empty(); }
    bool Holds(CGameInstance* instance) const { return m_positions.count(instance) != 0; }
    // The listed instances; the list is empty afterwards.
    std::vector<CGameInstance*> Take()
    {
        CloseHoles();
        std::vector<CGameInstance*> taken;
        taken.swap(m_items);
        m_positions.clear();
        return taken;
    }
    void Clear()
    {
        m_items.clear();
        m_positions.clear();
        m_holes = false;
    }

private:
    void CloseHoles()
    {
        if (!m_holes)
            return;
        m_holes = false;
        m_items.erase(std::remove(m_items.begin(), m_items.end(), nullptr), m_items.end());
        for (size_t i = 0; i < m_items.size(); ++i)
            m_positions[m_items[i]] = i;
    }

    std::vector<CGameInstance*> m_items;
    std::unordered_map<CGameInstance*, size_t> m_positions;
    bool m_holes = false;
};

// Never destroyed: an object freed at exit still looks at the lists for instances that count for it.
CDeferredList& s_objectChanges = *new CDeferredList();
CDeferredList& s_depthChanges = *new CDeferredList();
CDeferredList& s_activationChanges = *new CDeferredList();

// Instances that left the object-change or the activation list count for what their lists say.
void UpdatePending(const std::vector<CGameInstance*>& instances)
{
    for (CGameInstance* instance : instances)
        instance->UpdatePendingObjects();
}

}  // namespace

int32_t Instance_AddObjectChange(CGameInstance* instance)
{
    // The caller (CGameInstance::ChangeObject) takes the instance's pending objects once its new
    // object is bound.
    return s_objectChanges.Add(instance);
}

int32_t Instance_AddDepthChange(CGameInstance* instance)
{
    return s_depthChanges.Add(instance);
}

void Instance_AddActivationChange(CGameInstance* instance)
{
    s_activationChanges.Add(instance);
    instance->UpdatePendingObjects();
}

const std::vector<CGameInstance*>& Instance_ObjectChanges()
{
    return s_objectChanges.Items();
}

const std::vector<CGameInstance*>& Instance_DepthChanges()
{
    return s_depthChanges.Items();
}

const std::vector<CGameInstance*>& Instance_ActivationChanges()
{
    return s_activationChanges.Items();
}

bool Instance_IsObjectChange(CGameInstance* instance)
{
    return s_objectChanges.Holds(instance);
}

bool Instance_IsActivationChange(CGameInstance* instance)
{
    return s_activationChanges.Holds(instance);
}

bool Instance_AnyDeferredMembership()
{
    return !s_objectChanges.Empty() || !s_activationChanges.Empty();
}

bool Instance_ActivationChanged()
{
    return !s_activationChanges.Empty();
}

void Instance_ForgetDeferred(CGameInstance* instance)
{
    s_objectChanges.Forget(instance);
    s_depthChanges.Forget(instance);
    s_activationChanges.Forget(instance);
    instance->UpdatePendingObjects();
}

void Instance_ApplyDeferredChanges()
{
    if (!s_objectChanges.Empty()) {
        // Taken first: a relink may not add to the list it is walking.
        const std::vector<CGameInstance*> changed = s_objectChanges.Take();
        for (CGameInstance* instance : changed)
            instance->RelinkChangedObject();
    }
    if (!s_depthChanges.Empty()) {
        const std::vector<CGameInstance*> changed = s_depthChanges.Take();
        CRoomInstances* room = Instance_CurrentRoom();
        if (room != nullptr) {
            // Only instances of the room's active list move (not temporary or deactivated ones).
            std::vector<CGameInstance*> taken;
            for (CGameInstance* instance : changed) {
                if (!instance->i_deactivated && InstanceList_Remove(&room->active, instance))
                    taken.push_back(instance);
            }
            for (CGameInstance* instance : taken)
                InstanceList_InsertByDepth(&room->active, instance);
        }
    }
    if (!s_activationChanges.Empty()) {
        const std::vector<CGameInstance*> changed = s_activationChanges.Take();
        if (CRoomInstances* room = Instance_CurrentRoom())
            room->ApplyActivation();
        UpdatePending(changed);
    }
}

void Instance_ClearDeferred()
{
    const std::vector<CGameInstance*> changed = s_objectChanges.Take();
    const std::vector<CGameInstance*> activated = s_activationChanges.Take();
    s_depthChanges.Clear();
    UpdatePending(changed);
    UpdatePending(activated);
}
