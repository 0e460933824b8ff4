// What the rest of the engine uses of the builtin library of data and world functions: the
// registration of its builtin families, file helpers and the comparison epsilon, beside the
// data-structure id tables of the containers (Support_DSTables.h) that its builtins fill.
#pragma once

#include <cstdint>

#include "Support/Support_DSIdTable.h"
#include "Support/Support_DSMapTable.h"
#include "Support/Support_DSTables.h"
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
