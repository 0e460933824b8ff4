// The ds_map id table, shared by the main thread and the HTTP worker threads (which reserve and fill
// the entries of response-header maps): every operation holds the table's lock.
#pragma once

#include "Services/DsIdTable.h"

class CDS_Map;

using CDsMapTable = CDsIdTable<CDS_Map>;

// The process-wide ds_map table behind Ds_MapNewIndex and its companions.
CDsMapTable& Ds_MapTable();
