// Creating, destroying and changing instances. Destroyed instances are only marked: the room
// frees them at its purge after the pass, so an event may still hold them.
#include <cstdio>

#include "Code/Code_Error.h"
#include "Object/Event_Main.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Object_Main.h"
#include "Run/Run_Commands.h"
#include "Run/Run_CommandsTarget.h"
#include "Run/Run_State.h"
#include "Graphics/Graphics_Interface.h"

namespace {

// A short error text followed by a number, reported as not fatal.
void ReportWithNumber(const char* text, int32_t number)
{
    char message[512];
    std::snprintf(message, sizeof message, "%s%d", text, number);
    Error_ShowAction(message, false);
}

bool CheckChangeTarget(int32_t object)
{
    // Callers ask this before touching an instance, so a missing object is reported without
    // running an event.
    if (Object_Exists(object))
        return true;
    ReportWithNumber("Asking to change into non-existing object: ", object);
    return false;
}

void ChangeInstance(CGameInstance* instance, int32_t object, bool performEvents)
{
    // Changing into the object it already is does nothing, not even the events.
    if (instance->i_objindex == object)
        return;
    // Destroy runs while the instance is still the old object, Create once it is the new one.
    // Run_DestroyInstance sets destroyed before its own event, so a change made from inside that
    // event does not run Destroy a second time.
    if (performEvents && !instance->destroyed)
        Event_Perform(instance, instance, EVENT_DESTROY, 0);
    instance->ChangeObject(object, Run_CurrentPhysicsWorld());
    if (performEvents)
        Event_Perform(instance, instance, EVENT_CREATE, 0);
}

// The new instance with its motion (when given) set before its Create event runs.
CGameInstance* CreateInstance(int32_t object, float x, float y, const float* speedAndDirection)
{
    if (!Object_Exists(object)) {
        ReportWithNumber("Creating instance for non-existing object: ", object);
        return nullptr;
    }
    CRoomInstances* room = Instance_CurrentRoom();
    if (room == nullptr)
        return nullptr;
    CGameInstance* instance = room->AddInstance(x, y, object);
    instance->CreatePhysicsBody(Run_CurrentPhysicsWorld());
    // A null pointer means no motion was given; otherwise element 0 is the speed and element 1 the
    // direction.
    if (speedAndDirection != nullptr) {
        instance->SetSpeed(speedAndDirection[0]);
        instance->SetDirection(speedAndDirection[1]);
    }
    Event_Perform(instance, instance, EVENT_CREATE, 0);
    // Set only after the Create event returns, so code in that event runs before this flag is
    // raised.
    instance->created = 1;
    return instance;
}

}  // namespace

CGameInstance* Run_CreateInstance(int32_t object, float x, float y)
{
    return CreateInstance(object, x, y, nullptr);
}

CGameInstance* Run_CreateInstanceMoving(int32_t object, float x, float y, float speed, float direction)
{
    const float motion[2] = {speed, direction};
    return CreateInstance(object, x, y, motion);
}

void Run_DestroyInstance(CGameInstance* instance)
{
    if (instance == nullptr || instance->destroyed)
        return;
    // The flag goes up before the event: a Destroy event that destroys its own instance again
    // returns at the check above instead of recursing. The mark follows once the event is over.
    instance->destroyed = 1;
    Event_Perform(instance, instance, EVENT_DESTROY, 0);
    instance->SetMarked(1);
}

void Run_ChangeInstance(CGameInstance* instance, int32_t object, bool performEvents)
{
    // The instance is tested first, so a null one is ignored without an error even when the object
    // does not exist.
    if (instance == nullptr || !CheckChangeTarget(object))
        return;
    ChangeInstance(instance, object, performEvents);
}

void Run_SetInstanceSprite(CGameInstance* instance, int32_t sprite)
{
    // Here the sprite is tested first, so a missing one is reported even for a null instance.
    if (!Sprite_Exists(sprite)) {
        ReportWithNumber("Setting instance to non-existing sprite: ", sprite);
        return;
    }
    if (instance != nullptr)
        instance->SetSpriteIndex(sprite);
}

void Run_DestroyAtPosition(float x, float y)
{
    // The list is fetched once, before any Destroy event runs. Its later entries can still be
    // tested because destroyed instances are only marked until the purge.
    for (CGameInstance* instance : Run_ActiveSnapshot()) {
        // An event of an earlier instance may have destroyed this one meanwhile.
        if (!Run_TargetLive(instance) || instance->destroyed || !instance->ContainsPoint(x, y, 1))
            continue;
        Run_DestroyInstance(instance);
    }
}

void Run_ChangeAtPosition(float x, float y, int32_t object, bool performEvents)
{
    // Checked once ahead of the loop, so a missing object gives one error rather than one per
    // instance hit.
    if (!CheckChangeTarget(object))
        return;
    for (CGameInstance* instance : Run_ActiveSnapshot()) {
        // Tested anew at each turn, since the events of an earlier change may have marked or moved
        // this instance.
        if (Run_TargetLive(instance) && instance->ContainsPoint(x, y, 1))
            ChangeInstance(instance, object, performEvents);
    }
}
