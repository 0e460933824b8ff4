// Target walks of the instance commands.
#include "Run/Run_CommandsTarget.h"

#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Object_Main.h"

CGameInstance* Run_FindOnActiveList(const std::function<bool(CGameInstance*)>& visit)
{
    CRoomInstances* room = Instance_CurrentRoom();
    if (room == nullptr)
        return nullptr;
    // The next link is read after the visitor returns, so a visitor must not unlink the instance
    // it is given.
    for (CGameInstance* at = room->active.first; at != nullptr; at = at->next) {
        if (!at->i_marked && visit(at))
            return at;
    }
    return nullptr;
}

// The vector holds plain pointers and liveness is checked only now, so a caller that runs events
// should check an entry again before using it.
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
