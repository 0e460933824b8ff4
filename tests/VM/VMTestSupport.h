// Helpers of the virtual machine tests: a fixture that catches run-time errors through the watch
// flag and checks that every test gives back the memory it took, a harness that runs single
// instructions on a stack of its own, and runs of assembled code.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Code/Code_Error.h"
#include "Code/Code_Variable.h"
#include "VM/Code_VMBuffer.h"
#include "Value/Code_Value.h"
#include "VM/VM_Debug.h"
#include "VM/VM_Error.h"
#include "VM/VM_Exec.h"
#include "VM/VM_Stack.h"
#include "VM/VMAssembler.h"
#include "Platform/MemoryManager.h"
#include "Variable/Variable_Main.h"

// A global's value as a real (-999 when it holds no real; unset globals read real 0).
inline double GlobalReal(int32_t id)
{
    ScriptValue value = ScriptValue::Real(0);
    Variable_GetGlobal(id, -1, &value);
    const double real = value.Kind() == VALUE_REAL ? value.real : -999;
    ScriptValue::Free(&value);
    return real;
}

// Run-time errors raise the watch error flag instead of ending the test process; globals are
// fresh; the machine's pools are emptied around each test so the memory count balances.
class VMTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Names stay in the name table for the run: register them before counting.
        for (int k = 0; k < kVariables; ++k)
            s_variables[k] = Code_Variable_FindOrAdd(("__vm_var" + std::to_string(k)).c_str());
        Variable_CreateGlobals();
        VM_Free();
        g_WatchEvaluating = true;
        g_WatchError = false;
        VM_ClearLastError();
        m_before = MemoryManager::TotalUsed();
    }
    void TearDown() override
    {
        g_WatchEvaluating = false;
        g_WatchError = false;
        Variable_CreateGlobals();
        VM_Free();
        EXPECT_EQ(MemoryManager::TotalUsed(), m_before) << "memory not given back";
    }

    // The id of the test's user variable k (0 to 15).
    static int32_t Var(int k) { return s_variables[k]; }

    // The text of the run-time error met since the test began, "" when none.
    static std::string ErrorText() { return g_WatchError ? VM_LastErrorText() : ""; }

    // Assembles and runs code; the result (when given) receives the variable left on top.
    static bool Run(CVMAssembler& code, ScriptValue* result = nullptr, const char* name = "test",
                    VMBuffer* lineTable = nullptr, const char* source = nullptr)
    {
        EXPECT_TRUE(code.Ok()) << code.Error();
        std::unique_ptr<VMBuffer> buffer(code.MakeBuffer());
        EXPECT_TRUE(code.Ok()) << code.Error();
        return VM_Execute(name, nullptr, nullptr, buffer.get(), result, lineTable, source);
    }

private:
    static constexpr int kVariables = 16;
    static inline int32_t s_variables[kVariables] = {};
    int64_t m_before = 0;
};

// One context and a stack of its own: single instructions dispatched straight to their
// handlers, and the items they leave read back by type.
class CVMHarness {
public:
    CVMHarness()
    {
        m_ctx.stackSize = 4096;
        m_ctx.stackBase = static_cast<uint8_t*>(MEM_ALLOC(m_ctx.stackSize));
        m_ctx.frame = VM_StackTop(&m_ctx);
        m_ctx.stackLevel = -1;  // not a block of the pool
        m_unit.name = "harness";
        m_unit.code = reinterpret_cast<uint8_t*>(m_code);
        m_unit.codeLength = sizeof(m_code);
        m_ctx.unit = &m_unit;
        m_ctx.code = m_unit.code;
        m_ctx.codeLength = m_unit.codeLength;
        m_sp = m_ctx.frame;
    }
    ~CVMHarness() { MEM_FREE(m_ctx.stackBase); }
    CVMHarness(const CVMHarness&) = delete;
    CVMHarness& operator=(const CVMHarness&) = delete;

    VMContext* Context() { return &m_ctx; }
    uint8_t* Sp() const { return m_sp; }
    // Bytes on the stack.
    size_t Depth() const { return static_cast<size_t>(m_ctx.frame - m_sp); }

