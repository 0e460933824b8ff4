// Helpers of the data-structure and buffer builtin tests: builtins called by name through the
// builtin table (as compiled code calls them, or with an argument array of exactly the passed
// size so that a read past the arguments is caught), a table of call steps with their expected
// results and errors, and a fixture that removes every container and buffer a test made and
// checks that the memory it took is given back.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Function/Buffer_Functions.h"
#include "Buffer/Buffer_Table.h"
#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Value/Code_Value.h"
#include "Value/ValueTestSupport.h"
#include "VM/VM_Compiled.h"
#include "Base/Base_CommandLineOptions.h"
#include "Function/FunctionTestSupport.h"
#include "Function/Function_Data_Structures_Pools.h"
#include "Platform/MemoryManager.h"
#include "Run/Run_State.h"
#include "Function/Function_DataInterface.h"
#include "Support/DSTestValue.h"
#include "Support/Support_DSGrid.h"
#include "Support/Support_DSList.h"
#include "Support/Support_DSMap.h"
#include "Support/Support_DSPriority.h"
#include "Support/Support_DSQueue.h"
#include "Support/Support_DSStack.h"

// Argument makers: the values a script would pass.
inline ScriptValue Num(double x)
{
    return ScriptValue::Real(x);
}
inline ScriptValue Str(const char* text)
{
    return ScriptValue::String(text);
}

// What a call should give back: a described value ("r:1", "s:abc", see DescribeValue; nullptr
// for anything) and an error text the report must contain (nullptr for none).
struct BuiltinStep {
    const char* name;
    std::vector<ScriptValue> args;
    const char* result;
    const char* error = nullptr;
};

class BuiltinFamilyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        int32_t id = -1;
        if (!Code_Function_Find("ds_stack_create", &id))
            InitDataStructureFunctions();
        if (!Code_Function_Find("buffer_create", &id))
            Buffer_RegisterFunctions();
        m_showErrors = g_Options.showErrors;
        g_Options.showErrors = 0;  // no dialog: the report is read back from error_last
        m_pendingRoom = g_Run.pendingRoom;
        Error_ResetState();
        m_before = MemoryManager::TotalUsed();
        Snapshot(Ds_StackTable(), m_stacks);
        Snapshot(Ds_QueueTable(), m_queues);
        Snapshot(Ds_ListTable(), m_lists);
        Snapshot(Ds_MapTable(), m_maps);
        Snapshot(Ds_PriorityTable(), m_priorities);
        Snapshot(Ds_GridTable(), m_grids);
        for (int32_t b = 0; b < Buffer_TableSize(); ++b) {
            if (Buffer_Get(b) != nullptr)
                m_buffers.insert(b);
        }
    }
    void TearDown() override
    {
        RemoveNew(Ds_StackTable(), m_stacks);
        RemoveNew(Ds_QueueTable(), m_queues);
        RemoveNew(Ds_ListTable(), m_lists);
        RemoveNew(Ds_MapTable(), m_maps);
        RemoveNew(Ds_PriorityTable(), m_priorities);
        RemoveNew(Ds_GridTable(), m_grids);
        for (int32_t b = 0; b < Buffer_TableSize(); ++b) {
            if (m_buffers.count(b) == 0)
                Buffer_Delete(b);
        }
        DS_SetPrecision(1e-8);
        SetGridAccessMode(true);
        if (m_checkMemory) {
            EXPECT_EQ(MemoryManager::TotalUsed(), m_before) << "memory not given back";
        }
        Error_ResetState();
        g_Run.pendingRoom = m_pendingRoom;
        g_Options.showErrors = m_showErrors;
    }

    // For tests that compile scripts: the names they bring stay in the engine's tables for the run.
    void SkipMemoryCheck() { m_checkMemory = false; }

    // A call as compiled code makes it (VM_CallBuiltin: copies of the arguments, the row as the
    // current builtin, the result preset to real 0). The caller owns the result.
    static ScriptValue Call(const char* name, std::vector<ScriptValue> args = {})
    {
        int32_t id = -1;
        EXPECT_TRUE(Code_Function_Find(name, &id)) << name;
        std::vector<ScriptValue*> pointers;
        for (ScriptValue& arg : args)
            pointers.push_back(&arg);
        ScriptValue result = ScriptValue::Real(0);
        if (id >= 0)
            VM_CallBuiltin(id, nullptr, nullptr, &result, static_cast<int32_t>(args.size()), pointers.data());
        for (ScriptValue& arg : args)
            ScriptValue::Free(&arg);
        return result;
    }

    // The handler called with an argument block of exactly the values passed (none: no block), so
    // that reading an argument that was not passed is an out-of-bounds read.
    static ScriptValue CallExact(const char* name, std::vector<ScriptValue> args)
    {
        return CallHandlerExactly(nullptr, name, std::move(args));
    }

    // The described result of a call.
    static std::string Result(const char* name, std::vector<ScriptValue> args = {})
    {
        ScriptValue result = Call(name, std::move(args));
        std::string text = DescribeValue(&result);
        ScriptValue::Free(&result);
        return text;
    }
    // A call whose result is a real (an id, a size); NaN otherwise.
    static double Real(const char* name, std::vector<ScriptValue> args = {})
    {
        ScriptValue result = Call(name, std::move(args));
        const double real = result.kind == VALUE_REAL ? result.real : std::nan("");
        ScriptValue::Free(&result);
        return real;
    }

    // The report of the last non-fatal or fatal run-time error ("" when none); cleared by reading.
    static std::string TakeError()
    {
        std::string text = Error_Occurred() ? Error_GetLastShown() : "";
        Error_ResetState();
        g_Run.pendingRoom = ROOM_NONE;
        return text;
    }

    // Runs the steps in order, each checked for its result and its error (or that none came).
    static void RunSteps(std::vector<BuiltinStep> steps)
    {
        for (size_t k = 0; k < steps.size(); ++k) {
            BuiltinStep& step = steps[k];
            const std::string what = "step " + std::to_string(k) + ": " + step.name;
            const std::string result = Result(step.name, std::move(step.args));
            if (step.result != nullptr) {
                EXPECT_EQ(result, step.result) << what;
            }
            const std::string error = TakeError();
            if (step.error == nullptr) {
                EXPECT_EQ(error, "") << what;
            } else {
                EXPECT_NE(error.find(step.error), std::string::npos) << what << " reported: " << error;
            }
        }
    }

    // Output console lines printed while `action` runs.
    template <typename Action> static std::string ConsoleOf(Action action)
    {
        testing::internal::CaptureStdout();
        action();
        return testing::internal::GetCapturedStdout();
    }

private:
    template <typename T> static void Snapshot(CDsIdTable<T>& table, std::set<int32_t>& live)
    {
        for (int32_t id = 0; id < table.Count(); ++id) {
            if (table.Get(id) != nullptr)
                live.insert(id);
        }
    }
    template <typename T> static void RemoveNew(CDsIdTable<T>& table, const std::set<int32_t>& live)
    {
        for (int32_t id = 0; id < table.Count(); ++id) {
            if (live.count(id) == 0)
                delete table.Release(id);
        }
    }

    std::set<int32_t> m_stacks, m_queues, m_lists, m_maps, m_priorities, m_grids, m_buffers;
    int64_t m_before = 0;
    int32_t m_pendingRoom = ROOM_NONE;
    uint8_t m_showErrors = 0;
    bool m_checkMemory = true;
};
