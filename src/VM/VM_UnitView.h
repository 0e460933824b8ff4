// What a run's context holds of the code unit it runs, kept together so that a script call can
// take it once from its callee's code.
#pragma once

#include <cstdint>

struct VMBuffer;

// What the context holds of the code unit it runs, as a script's code gives it (VM_UnitOf). The
// context and the call frames point at one: the record lives as long as its unit (in the script's
// code, or in the run's setup).
struct VMUnitView {
    uint8_t* code = nullptr;
    VMBuffer* codeBuffer = nullptr;
    VMBuffer* lineTable = nullptr;
    const char* sourceText = nullptr;
    const char* name = "";
    uint32_t codeLength = 0;
    int32_t codeId = 0;
};

// The unit of a context that runs none: no code, the empty name.
extern const VMUnitView g_VMNoUnit;
