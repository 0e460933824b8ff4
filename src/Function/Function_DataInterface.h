// What the rest of the engine uses of the builtin library of data and world functions: the
// registration of its builtin families, the data-structure id tables, file helpers and the
// comparison epsilon. That library owns all of it.
#pragma once

#include "Run/Run_Hooks.h"
#include <cstdint>

#include "Support/Support_DSIdTable.h"
#include "Support/Support_DSMapTable.h"
#include "Support/Support_FileDirectory.h"
#include "Value/Value_Epsilon.h"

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

// Builtin families, registered in this order during the builtin table's start-up.
void InitGameFunctions();
void InitMathFunctions();
void InitActionFunctions();
void InitFileFunctions();
void InitParticleFunctions();
void InitMiscFunctions();
void InitDataStructureFunctions();
void InitPhysicsFunctions();

// The id tables of the script stacks, queues, priority queues and grids (DsIdTable.h), which the
// data-structure builtins fill; lists and maps have theirs in DsListTable.h and DsMapTable.h.
CDsIdTable<CDS_Stack>& Ds_StackTable();
CDsIdTable<CDS_Queue>& Ds_QueueTable();
CDsIdTable<CDS_Priority>& Ds_PriorityTable();


