// Stand-ins for the game world until it exists: no objects, no time lines, no event names; each
// definition moves to its component when that is built.
#include "Services/GameWorld.h"

#include "IO/IO_Shadow.h"

CurrentEventState g_CurrentEvent;

const char* Event_GetName(int32_t, int32_t)
{
    return "<Unknown Event>";
}

const char* Object_GetName(int32_t)
{
    return "<undefined>";
}

const char* TimeLine_GetName(int32_t)
{
    return "<undefined>";
}

void IO_Clear()
{
    IO_ClearShadow();
}

namespace {

const WorldInstanceProvider* s_instanceProvider = nullptr;

}  // namespace

int32_t World_ForEachTarget(int32_t target, uint32_t lists, WorldInstanceVisitor visit, void* user)
{
    if (s_instanceProvider == nullptr || s_instanceProvider->forEachTarget == nullptr)
        return 0;
    return s_instanceProvider->forEachTarget(target, lists, visit, user);
}

CGameInstance* World_FindInstance(int32_t id)
{
    if (s_instanceProvider == nullptr || s_instanceProvider->findInstance == nullptr)
        return nullptr;
    return s_instanceProvider->findInstance(id);
}

void World_SetInstanceProvider(const WorldInstanceProvider* provider)
{
    s_instanceProvider = provider;
}

const WorldInstanceProvider* World_GetInstanceProvider()
{
    return s_instanceProvider;
}
