// The rows the local debug form shows, read from the running game: the fixed builtin variables
// and the global variables, the active instances, one instance's variables, the watches' values
// and the figures of the form's labels. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CGameInstance;
struct DebugWatch;
struct ScriptValue;

struct DebugRow {
    std::string name;
    std::string value;
    std::string extra;  // the instances window's sprite name
};

// The 24 builtin globals in their fixed order, then the global variables.
std::vector<DebugRow> DebugForm_GlobalRows(CGameInstance* scratch);
// Id, object name and sprite name of every live active instance of the current room.
std::vector<DebugRow> DebugForm_InstanceRows();
// The 49 builtin instance variables in their fixed order, then the instance's own variables; no
// rows when no live instance has the id.
std::vector<DebugRow> DebugForm_LocalRows(int32_t instanceId);
// Compiles and runs each watch on the scratch instance with error reports held back; a watch that
// does not compile or fails while running shows "Unable to evaluate".
void DebugForm_EvaluateWatches(std::vector<DebugWatch>* watches, CGameInstance* scratch);
// The live instance of the current room under the mouse (precise test), or nullptr.
CGameInstance* DebugForm_InstanceUnderMouse();
// The number of live active instances of the current room.
int32_t DebugForm_ActiveInstanceCount();
// A builtin variable's value read through its getter on `self`; false (out untouched) for a name
// that names no builtin variable.
bool DebugForm_BuiltinValue(CGameInstance* self, const char* name, ScriptValue* out);
// A builtin variable's value as the form shows it ("0" for an unknown name).
std::string DebugForm_BuiltinText(CGameInstance* self, const char* name);