    void PushDouble(double v) { VM_StoreDouble(Slot(), v); }
    void PushFloat(float v) { VM_StoreFloat(Slot(), v); }
    void PushInt(int32_t v) { VM_StoreInt(Slot(), v); }
    void PushBool(bool v) { VM_StoreInt(Slot(), v ? 1 : 0); }
    void PushLong(int64_t v) { VM_StoreLong(Slot(), v); }
    // The item owns a copy of the text (nullptr pushes a null text).
    void PushText(const char* text) { VM_StoreText(Slot(), text != nullptr ? MEM_STRDUP(text) : nullptr); }
    // The item takes over the value.
    void PushVar(const ScriptValue& value)
    {
        m_sp -= VM_VAR_ITEM_SIZE;
        memcpy(static_cast<void*>(m_sp), &value, sizeof(value));
    }
    // Pushes an item of a written type from a number (texts from their decimal form); reals
    // for d, f and v.
    void PushTyped(uint8_t type, double number);

    // Runs one word with an inline operand of up to two words.
    void Exec(uint32_t word, uint32_t operand0 = 0, uint32_t operand1 = 0)
    {
        m_operand[0] = operand0;
        m_operand[1] = operand1;
        m_ctx.pc = 4;
        m_sp = VM_Dispatch(word, m_sp, reinterpret_cast<uint8_t*>(m_operand), &m_ctx);
    }

    double TopDouble() const { return VM_LoadDouble(m_sp); }
    float TopFloat() const { return VM_LoadFloat(m_sp); }
    int32_t TopInt() const { return VM_LoadInt(m_sp); }
    int64_t TopLong() const { return VM_LoadLong(m_sp); }
    const char* TopText() const { return VM_LoadText(m_sp); }
    const ScriptValue& TopVar() const { return *reinterpret_cast<const ScriptValue*>(m_sp); }
    const uint8_t* At(size_t offset) const { return m_sp + offset; }

    // Drops the top item of the type, releasing what it owns.
    void Drop(uint8_t type)
    {
        VM_FreeItem(type, m_sp);
        m_sp += g_VMStackItemSize[type];
    }

private:
    uint8_t* Slot()
    {
        m_sp -= VM_SLOT_SIZE;
        return m_sp;
    }

    VMUnitView m_unit;
    VMContext m_ctx{};
    uint8_t* m_sp;
    uint32_t m_operand[2] = {0, 0};
    uint32_t m_code[4] = {0, 0, 0, 0};
};

inline void CVMHarness::PushTyped(uint8_t type, double number)
{
    switch (type) {
    case VM_TYPE_DOUBLE:
        PushDouble(number);
        break;
    case VM_TYPE_FLOAT:
        PushFloat(static_cast<float>(number));
        break;
    case VM_TYPE_INT:
        PushInt(static_cast<int32_t>(number));
        break;
    case VM_TYPE_LONG:
        PushLong(static_cast<int64_t>(number));
        break;
    case VM_TYPE_BOOL:
        PushBool(number != 0);
        break;
    case VM_TYPE_STRING:
        PushText(std::to_string(static_cast<long long>(number)).c_str());
        break;
    case VM_TYPE_VAR:
        PushVar(ScriptValue::Real(number));
        break;
    default:
        break;
    }
}

// A stop handler for the tests (VM_SetStopHandler): counts the stops and keeps the last one's pc.
struct VMStopCounter {
    static inline int32_t stops = 0;
    static inline uint32_t pc = 0;
    static void Count(VMContext* ctx)
    {
        ++stops;
        pc = ctx->pc;
    }
};

// Runs `run` with a breakpoint at `at` counted by VMStopCounter (from 0), and leaves no
// breakpoint, step mode or stop handler behind; answers what `run` answered.
template <class Run> bool VM_RunStoppingAt(uint8_t* at, Run run)
{
    VMStopCounter::stops = 0;
    VM_SetStopHandler(VMStopCounter::Count);
    VM_SetBreakpoint(at);
    VM_ApplyBreakpoints();
    const bool ran = run();
    VM_RemoveBreakpoints();
    VM_ClearBreakpoints();
    VM_SetStepMode(VM_STEP_OFF);
    VM_SetStopHandler(nullptr);
    return ran;
}
