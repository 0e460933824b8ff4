// The builtin-function table: one row per builtin, registered by name once at start-up and then
// addressed by its row index. Also the numbering of function ids shared by the compiler, the
// bytecode and the interpreters, and the typed argument getters of the builtin handlers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Value/Code_Value.h"

class CGameInstance;

// Function ids: a builtin's row index, a script's index + 100000 or an extension function's
// index + 500000.
constexpr int32_t FUNCTION_SCRIPT_BASE = 100000;
constexpr int32_t FUNCTION_EXTENSION_BASE = 500000;
// Answer of Code_Function_ArgCount for an id that names nothing.
constexpr int32_t FUNCTION_NO_SUCH_ID = -100;
// The name field holds at most 63 characters and the terminating zero.
constexpr int32_t BUILTIN_NAME_SIZE = 64;

// A builtin: writes its result into `result` (which the caller set to real 0). The caller owns
// the arguments and releases them after the call.
using BuiltinHandler = void (*)(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc,
                                ScriptValue* args);

// The quick form of a builtin that only reads its arguments, which a statement calling it may call
// in its stead: true, having done what the handler does, when the handler's result would be a
// real (in `*out`); false, having done nothing, for anything else (an error to report, a result
// of another kind), which the handler then does.
using BuiltinQuick = bool (*)(const ScriptValue* args, int32_t count, double* out);

struct BuiltinEntry {
    char name[BUILTIN_NAME_SIZE];
    BuiltinHandler handler;
    int32_t argCount;   // -1: any number, the handler checks
    int32_t callCount;  // -1 at registration; the tree interpreter counts its calls
    // The handler only reads its arguments (it neither keeps, frees, moves nor changes them),
    // runs no script code and changes no variable: the machine may lend it an array element's
    // value without a copy, and a fused statement may call it keeping the variables' places.
    bool onlyReads;
    BuiltinQuick quick;  // nullptr: none (only a builtin that only reads its arguments has one)
};

// Appends a row and answers the row count. Duplicates are kept (lookups find the first). A null
// name or one of 64 characters or more is refused with a console line: no row is added.
int32_t Code_Function_Add(const char* name, BuiltinHandler handler, int32_t argCount, bool onlyReads = false,
                          BuiltinQuick quick = nullptr);
// Gives the first row named exactly `name` the new handler (which is not taken to only read its
// arguments, and has no quick form); false when no row has the name.
bool Code_Function_Replace(const char* name, BuiltinHandler handler);
// Resolves a name to a function id: a script first, then an extension function, then the first
// builtin row of that exact name. False with id -1 for a null, empty or unknown name.
bool Code_Function_Find(const char* name, int32_t* id);
// The argument count a call is checked against: an extension function's, -1 for a script, a
// builtin's row count, FUNCTION_NO_SUCH_ID for anything else.
int32_t Code_Function_ArgCount(int32_t id);
// The compiler's message for a call of id with `given` arguments where it takes another count:
// "Wrong number of arguments to function or script. draw_text takes 3 arguments, not 2."
void Code_Function_CountMessage(int32_t id, int32_t given, char* out, size_t size);
// The rows and their count, kept by Code_Function.cpp: read them through Code_Function_Get.
extern BuiltinEntry* g_BuiltinRows;
extern int32_t g_BuiltinRowCount;
// Moves on whenever a row is added, replaced or dropped (and so whenever the rows move): a row's
// address and what it says, once checked, hold while it stands.
extern uint32_t g_BuiltinGeneration;

// The row of a builtin index, or nullptr. Inline: every builtin call looks its row up.
inline BuiltinEntry* Code_Function_Get(int32_t index)
{
    return index >= 0 && index < g_BuiltinRowCount ? &g_BuiltinRows[index] : nullptr;
}
int32_t Code_Function_Count();
// Drops the rows from `count` on, undoing the registrations made since the table had `count`
// rows; a count outside the rows in use changes nothing.
void Code_Function_Truncate(int32_t count);
// Frees the table (shutdown).
void Code_Function_Free();

// The row of the builtin the virtual machine called last (its call handler sets it before every
// builtin call); the argument getters name it in their errors. nullptr before any call.
extern BuiltinEntry* g_CurrentBuiltin;

// Argument getters of the builtin handlers: they read `arg` by its kind. A kind the getter does
// not accept is the fatal run-time error "%s argument %d incorrect type expecting a Number or
// Pointer" (the current builtin's name, `argNumber`), and then the value in brackets is answered.
intptr_t Arg_GetPointerInt(const ScriptValue* arg, int32_t argNumber);  // (-1)
int32_t Arg_GetInt32(const ScriptValue* arg, int32_t argNumber);        // (0)
int64_t Arg_GetInt64(const ScriptValue* arg, int32_t argNumber);        // (0)
double Arg_GetReal(const ScriptValue* arg, int32_t argNumber);          // (0.0)
float Arg_GetFloat(const ScriptValue* arg, int32_t argNumber);          // (0.0f)
void* Arg_GetPointer(const ScriptValue* arg, int32_t argNumber);        // (nullptr)
// The text of a string argument ("" for the empty string); any other kind is the fatal error
// "%s argument %d incorrect type expecting a String" and nullptr.
const char* Arg_GetString(const ScriptValue* arg, int32_t argNumber);
// The kind (low 24 bits of the kind word); never fails.
uint32_t Arg_GetKind(const ScriptValue* arg);
