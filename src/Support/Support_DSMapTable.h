// The ds_map id table, shared by the main thread and the HTTP worker threads (which reserve and fill
// the entries of response-header maps): every operation holds the table's lock.
#pragma once

#include "Support/Support_DSIdTable.h"

#include <cstdint>

class CDS_Map;

using CDsMapTable = CDsIdTable<CDS_Map>;

// The process-wide ds_map table behind Ds_MapNewIndex and its companions. Constant-initialised,
// so reaching it costs no first-use guard; inline, as every ds_map builtin looks its id up there.
extern constinit CDsMapTable g_DsMapTable;
inline CDsMapTable& Ds_MapTable()
{
    return g_DsMapTable;
}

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
