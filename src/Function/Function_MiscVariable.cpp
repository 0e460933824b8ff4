// Variables by name: the globals and the calling instance's variables, whole or one element.
#include "Code/Code_Error.h"
#include "Code/Code_ErrorText.h"
#include "Code/Code_Variable.h"
#include "Function/Function_Misc.h"
#include "Object/Instance_World.h"
#include "Variable/Variable_BuiltIn.h"
#include "Variable/Variable_Main.h"

namespace {

bool IsIdentifier(const char* text)
{
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (!letter(text[0]))
        return false;
    for (const char* at = text + 1; *at != '\0'; ++at) {
        if (!letter(*at) && !(*at >= '0' && *at <= '9'))
            return false;
    }
    return true;
}

// The text of the name argument when it is a variable name; otherwise a report (a text that is
// not a name only when `reportBadName`) and nullptr. Nothing is added to the name table here.
const char* NameOf(const ScriptValue* arg, bool reportBadName)
{
    const char* name = Function_TextOf(arg);
    if (name == nullptr) {
        Error_ShowAction(Error_FormatText("%s :: variable name must be a string", Function_Name()).c_str(), false);
        return nullptr;
    }
    if (!IsIdentifier(name)) {
        if (reportBadName)
            Error_ShowAction(Error_FormatText("%s :: \"%s\" is not a variable name", Function_Name(), name).c_str(),
                             false);
        return nullptr;
    }
    return name;
}

// The id of the name argument, the name registered as a user variable when it is new; -1 after a
// report when the argument is no name.
int32_t VariableIdOf(const ScriptValue* arg)
{
    const char* name = NameOf(arg, true);
    return name != nullptr ? Code_Variable_GetId(name) : -1;
}

// Checks one index of an array form: 0 to 31999, else a report.
bool IndexInRange(int32_t index)
{
    if (index >= ARRAY_ROW_STRIDE) {
        Error_ShowAction("Array index >= 32000", false);
        return false;
    }
    if (index < 0) {
        // A negative index would name the whole variable (-1) or turn it into an empty array.
        Error_ShowAction("Negative array index", false);
        return false;
    }
    return true;
}

// The packed index of the array arguments from `first` on (one or two of them); false after a
// report when one is not a number or out of range.
bool PackedIndexOf(const ScriptValue* args, int32_t first, int32_t dimensions, int32_t* packed)
{
    int32_t row = 0, column = 0;
    if (!Function_IntArg(args, first, &row) || !IndexInRange(row))
        return false;
    if (dimensions == 1) {
        *packed = row;
        return true;
    }
    if (!Function_IntArg(args, first + 1, &column) || !IndexInRange(column))
        return false;
    *packed = row * ARRAY_ROW_STRIDE + column;
    return true;
}

// A plain read addresses element [0, 0]; a variable of the list that holds no array is read whole
// instead of being the fatal not-an-array error. Builtin variables of self are never in the list.
int32_t PlainIndexIn(const CVariableList* list, int32_t id)
{
    const VariableNode* node = list != nullptr ? list->Find(id) : nullptr;
    return node != nullptr && node->value.Kind() != VALUE_ARRAY ? -1 : 0;
}

// A plain write stores the value whole: only a variable of the list that holds an array takes it
// into element [0, 0]. Storing into [0, 0] of a plain variable would make it an array that the
// script's own arithmetic on it (`hits += 1`) then refuses as fatal.
int32_t PlainWriteIndexIn(const CVariableList* list, int32_t id)
{
    const VariableNode* node = list != nullptr ? list->Find(id) : nullptr;
    return node != nullptr && node->value.Kind() == VALUE_ARRAY ? 0 : -1;
}

// Where the builtins of one scope read and write.
struct Scope {
    bool (*read)(CGameInstance* self, int32_t id, int32_t index, ScriptValue* out);
    void (*write)(CGameInstance* self, int32_t id, int32_t index, const ScriptValue* value);
    CVariableList* (*list)(CGameInstance* self);
    bool builtinsOfSelf;  // builtin variable names reach self's builtin variables
};

constexpr Scope kGlobal = {
    [](CGameInstance*, int32_t id, int32_t index, ScriptValue* out) { return Variable_GetGlobal(id, index, out); },
    [](CGameInstance*, int32_t id, int32_t index, const ScriptValue* value) { Variable_SetGlobal(id, index, value); },
    [](CGameInstance*) { return Variable_Globals(); },
    false,
};

// Without a calling instance a read gives real 0 and a write does nothing.
constexpr Scope kLocal = {
    [](CGameInstance* self, int32_t id, int32_t index, ScriptValue* out) {
        return self != nullptr && Variable_GetValue(self, id, index, out);
    },
    [](CGameInstance* self, int32_t id, int32_t index, const ScriptValue* value) {
        if (self != nullptr)
            Variable_SetValue(self, id, index, value);  // a read-only builtin variable stays as it is
    },
    [](CGameInstance* self) { return Instance_GetVariables(self); },
    true,
};

void GetVariable(const Scope& scope, ScriptValue* result, CGameInstance* self, int32_t argc, ScriptValue* args,
         int32_t dimensions)
{
    int32_t packed = 0;
    if (!Function_ArgCountIs(argc, 1 + dimensions))
        return;
    const int32_t id = VariableIdOf(&args[0]);
    if (id < 0 || (dimensions > 0 && !PackedIndexOf(args, 1, dimensions, &packed)))
        return;
    if (dimensions == 0)
        packed = PlainIndexIn(scope.list(self), id);
    scope.read(self, id, packed, result);
}

void SetVariable(const Scope& scope, CGameInstance* self, int32_t argc, ScriptValue* args, int32_t dimensions)
{
    int32_t packed = 0;
    if (!Function_ArgCountIs(argc, 2 + dimensions))
        return;
    const int32_t id = VariableIdOf(&args[0]);
    if (id < 0 || (dimensions > 0 && !PackedIndexOf(args, 1, dimensions, &packed)))
        return;
    // Builtin variables of self (ids below the user ones) are set through their setter at element 0.
    if (dimensions == 0 && !(scope.builtinsOfSelf && id < USER_VARIABLE_FIRST_ID))
        packed = PlainWriteIndexIn(scope.list(self), id);
    scope.write(self, id, packed, &args[1 + dimensions]);
}

// 1 when the variable is there: a user variable present in the list, or (for self) a builtin
// variable that can be read. A test never adds the name to the name table.
void Exists(ScriptValue* result, bool global, CGameInstance* self, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 1))
        return;
    const char* name = NameOf(&args[0], false);
    if (name == nullptr)
        return;
    bool present = false;
    const int32_t builtin = Variable_FindBuiltIn(name);
    if (global) {
        const int32_t id = builtin >= 0 ? builtin : Code_Variable_Find(name);
        present = id >= 0 && Variable_Globals()->Exists(id);
    } else if (self != nullptr && builtin >= 0) {
        const BuiltinVariable* row = Variable_GetBuiltIn(builtin);
        present = row != nullptr && row->getter != nullptr;
    } else if (self != nullptr) {
        const int32_t id = Code_Variable_Find(name);
        const CVariableList* list = Instance_GetVariables(self);
        present = id >= 0 && list != nullptr && list->Exists(id);
    }
    Function_SetReal(result, present ? 1.0 : 0.0);
}

}  // namespace

