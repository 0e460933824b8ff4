// The tree interpreter ("-oldexec"): runs a compiled statement tree (Code_Tree.h) directly. One
// run context per run of a unit; a run that calls a script or a builtin that runs code nests
// another run with its own context. Every error is recorded as a compile-style error at the
// position of the node that failed (Error_CompileError), so that the report shows its line and
// column. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "Code/Code_Tree.h"
#include "Value/Code_Value.h"
#include "Variable/Variable_Main.h"

class CCode;
class CGameInstance;

// What a statement answers.
enum CodeRunResult : int32_t {
    CODE_RUN_NORMAL = 0,
    CODE_RUN_ERROR = -1,  // the error is recorded
    CODE_RUN_EXIT = -2,   // exit, and return
    CODE_RUN_BREAK = -3,
    CODE_RUN_CONTINUE = -4,
};

struct CodeRunContext {
    CGameInstance* self = nullptr;
    CGameInstance* other = nullptr;
    std::unique_ptr<CVariableList> locals;  // made by the first store into a local
    const CCode* unit = nullptr;            // for error positions
};

// Runs a program's root: an empty program does nothing, a statement list runs, anything else is
// "This is not a program.". `result` is the statement result value: what return (or the last
// call statement) left in it.
int32_t Code_ExecProgram(CodeRunContext* ctx, const CodeNode& root, ScriptValue* result);
// Runs one statement; `result` receives what a call or return statement produces.
int32_t Code_ExecStatement(CodeRunContext* ctx, const CodeNode& node, ScriptValue* result);
// Evaluates an expression into `result`, which is released first. CODE_RUN_NORMAL or
// CODE_RUN_ERROR.
int32_t Code_EvalExpression(CodeRunContext* ctx, const CodeNode& node, ScriptValue* result);
// A call of a builtin, a script or an extension function; `result` as for expressions.
int32_t Code_EvalFunctionCall(CodeRunContext* ctx, const CodeNode& node, ScriptValue* result);

// Statements with files of their own.
int32_t Code_ExecAssignment(CodeRunContext* ctx, const CodeNode& node);
int32_t Code_ExecLoop(CodeRunContext* ctx, const CodeNode& node, ScriptValue* result);  // while, do, for, repeat
int32_t Code_ExecWith(CodeRunContext* ctx, const CodeNode& node, ScriptValue* result);
int32_t Code_ExecSwitch(CodeRunContext* ctx, const CodeNode& node, ScriptValue* result);

// A variable named by a variable node: its id, instance value and packed index (-1: the whole
// value).
struct CodeVariableRef {
    int32_t id = 0;
    int32_t instance = 0;
    int32_t index = -1;
    int32_t position = 0;
};
// Evaluates the target and the indices of a variable node (kind 7 or 8).
int32_t Code_ResolveVariable(CodeRunContext* ctx, const CodeNode& node, CodeVariableRef* ref);
// Reads the variable into `out` (released first). A variable never set reads as the unset-variable
// option says (Variable_ReadUnset); any other failed read is "Unknown variable <name>".
int32_t Code_ReadVariable(CodeRunContext* ctx, const CodeVariableRef& ref, ScriptValue* out);
// Stores a copy of `value` in the variable; a store the target refuses is "Cannot assign to the
// variable".
int32_t Code_WriteVariable(CodeRunContext* ctx, const CodeVariableRef& ref, const ScriptValue* value);

// Evaluates an expression that must give a real: `typeError` otherwise.
int32_t Code_EvalReal(CodeRunContext* ctx, const CodeNode& node, const char* typeError, double* out);
// Records `message` at `position` of the running unit; answers CODE_RUN_ERROR.
int32_t Code_RunError(const CodeRunContext* ctx, int32_t position, const char* message);
// Releases a value and leaves it holding real 0.
void Code_ResetValue(ScriptValue* value);

// False when the native stack has too little room left for another nested step; the interpreter
// then stops with CODE_RUN_TOO_DEEP instead of overflowing it.
bool Code_TreeStackLeft();
constexpr const char* CODE_RUN_TOO_DEEP = "Stack overflow: code or script calls nested too deeply.";
// Counts a loop iteration; every so many the window messages are pumped, so long loops keep the
// window alive.
void Code_TreeCountIteration();
