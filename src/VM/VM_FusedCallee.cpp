// What the script of a fused call resolves to, looked up once and kept until a code unit's tables
// or the script table change (g_VMUnitGeneration).
#include "VM/VM_Fused.h"

#include "VM/VM_CodeKinds.h"
#include "VM/VM_FastCall.h"
#include "VM/VM_FastSequences.h"
#include "Script/Script_Main.h"

bool VM_FusedResolveCallee(VMFusedCallee* callee)
{
    callee->generation = 0;
    const CScript* script = Script_GetScript(callee->script);
    CCode* code = script != nullptr ? VM_EnterableCode(script) : nullptr;
    if (code == nullptr)
        return false;
    VMBuffer* buffer = code->bytecode;
    const uint8_t* kinds = VM_MadeCodeKinds(buffer);
    if (kinds == nullptr)
        kinds = VM_MakeCodeKinds(buffer);
    if (kinds == nullptr)
        return false;
    callee->code = code;
    callee->kinds = kinds;
    callee->usesLocals = buffer->kinds.usesLocals;
    callee->fused = nullptr;
    callee->entry = nullptr;
    VMFusedCode* fused = buffer->kinds.fused.get();
    if (kinds[0] == VM_FAST_FUSED && fused != nullptr && fused->statementAt[0] >= 0) {
        callee->fused = fused;
        callee->entry = &fused->ops[static_cast<size_t>(fused->statementAt[0])];
    }
    // Made tables moved the generation on: the resolution is as of now.
    callee->generation = g_VMUnitGeneration;
    return true;
}
