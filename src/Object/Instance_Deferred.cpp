// The changes of a pass applied after it: object changes, depth changes and activation.
#include <algorithm>

#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"

namespace {

std::vector<CGameInstance*> s_objectChanges;
std::vector<CGameInstance*> s_depthChanges;
bool s_activationChanged = false;

int32_t AddOnce(std::vector<CGameInstance*>& list, CGameInstance* instance)
{
    const auto found = std::find(list.begin(), list.end(), instance);
    if (found != list.end())
        return static_cast<int32_t>(found - list.begin());
    list.push_back(instance);
    return static_cast<int32_t>(list.size() - 1);
}

void Forget(std::vector<CGameInstance*>& list, CGameInstance* instance)
{
    list.erase(std::remove(list.begin(), list.end(), instance), list.end());
}

}  // namespace

int32_t Instance_AddObjectChange(CGameInstance* instance)
{
    return AddOnce(s_objectChanges, instance);
}

int32_t Instance_AddDepthChange(CGameInstance* instance)
{
    return AddOnce(s_depthChanges, instance);
}

void Instance_SetActivationChanged()
{
    s_activationChanged = true;
}

const std::vector<CGameInstance*>& Instance_ObjectChanges()
{
    return s_objectChanges;
}

const std::vector<CGameInstance*>& Instance_DepthChanges()
{
    return s_depthChanges;
}

bool Instance_ActivationChanged()
{
    return s_activationChanged;
}

void Instance_ForgetDeferred(CGameInstance* instance)
{
    Forget(s_objectChanges, instance);
    Forget(s_depthChanges, instance);
}

void Instance_ApplyDeferredChanges()
{
    if (!s_objectChanges.empty()) {
        // Taken first: a relink may not add to the list it is walking.
        std::vector<CGameInstance*> changed;
        changed.swap(s_objectChanges);
        for (CGameInstance* instance : changed)
            instance->RelinkChangedObject();
    }
    if (!s_depthChanges.empty()) {
        std::vector<CGameInstance*> changed;
        changed.swap(s_depthChanges);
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
    if (s_activationChanged) {
        s_activationChanged = false;
        if (CRoomInstances* room = Instance_CurrentRoom())
            room->ApplyActivation();
    }
}

void Instance_ClearDeferred()
{
    s_objectChanges.clear();
    s_depthChanges.clear();
    s_activationChanged = false;
}
