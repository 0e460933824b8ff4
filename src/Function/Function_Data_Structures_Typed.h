// The bodies of the data-structure builtins that compiled scripts call directly, without an
// argument array, and the helpers other components use to fill maps. Each builtin's handler reads
// its arguments and calls the function here, so both have the same checks and errors. Main thread
// only (the map pool itself is locked).
#pragma once

#include <cstdint>

#include "Value/Code_Value.h"

// ds_map_create (with the default bucket count, or the given one) and ds_list_create: the new id.
int32_t Ds_MapCreate();
int32_t Ds_MapCreate(int32_t buckets);
int32_t Ds_ListCreate();

// ds_grid_set: an invalid id is the error; outside the grid nothing is written and, unless the
// release mode is on, the writing bounds line is printed.
void Ds_GridSet(int32_t id, int32_t x, int32_t y, const ScriptValue* value);
// ds_grid_get: the cell (x, y) of the grid. Outside the grid and for an invalid id (with the error)
// the answer is a shared real 0, never a cell of another place: it is reset on every call, so
// writing into it changes nothing.
const ScriptValue* Ds_GridGet(int32_t id, int32_t x, int32_t y);

// Adds a pair to a map by ds_map_add (an existing key keeps its value); nothing for an id that
// names no map.
void Ds_MapAddReal(int32_t id, const char* key, double value);
void Ds_MapAddString(int32_t id, const char* key, const char* value);
void Ds_MapAddRealKeyReal(int32_t id, double key, double value);
void Ds_MapAddRealKeyString(int32_t id, double key, const char* value);
