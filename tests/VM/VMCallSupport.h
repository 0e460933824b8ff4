// Helpers of the virtual machine's call and with tests: a script table made of assembled code,
// test builtins registered once, and the small world of instances (FakeWorld.h).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Code/Code_Arguments.h"
#include "Code/Code_Function.h"
#include "Code/Code_Main.h"
#include "VM/FakeWorld.h"
#include "VM/VMTestSupport.h"
#include "Platform/MemoryManager.h"
#include "Script/Script_Main.h"
#include "Script/Script_Table.h"
#include "Object/Instance_World.h"
#include "Variable/Variable_Main.h"

// One script: its code, and optionally a line table (pairs of code offset and text position)
// with the source it points into.
struct VMScriptSource {
    std::string name;
    std::string code;
    std::vector<uint32_t> lines = {};
    const char* source = nullptr;  // not copied
};

// A line table buffer of {code offset, text position} pairs.
inline VMBuffer* MakeLineTable(const std::vector<uint32_t>& pairs)
{
    const size_t bytes = pairs.size() * 4;
    auto* data = static_cast<uint8_t*>(MEM_ALLOC(bytes));
    memcpy(data, pairs.data(), bytes);
    return new VMBuffer(data, static_cast<int32_t>(bytes), true);
}

// The function id of script 0 of the installed table; script k has kScript + k.
inline constexpr int32_t kScript = 100000;

// Code that calls function `id` with the `count` arguments pushed before it.
inline std::string Call(int32_t id, int count)
{
    return "call.i " + std::to_string(id) + " " + std::to_string(count) + "\n";
}

// Code that pushes a real variable.
inline std::string PushReal(int value)
{
    return "push.i " + std::to_string(value) + "\nconv.i.v\n";
}

// Replaces the script table with the scripts (script k has function id kScript + k); an empty
// code gives a script whose unit has no bytecode.
inline void InstallScripts(const std::vector<VMScriptSource>& sources)
{
    std::vector<CScript*> scripts;
    std::vector<char*> names;
    for (const VMScriptSource& source : sources) {
        auto* script = new CScript();
        script->code = new CCode(static_cast<const char*>(nullptr), false);
        script->code->SetName(source.name.c_str());
        if (!source.code.empty()) {
            CVMAssembler assembler;
            assembler.Add("%s", source.code.c_str());
            EXPECT_TRUE(assembler.Ok()) << source.name << ": " << assembler.Error();
            script->code->bytecode = assembler.MakeBuffer();
            EXPECT_TRUE(assembler.Ok()) << source.name << ": " << assembler.Error();
        }
        if (!source.lines.empty())
            script->code->lineInfo = MakeLineTable(source.lines);
        script->code->sourceCopy = source.source;
        names.push_back(MEM_STRDUP(source.name.c_str()));
        script->name = names.back();
        scripts.push_back(script);
    }
    Script_ReplaceTable(scripts.data(), names.data(), static_cast<int32_t>(scripts.size()));
}

// ---------------------------------------------------------------------------------------------
// Test builtins: function ids of builtins registered once for all tests.

struct VMTestBuiltins {
    int32_t argument;   // __vm_argument(k): argument slot k
    int32_t count;      // __vm_argument_count(): the current argument count
    int32_t concat;     // __vm_concat(a, b, ...): the texts of its arguments in order
    int32_t real;       // __vm_real(x): x checked as a number, plus 1
    int32_t report;     // __vm_report(text): an error report of the text, as a builtin would
    int32_t selfTrace;  // __vm_self(): records self and other
    int32_t hook;       // __vm_hook(): runs the hook a test set (TestBuiltinHook)
};

const VMTestBuiltins& TestBuiltins();

// Self and other that __vm_self() saw, in call order.
struct VMSeen {
    CGameInstance* self;
    CGameInstance* other;
};
std::vector<VMSeen>& SeenInstances();

// What __vm_hook() runs (nothing when null); a test that sets it puts it back to null.
using VMTestHook = void (*)();
VMTestHook& TestBuiltinHook();
