// Helpers of the tests (and of the differential fuzz target) that compile source text and run it
// the way the engine does, through Code_Execute: on the virtual machine (bytecode, its loops'
// statements fused), on the machine with every instruction through its handler (as under the
// debugger), or on the tree interpreter. A small world of
// instances stands in for the game (self, other, three instances of object 2), with scripts
// compiled from source, and run-time errors are caught through the watch flag. Results are
// compared as text: a real as "%.15g", a string in double quotes, a failure as "error: <text>".
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Code/Code_Arguments.h"
#include "Code/Code_Compiler.h"
#include "Code/Code_Constant.h"
#include "Code/Code_Error.h"
#include "Code/Code_Main.h"
#include "Code/Code_Variable.h"
#include "VM/FakeWorld.h"
#include "VM/VM_Debug.h"
#include "VM/VM_Error.h"
#include "VM/VM_Exec.h"
#include "VM/VM_Verify.h"
#include "Base/Base_CommandLineOptions.h"
#include "Code/Code_Function.h"
#include "Code/VM_GenStrings.h"
#include "Option/Option_Main.h"
#include "Platform/MemoryManager.h"
#include "Script/Script_Main.h"
#include "Script/Script_Table.h"
#include "Variable/Variable_BuiltIn.h"
#include "Variable/Variable_Main.h"

enum class CodePath { Bytecode, Handlers, Tree };

inline const char* CodePathName(CodePath path)
{
    return path == CodePath::Bytecode   ? "Bytecode"
           : path == CodePath::Handlers ? "Handlers"
                                        : "Tree";
}

// What path_print printed since the last CodePathRunner was made: each value's text, then "\n".
inline std::string& CodePathOutput()
{
    static std::string output;
    return output;
}

// The text form of a value.
inline std::string CodeValueText(const ScriptValue& value)
{
    if (value.Kind() == VALUE_STRING)
        return "\"" + std::string(value.text != nullptr ? value.text : "") + "\"";
    if (value.Kind() != VALUE_REAL)
        return "kind " + std::to_string(value.Kind());
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value.real);
    return text;
}

// Builtins the cases call: path_argument(k) answers argument slot k of the running script,
// path_concat(...) the texts of its arguments in order, path_print(x) adds x to CodePathOutput(),
// path_real(x) x + 1. They are registered
// again whenever the builtin table was emptied since.
inline void CodePathBuiltins()
{
    struct Builtin {
        const char* name;
        BuiltinHandler handler;
        int32_t argCount;
    };
    static const Builtin kBuiltins[] = {
        {"path_argument",
         [](ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args) {
             const int32_t slot = Arg_GetInt32(&args[0], 1);
             if (slot >= 0 && slot < CODE_ARGUMENT_SLOTS)
                 ScriptValue::Copy(result, &g_ArgumentSlots[slot]);
         },
         1},
        {"path_concat",
         [](ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args) {
             std::string text;
             for (int32_t i = 0; i < argc; ++i) {
                 const char* part = Arg_GetString(&args[i], i + 1);
                 text += part != nullptr ? part : "";
             }
             *result = ScriptValue::String(text.c_str());
         },
         -1},
        {"path_print",
         [](ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args) {
             CodePathOutput() += CodeValueText(args[0]) + "\n";
         },
         1},
        {"path_real",
         [](ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args) {
             *result = ScriptValue::Real(Arg_GetReal(&args[0], 1) + 1);
         },
         1},
    };
    for (const Builtin& builtin : kBuiltins) {
        int32_t id = -1;
        if (!Code_Function_Find(builtin.name, &id))
            Code_Function_Add(builtin.name, builtin.handler, builtin.argCount);
    }
}

// Scripts every case may call: scr_add(a, b) returns a + b; scr_none() ends without return;
// scr_exit() exits; scr_count_all() counts all instances inside a with block and returns from
// inside it; scr_deep() returns from a with block inside a switch inside a with block.
struct CodePathScript {
    const char* name;
    const char* source;
};
inline const std::vector<CodePathScript>& CodePathScripts()
{
    static const std::vector<CodePathScript> scripts = {
        {"scr_add", "return path_argument(0) + path_argument(1);"},
        {"scr_none", "global.none_ran = 1;"},
        {"scr_exit", "global.exit_ran = 1; exit; global.exit_ran = 2;"},
        {"scr_count_all", "var n; n = 0; with (all) { n += 1; if (n == 3) return n * 10; } return -1;"},
        {"scr_deep", "var s; s = 'x'; with (2) { switch (s + '') { case 'x': with (other) return s + 'y'; } } "
                     "return 'none';"},
    };
    return scripts;
}

