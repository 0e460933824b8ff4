// An empty object table and a room state made current, for the benchmarks of instances; the
// instances, objects and deferred changes made in it go with it.
#pragma once

#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Object_Main.h"

class CBenchInstanceWorld {
public:
    CBenchInstanceWorld()
    {
        Object_InitTable();
        Instance_SetLastId(INSTANCE_ID_FIRST - 1);
        Instance_SetCurrentRoom(&m_room);
    }
    ~CBenchInstanceWorld()
    {
        m_room.FreeActiveInstances();
        m_room.FreeDeactivatedInstances();
        Instance_SetCurrentRoom(nullptr);
        Instance_ClearDeferred();
        Object_FreeAll();
    }
    CBenchInstanceWorld(const CBenchInstanceWorld&) = delete;
    CBenchInstanceWorld& operator=(const CBenchInstanceWorld&) = delete;

    CRoomInstances& Room() { return m_room; }

private:
    CRoomInstances m_room;
};
