// Helpers of the virtual machine's call and with tests: a script table made of assembled code,
// test builtins registered once, and a small world of instances installed in place of the
// stand-in world.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Code/Code_Arguments.h"
#include "Code/Code_Function.h"
#include "Code/Code_Main.h"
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

// Replaces the script table with the scripts (script k has function id 100000 + k); an empty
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
};

const VMTestBuiltins& TestBuiltins();

// Self and other that __vm_self() saw, in call order.
struct VMSeen {
    CGameInstance* self;
    CGameInstance* other;
};
std::vector<VMSeen>& SeenInstances();

// ---------------------------------------------------------------------------------------------
// A world of instances.

struct FakeInstance {
    int32_t id = 0;
    int32_t object = 0;
    bool marked = false;  // for destruction
    bool active = true;
    CVariableList variables;

    CGameInstance* Handle() { return reinterpret_cast<CGameInstance*>(this); }
    static FakeInstance* Of(CGameInstance* instance) { return reinterpret_cast<FakeInstance*>(instance); }
    bool Live() const { return !marked && active; }
};

// Installs itself as the world while it exists. Instances of the room list are visited in the
// order they were added; deferred ones (changed object, activated) after the object's own.
class CFakeWorld {
public:
    CFakeWorld();
    ~CFakeWorld();
    CFakeWorld(const CFakeWorld&) = delete;
    CFakeWorld& operator=(const CFakeWorld&) = delete;

    // A new instance of the object in the room list; ids count from 100001.
    FakeInstance& Add(int32_t object);
    // A new instance that changed to the object or was activated during the current pass.
    FakeInstance& AddChanged(int32_t object);
    FakeInstance& AddActivated(int32_t object);

    // The real value of a user variable of the instance (-999 when it holds no real).
    static double Real(FakeInstance& instance, int32_t id);

private:
    FakeInstance& Make(int32_t object, std::vector<FakeInstance*>& list);

    static int32_t ForEachTarget(int32_t target, uint32_t lists, WorldInstanceVisitor visit, void* user);
    static CGameInstance* FindInstance(int32_t id);
    static CVariableList* Variables(CGameInstance* instance);

    std::vector<std::unique_ptr<FakeInstance>> m_all;
    std::vector<FakeInstance*> m_room;
    std::vector<FakeInstance*> m_changed;
    std::vector<FakeInstance*> m_activated;
    int32_t m_nextId = 100001;
    static CFakeWorld* s_current;
};
