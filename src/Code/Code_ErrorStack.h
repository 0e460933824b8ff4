// What the error report reads of the running virtual machine: where it stands, its call frames
// and its variables. The virtual machine registers a provider that fills the snapshot; without
// one (or while no code runs) reports carry no script position and no call stack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CGameInstance;
class CVariableList;

// A position in script code as the line lookups give it.
struct ErrorCodePlace {
    bool hasCode = true;        // a call frame without code ends the call-stack walk
    bool hasLineTable = false;  // without one only the name is known
    std::string name;           // the "#line" name of the position, else the code unit's name
    int32_t line = 0;
    std::string lineText;  // the text of that source line
};

struct ErrorVMState {
    ErrorCodePlace current;  // where the running code stands
    int32_t callDepth = 0;   // 0 in the outermost code
    // The call frames from the innermost outwards; at most callDepth of them are reported.
    std::vector<ErrorCodePlace> frames;
    CVariableList* locals = nullptr;  // the running code's local variables, or nullptr
    CGameInstance* self = nullptr;
};

// Fills the snapshot and answers true while the virtual machine runs code; false otherwise.
using ErrorVMStateProvider = bool (*)(ErrorVMState* state);

// Registers the provider (nullptr removes it).
void Error_SetVMStateProvider(ErrorVMStateProvider provider);
