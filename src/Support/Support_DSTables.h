// The id tables of the script stacks, queues, priority queues and grids, beside those of lists and
// maps (Support_DSListTable.h, Support_DSMapTable.h): process-wide, filled by the data-structure
// builtins and read by whoever holds an id (motion planning reads grids).
#pragma once

#include "Support/Support_DSIdTable.h"

class CDS_Stack;
class CDS_Queue;
class CDS_Priority;
class CDS_Grid;

CDsIdTable<CDS_Stack>& Ds_StackTable();
CDsIdTable<CDS_Queue>& Ds_QueueTable();
CDsIdTable<CDS_Priority>& Ds_PriorityTable();
CDsIdTable<CDS_Grid>& Ds_GridTable();

// Destroys every script data structure still alive and empties the id tables (game end and
// restart).
void Ds_DestroyAll();
