// Direct calls into the data-structure builtins for natively compiled scripts, without an
// argument array, and the helpers other components use to fill maps. Each does what its builtin
// does, with the same checks and errors. Main thread only (the map pool itself is locked).
#pragma once

#include <cstdint>

#include "Value/Code_Value.h"

// ds_stack_push(id, values...): args[0] is the id.
void Fast_DsStackPush(int32_t argc, ScriptValue** args);
// ds_stack_pop(id): the popped value, held until the next call; nullptr for an empty stack or an
// invalid id.
const ScriptValue* Fast_DsStackPop(int32_t id);

int32_t Fast_DsMapCreate();
void Fast_DsMapClear(int32_t id);
// ds_map_add with a text key and a real or text value.
void Fast_DsMapAddReal(int32_t id, const char* key, double value);
void Fast_DsMapAddString(int32_t id, const char* key, const char* value);

int32_t Fast_DsListCreate();
void Fast_DsListAddReal(int32_t id, double value);
void Fast_DsListAddString(int32_t id, const char* value);

// The checked ds_grid_set, bounds line and error included.
void Fast_DsGridSet(int32_t id, int32_t x, int32_t y, const ScriptValue* value);
// The cell (x, y) of the grid. Outside the grid (with the reading bounds line, unless the release
// mode is on) and for an invalid id (with the error) the answer is a shared real 0, never a cell
// of another place: it is reset on every call, so writing into it changes nothing.
const ScriptValue* Fast_DsGridGet(int32_t id, int32_t x, int32_t y);

// Adds a pair to a map by ds_map_add (an existing key keeps its value); nothing for an id that
// names no map.
void Ds_MapAddReal(int32_t id, const char* key, double value);
void Ds_MapAddString(int32_t id, const char* key, const char* value);
void Ds_MapAddRealKeyReal(int32_t id, double key, double value);
void Ds_MapAddRealKeyString(int32_t id, double key, const char* value);
