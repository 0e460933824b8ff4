// The ds_list id table. Lists live on the main thread only; the table shares the id rules (and the
// uncontended lock) of the other container tables.
#pragma once

#include "Support/Support_DSIdTable.h"

class CDS_List;

using CDsListTable = CDsIdTable<CDS_List>;

// The process-wide ds_list table.
CDsListTable& Ds_ListTable();
