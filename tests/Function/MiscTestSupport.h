// Helpers of the "Misc.." family tests: a small game world (objects, a room, instances) with the
// family registered, builtins called by name through the builtin table with a real calling
// instance (arguments made with R and S), and run-time errors caught instead of ending the run
// (fatal ones raise the watch flag, the others are read back from error_last).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Value/Code_Value.h"
#include "Function/FunctionTestSupport.h"
#include "Object/WorldTestSupport.h"
#include "Function/Function_DataInterface.h"

class MiscWorldTest : public WorldTest {
protected:
    void SetUp() override { Start(true); }
    void Start(bool bytecode)
    {
        int32_t id = -1;
        if (!Code_Function_Find("variable_global_get", &id))
            InitMiscFunctions();
        Begin(bytecode);
        g_WatchEvaluating = true;
        g_WatchError = false;
    }
    void TearDown() override
    {
        g_WatchEvaluating = false;
        g_WatchError = false;
        End();
    }

    // The handler of `name` called for self (and other) with an argument block of exactly the
    // values passed, so that reading an argument that was not passed is an out-of-bounds read.
    // The caller owns the result.
    static ScriptValue CallOn(CGameInstance* self, const char* name, std::vector<ScriptValue> args)
    {
        return CallHandlerExactly(self, name, std::move(args));
    }

    // The report of the last run-time error ("" when none), "FATAL: " before it when a fatal one
    // was raised; both are cleared by reading them.
    static std::string TakeError() { return WorldTakeError(); }
};

// The same on the virtual machine (true) and on the tree interpreter (false).
class MiscEngineTest : public MiscWorldTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override { Start(GetParam()); }
};

inline std::string MiscEngineName(const testing::TestParamInfo<bool>& info)
{
    return info.param ? "Bytecode" : "Tree";
}
