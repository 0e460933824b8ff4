// A code unit made ready for machine runs, once for as many runs as follow: an event performed
// over the instances of a pass's walk runs the same unit again and again, and what a run takes from
// the unit (its name, whether it holds code, the context's fields that name the code, its table of
// kinds while the code generation stands) is taken once. The context lives here between runs:
// each run (VM_ExecuteSetup) sets only what a run changes or what differs (self, other, the stack
// and the locals).
#pragma once

#include "VM/VM_CodeKinds.h"
#include "VM/VM_Exec.h"

class CVMRunSetup {
public:
    CVMRunSetup() = default;
    CVMRunSetup(const char* name, VMBuffer* code, VMBuffer* lineTable, const char* sourceText)
    {
        Prepare(name, code, lineTable, sourceText);
    }
    CVMRunSetup(const CVMRunSetup&) = delete;
    CVMRunSetup& operator=(const CVMRunSetup&) = delete;

    // Made ready for the unit (a null name counts as "", code without a whole word runs as nothing).
    // A bytecode buffer's bytes never move, so what is taken from it holds while it lives.
    void Prepare(const char* name, VMBuffer* code, VMBuffer* lineTable, const char* sourceText);

    const char* Name() const { return m_unit.name; }
    const VMUnitView& Unit() const { return m_unit; }
    // Whether a run has code to execute.
    bool Runnable() const { return m_runnable; }

    // Made ready for the unit `other` is made ready for.
    void PrepareAs(const CVMRunSetup& other)
    {
        Prepare(other.m_unit.name, other.m_unit.codeBuffer, other.m_unit.lineTable, other.m_unit.sourceText);
    }

    // Whether a run of the setup is going on (a run nested in it takes a setup of its own).
    bool Running() const { return m_running; }
    // The context for the next run at `level` on `block`, with every field a run may have changed
    // set again.
    VMContext& BeginRun(uint8_t* block, uint32_t stackSize, int32_t level, CGameInstance* self, CGameInstance* other)
    {
        m_running = true;
        VMContext& ctx = m_context;
        if (m_dirty)
            Reset();
        ctx.self = self;
        ctx.other = other;
        ctx.stackBase = block;
        ctx.stackSize = stackSize;
        ctx.stackLevel = level;
        ctx.frame = VM_StackTop(&ctx);
        ctx.pc = 0;
        ctx.operandSize = 0;
        ctx.callDepth = 0;
        ctx.withDepth = 0;
        ctx.failed = false;
        ctx.stopAt = 0;
        return ctx;
    }
    // A run ended: one that failed may have left any code's fields in the context.
    void EndRun()
    {
        m_running = false;
        m_dirty = m_context.failed;
    }

    // The code's table of kinds when made and current (VM_MadeCodeKinds), kept while the code
    // generation stands once it is made.
    const uint8_t* Kinds()
    {
        if (m_kinds == nullptr || m_kindsGeneration != g_VMCodeGeneration) {
            m_kinds = VM_MadeCodeKinds(m_unit.codeBuffer);
            m_kindsGeneration = g_VMCodeGeneration;
        }
        return m_kinds;
    }
    VMBuffer* Buffer() const { return m_unit.codeBuffer; }

private:
    // The context of a run from the code's start, without its instances or stack.
    void Reset();

    VMContext m_context;
    VMUnitView m_unit;  // the unit the context and the frames of its calls point at
    const uint8_t* m_kinds = nullptr;
    uint32_t m_kindsGeneration = 0;
    bool m_runnable = false;
    bool m_running = false;
    bool m_dirty = true;
};

// Runs the unit made ready in `setup` for (self, other), as VM_Execute does with the unit's name,
// code, line table and source text (VM_Exec.h tells the result and the answer).
bool VM_ExecuteSetup(CVMRunSetup* setup, CGameInstance* self, CGameInstance* other, ScriptValue* result);
// The same, and then, while `next` hands over instances, the unit again for each of them in the
// same run of the machine (as a walk would run it for one after the other, without entering the
// machine for each), each with empty locals. A run that ends by an error, a game being ended, a
// with block left open, tracing or the debugger hands over no further instance. `result` receives
// what the last run leaves; what each run before it leaves is let go of.
bool VM_ExecuteSetupEach(CVMRunSetup* setup, CGameInstance* self, CGameInstance* other, ScriptValue* result,
                         VMNextInstance next, void* user);