class CodePathRunner {
public:
    explicit CodePathRunner(CodePath path) : m_path(path)
    {
        CodePathBuiltins();
        Error_ResetState();
        Code_Constant_Free();
        Code_Constant_Init();
        m_savedBytecode = g_Options.useBytecode;
        m_savedUnset = g_GameOptions.reportUnsetVariables;
        g_Options.useBytecode = path == CodePath::Tree ? 0 : 1;
        CodePathOutput().clear();
        Variable_CreateGlobals();
        VM_Free();
        g_WatchEvaluating = true;
        g_WatchError = false;
        VM_ClearLastError();
        m_world = std::make_unique<CFakeWorld>();
        m_self = &m_world->Add(0);
        m_other = &m_world->Add(1);
        for (int i = 0; i < 3; ++i)
            m_world->Add(2);
    }
    ~CodePathRunner()
    {
        m_world.reset();
        Script_FreeAll();
        Variable_CreateGlobals();
        VM_Free();
        g_WatchEvaluating = false;
        g_WatchError = false;
        g_Options.useBytecode = m_savedBytecode;
        g_GameOptions.reportUnsetVariables = m_savedUnset;
        Code_Constant_Free();
        Error_ResetState();
    }
    CodePathRunner(const CodePathRunner&) = delete;
    CodePathRunner& operator=(const CodePathRunner&) = delete;

    CFakeWorld& World() { return *m_world; }
    FakeInstance& Self() { return *m_self; }
    FakeInstance& Other() { return *m_other; }

    // Whether this build can run the path: the tree interpreter may be missing.
    bool Available()
    {
        if (m_path != CodePath::Tree)
            return true;
        CCode probe("r = 1;", false);
        if (!probe.Compile("probe"))
            return true;  // the case itself will show the compile error
        Error_ClearFlag();
        const bool ran = Code_RunTree(m_self->Handle(), m_self->Handle(), &probe, nullptr);
        return ran || std::string(Error_GetLastText()) != "The tree interpreter is not available in this build.";
    }

    // Compiles the scripts of CodePathScripts() into the script table; false with a message
    // when one does not compile.
    bool InstallScripts(std::string* error) { return InstallScripts(CodePathScripts(), error); }

    // The same with other scripts.
    bool InstallScripts(const std::vector<CodePathScript>& sources, std::string* error)
    {
        std::vector<CScript*> scripts;
        std::vector<char*> names;
        // Every name first: scripts may call each other.
        for (const CodePathScript& source : sources) {
            auto* script = new CScript();
            script->code = new CCode(source.source, false);
            names.push_back(MEM_STRDUP(source.name));
            script->name = names.back();
            scripts.push_back(script);
        }
        Script_ReplaceTable(scripts.data(), names.data(), static_cast<int32_t>(scripts.size()));
        for (size_t i = 0; i < scripts.size(); ++i) {
            const std::string name = std::string("Script.") + sources[i].name;
            if (!scripts[i]->code->Compile(name.c_str())) {
                *error = name + ": " + Error_GetLastText();
                return false;
            }
        }
        return true;
    }

    // Compiles and runs a program as self (other being the second instance); answers
    // "error: <text>" for a compile or run-time error. `result` receives what the run left.
    std::string Run(const std::string& source, ScriptValue* result = nullptr, bool* leftError = nullptr)
    {
        CCode unit(source.c_str(), false);
        Error_ClearFlag();
        if (!unit.Compile("case"))
            return std::string("error: ") + Error_GetLastText();
        if (m_path != CodePath::Tree && unit.bytecode != nullptr) {
            char verdict[256] = "";
            const VMVerifyLimits limits = VerifyLimits();
            if (!VM_VerifyCode(unit.bytecode->data, unit.bytecode->size, limits, verdict, sizeof verdict))
                return std::string("error: the generated code fails its check: ") + verdict;
        }
        g_WatchError = false;
        VM_ClearLastError();
        g_VMDebugActive = m_path == CodePath::Handlers;
        const bool ok = Code_Execute(m_self->Handle(), m_other->Handle(), &unit, result);
        g_VMDebugActive = false;
        if (leftError != nullptr)
            *leftError = !ok || g_WatchError;
        if (g_WatchError)
            return std::string("error: ") + VM_LastErrorText();
        if (!ok)
            return std::string("error: ") + Error_GetLastText();
        return "";
    }

    // The self variable `name` as text ("unset" when it holds nothing readable).
    std::string SelfText(const char* name) { return VariableText(*m_self, name); }
    static std::string VariableText(FakeInstance& instance, const char* name)
    {
        ScriptValue value = ScriptValue::Real(0);
        const bool found = instance.variables.GetVar(Code_Variable_FindOrAdd(name), -1, &value);
        const std::string text = found ? CodeValueText(value) : "unset";
        ScriptValue::Free(&value);
        return text;
    }

    // The limits generated code is checked against: every name known now, and the run-time texts.
    static VMVerifyLimits VerifyLimits()
    {
        VMVerifyLimits limits;
        limits.stringCount = VMGen_RuntimeStringEnd();
        limits.builtinVariableCount = Variable_BuiltInCount();
        limits.userVariableCount = Code_Variable_Count();
        limits.builtinCount = Code_Function_Count();
        limits.scriptCount = Script_Count();
        return limits;
    }

private:
    CodePath m_path;
    uint8_t m_savedBytecode = 1;
    uint8_t m_savedUnset = 0;
    std::unique_ptr<CFakeWorld> m_world;
    FakeInstance* m_self = nullptr;
    FakeInstance* m_other = nullptr;
};
