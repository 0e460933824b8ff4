// Target walks of the instance commands.
#include "Run/Run_CommandsTarget.h"

#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Object_Main.h"

bool Run_TargetLive(const CGameInstance* instance)
{
    return instance != nullptr && !instance->i_marked && !instance->i_deactivated;
}

CGameInstance* Run_FindInTarget(int32_t target, const std::function<bool(CGameInstance*)>& visit)
{
    if (target == -3) {
        CRoomInstances* room = Instance_CurrentRoom();
        if (room == nullptr)
            return nullptr;
        for (CGameInstance* at = room->active.first; at != nullptr; at = at->next) {
            if (Run_TargetLive(at) && visit(at))
                return at;
        }
        return nullptr;
    }
    if (target >= INSTANCE_ID_FIRST) {
        CGameInstance* instance = Instance_FindById(target);
        return Run_TargetLive(instance) && visit(instance) ? instance : nullptr;
    }
    const CObjectType* object = Object_FindByIndex(target);
    if (object == nullptr)
        return nullptr;
    for (auto* node = object->AllInstances().Head(); node != nullptr; node = node->next) {
        if (Run_TargetLive(node->data) && visit(node->data))
            return node->data;
    }
    return nullptr;
}

CGameInstance* Run_FindOnActiveList(const std::function<bool(CGameInstance*)>& visit)
{
    CRoomInstances* room = Instance_CurrentRoom();
    if (room == nullptr)
        return nullptr;
    for (CGameInstance* at = room->active.first; at != nullptr; at = at->next) {
        if (!at->i_marked && visit(at))
            return at;
    }
    return nullptr;
}

std::vector<CGameInstance*> Run_ActiveSnapshot()
{
    std::vector<CGameInstance*> out;
    if (CRoomInstances* room = Instance_CurrentRoom()) {
        for (CGameInstance* at = room->active.first; at != nullptr; at = at->next) {
            if (Run_TargetLive(at))
                out.push_back(at);
        }
    }
    return out;
}
