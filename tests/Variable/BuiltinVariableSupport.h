// Helpers of the builtin-variable tests: the whole table registered for a test and emptied
// after it, and reads and writes of a variable by name.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Value/Code_Value.h"
#include "Object/Instance_World.h"
#include "Variable/Variable_BuiltIn.h"
#include "Variable/Variable_Main.h"
#include "Variable_World/Variable_RunGlobals.h"

// Registers every builtin variable; empties the table again on destruction.
class CBuiltinTable {
public:
    CBuiltinTable() { Variable_Init(); }
    ~CBuiltinTable()
    {
        Variable_ClearBuiltIns();
        Variable_ResetRunGlobals();
        IO_Clear();
    }
    CBuiltinTable(const CBuiltinTable&) = delete;
    CBuiltinTable& operator=(const CBuiltinTable&) = delete;
};

inline int32_t BuiltinId(const char* name)
{
    const int32_t id = Variable_FindBuiltIn(name);
    EXPECT_GE(id, 0) << name;
    return id;
}

// Writes a value; answers what the write answered.
inline bool BuiltinSet(CGameInstance* self, const char* name, const ScriptValue& value, int32_t index = -1)
{
    return Variable_SetValue(self, BuiltinId(name), index, &value);
}
inline bool BuiltinSet(CGameInstance* self, const char* name, double value, int32_t index = -1)
{
    return BuiltinSet(self, name, ScriptValue::Real(value), index);
}

// Reads a real (NaN when the read fails or gives another kind).
inline double BuiltinReal(CGameInstance* self, const char* name, int32_t index = -1)
{
    ScriptValue value = ScriptValue::Real(0);
    const bool ok = Variable_GetValue(self, BuiltinId(name), index, &value);
    const double real = ok && value.Kind() == VALUE_REAL ? value.real : std::nan("");
    ScriptValue::Free(&value);
    return real;
}

// Reads a text ("<not a string>" otherwise).
inline std::string BuiltinText(CGameInstance* self, const char* name, int32_t index = -1)
{
    ScriptValue value = ScriptValue::Real(0);
    const bool ok = Variable_GetValue(self, BuiltinId(name), index, &value);
    std::string text = "<not a string>";
    if (ok && value.Kind() == VALUE_STRING)
        text = value.text != nullptr ? value.text : "";
    ScriptValue::Free(&value);
    return text;
}
