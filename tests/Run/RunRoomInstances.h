// The current room's active instances of an object, in list order: what the in-process game
// fixtures read between frames.
#pragma once

#include <cstdint>
#include <vector>

#include "Object/Instance_Main.h"
#include "Room/Room_Main.h"
#include "Run/Run_State.h"

inline std::vector<CGameInstance*> Run_TestInstancesOf(int32_t object)
{
    std::vector<CGameInstance*> out;
    if (CGameRoom* room = Run_CurrentRoom()) {
        for (CGameInstance* at = room->instances.active.first; at != nullptr; at = at->next) {
            if (at->i_objindex == object)
                out.push_back(at);
        }
    }
    return out;
}
