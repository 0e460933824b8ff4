// What the rest of the engine uses of the builtin library of data and world functions: the
// registration of its builtin families, the data-structure id tables, file helpers and the
// comparison epsilon. That library owns all of it.
#pragma once

#include <cstdint>

#include "Services/DsIdTable.h"

class CDS_Map;
class CDS_Stack;
class CDS_Queue;
class CDS_Priority;
class CDS_Grid;

// Installs the bounds-checked (true) or unchecked grid accessors.
void SetGridAccessMode(bool checked);
// The mode last set; checked until set otherwise.
bool GridAccessChecked();

// Closes every open binary file (shutdown).
void File_CloseAll();
// Creates the folder part of `path` (up to its last "\" or "/") with its missing parents;
// nothing for a path without a folder part or longer than 2047 characters.
void File_CreateDirectoryFor(const char* path);

// Builtin families, registered in this order during the builtin table's start-up.
void InitGameFunctions();
void InitMathFunctions();
void InitActionFunctions();
void InitFileFunctions();
void InitParticleFunctions();
void InitMiscFunctions();
void InitDataStructureFunctions();
void InitPhysicsFunctions();

// The comparison epsilon of real comparisons, 0.00001 at start.
double Math_GetEpsilon();
// False (and unchanged) unless 0 <= value < 1.
bool Math_SetEpsilon(double value);

// The id tables of the script stacks, queues, priority queues and grids (DsIdTable.h), which the
// data-structure builtins fill; lists and maps have theirs in DsListTable.h and DsMapTable.h.
CDsIdTable<CDS_Stack>& Ds_StackTable();
CDsIdTable<CDS_Queue>& Ds_QueueTable();
CDsIdTable<CDS_Priority>& Ds_PriorityTable();
CDsIdTable<CDS_Grid>& Ds_GridTable();

// Destroys every script data structure still alive and empties the id tables (game end and
// restart).
void Ds_DestroyAll();

// The ds_map id table. Every operation holds the table's lock, so HTTP worker threads may reserve
// and fill entries while the main thread uses it.
// Reserves an index (the first free entry, else a new one) for a map the caller stores next;
// -1 when the table is full.
int32_t Ds_MapNewIndex();
// Stores a map in an entry reserved by Ds_MapNewIndex; false (nothing stored) otherwise.
bool Ds_MapStore(int32_t index, CDS_Map* map);
// The map of an id; nullptr for an id outside the table, an empty or a reserved entry.
CDS_Map* Ds_MapGet(int32_t index);
// Empties an entry (dropping a reservation) and hands back the map it held for the caller to
// destroy; nullptr when there was none.
CDS_Map* Ds_MapRelease(int32_t index);
// Entries in use so far, empty ones included: ids are 0 .. count - 1.
int32_t Ds_MapCount();