void F_VariableGlobalExists(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Exists(result, true, nullptr, argc, args);
}
void F_VariableGlobalGet(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    GetVariable(kGlobal, result, nullptr, argc, args, 0);
}
void F_VariableGlobalArrayGet(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    GetVariable(kGlobal, result, nullptr, argc, args, 1);
}
void F_VariableGlobalArray2Get(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    GetVariable(kGlobal, result, nullptr, argc, args, 2);
}
void F_VariableGlobalSet(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    SetVariable(kGlobal, nullptr, argc, args, 0);
}
void F_VariableGlobalArraySet(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    SetVariable(kGlobal, nullptr, argc, args, 1);
}
void F_VariableGlobalArray2Set(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    SetVariable(kGlobal, nullptr, argc, args, 2);
}

void F_VariableLocalExists(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Exists(result, false, self, argc, args);
}
void F_VariableLocalGet(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    GetVariable(kLocal, result, self, argc, args, 0);
}
void F_VariableLocalArrayGet(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    GetVariable(kLocal, result, self, argc, args, 1);
}
void F_VariableLocalArray2Get(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    GetVariable(kLocal, result, self, argc, args, 2);
}
void F_VariableLocalSet(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    SetVariable(kLocal, self, argc, args, 0);
}
void F_VariableLocalArraySet(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    SetVariable(kLocal, self, argc, args, 1);
}
void F_VariableLocalArray2Set(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    SetVariable(kLocal, self, argc, args, 2);
}
