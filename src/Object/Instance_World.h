// What the game world answers the script engine (Script/Script_Host.h): the display names of
// events, objects and time lines, the input reset, and the instances that with blocks and target
// variable accesses name. A live instance is neither marked for destruction nor deactivated.
#pragma once

#include <cstdint>

#include "Script/Script_Host.h"

class CGameInstance;
class CVariableList;

// Long display name of an event for error reports.
const char* Event_GetName(int32_t type, int32_t subtype);
// The object's name, "<undefined>" when there is no object under the index.
const char* Object_GetName(int32_t index);
// The time line's name, "<undefined>" when there is no time line under the index.
const char* TimeLine_GetName(int32_t index);
// Clears the typed text, the keys and the mouse buttons, live and shadow, so that input held when
// a modal dialog opened does not stick.
void IO_Clear();

// Visits the live instances that `target` names, as ScriptInstanceHost::forEachTarget describes.
// Any other target, and an index that names no object, visits nothing.
int32_t World_ForEachTarget(int32_t target, uint32_t lists, WorldInstanceVisitor visit, void* user);
// The instance with that id unless it is missing or marked for destruction (a deactivated
// instance is found); nullptr otherwise.
CGameInstance* World_FindInstance(int32_t id);
// The instance's variable list; nullptr for a missing instance or one without variables.
CVariableList* Instance_GetVariables(CGameInstance* instance);

// The targets are answered from the current room and the object lists. A test may install a world
// of its own through this hook (nullptr restores the real one); Instance_GetVariables answers
// through it as well, and the machine then asks it for every instance's variables.
struct WorldInstanceProvider {
    int32_t (*forEachTarget)(int32_t target, uint32_t lists, WorldInstanceVisitor visit, void* user);
    CGameInstance* (*findInstance)(int32_t id);
    CVariableList* (*variables)(CGameInstance* instance);
};
void World_SetInstanceProvider(const WorldInstanceProvider* provider);
const WorldInstanceProvider* World_GetInstanceProvider();
// The world's answers to the script engine's instance host (installed at start).
const ScriptInstanceHost* World_ScriptInstances();
