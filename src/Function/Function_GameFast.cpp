// Entry points of compiled scripts for the instance, room and game builtins: native arguments, the
// same behaviour as the builtins.
#include "Function/Function_Game.h"
#include "Object/Instance_Main.h"
#include "Run/Run_Commands.h"

// Carries out instance, room and game operations for direct callers by forwarding native arguments
// to the Run_ functions, with no argument parsing. Destroying and changing ignore a null instance,
// and counting self or other is settled here by a liveness test.
int32_t Fast_InstanceNumber(CGameInstance* self, CGameInstance* other, int32_t object)
{
    if (object == TARGET_SELF || object == TARGET_OTHER)
        return Function_IsLive(object == TARGET_SELF ? self : other) ? 1 : 0;
    return Run_InstanceNumber(object);
}

int32_t Fast_InstanceCreate(float x, float y, int32_t object)
{
    const CGameInstance* created = Run_CreateInstance(object, x, y);
    // Failure is -1 here, not the -4 that the searches use for noone.
    return created != nullptr ? created->i_id : -1;
}

void Fast_InstanceDestroy(CGameInstance* instance)
{
    if (instance != nullptr)
        Run_DestroyInstance(instance);
}

// The second instance is accepted but plays no part; only the first is destroyed.
void Fast_ActionKillObject(CGameInstance* instance, CGameInstance*)
{
    Fast_InstanceDestroy(instance);
}

void Fast_InstanceChange(CGameInstance* instance, int32_t object, bool performEvents)
{
    if (instance != nullptr)
        Run_ChangeInstance(instance, object, performEvents);
}

void Fast_RoomGotoPrevious()
{
    Run_RoomGotoPrevious();
}

void Fast_RoomGotoNext()
{
    Run_RoomGotoNext();
}

void Fast_RoomRestart()
{
    Run_RoomRestart();
}

void Fast_GameEnd()
{
    Run_RequestGameEnd();
}

void Fast_GameRestart()
{
    Run_GameRestart();
}
