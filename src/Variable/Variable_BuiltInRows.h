// The rows of the builtin-variable table as each group of variables provides them, and the
// getter and setter shapes that many rows share. The registration (Variable_BuiltInInit.cpp)
// takes the rows by name in their fixed order.
#pragma once

#include <cstdint>

#include "Object/Instance_Main.h"
#include "Variable/Variable_BuiltIn.h"
#include "Variable/Variable_BuiltInValue.h"

struct BuiltinRow {
    const char* name;
    BuiltinGetter getter;
    BuiltinSetter setter;  // nullptr: read-only
};

struct BuiltinRowSpan {
    const BuiltinRow* rows;
    int32_t count;
};

template <int32_t N> constexpr BuiltinRowSpan BuiltinRows(const BuiltinRow (&rows)[N])
{
    return BuiltinRowSpan{rows, N};
}

// The groups.
BuiltinRowSpan VariableRows_InstanceMotion();  // position, motion, identity, alarms, flags, depth, box
BuiltinRowSpan VariableRows_InstanceImage();   // sprite, image, mask, path, timeline
BuiltinRowSpan VariableRows_InstancePhysics();
BuiltinRowSpan VariableRows_Arguments();
BuiltinRowSpan VariableRows_Game();  // folders, score, input, time, events, errors, display
BuiltinRowSpan VariableRows_Room();  // room, backgrounds, views

// A getter or setter without an instance (code run for no one) fails: real 0 / nothing written.
inline bool BuiltIn_NoInstance(ScriptValue* out)
{
    *out = ScriptValue::Real(0.0);
    return false;
}

// Instance fields read as a real, and written as stored (single precision / rounded / on-off).
template <typename T, T CGameInstance::*Field> bool BuiltIn_GetField(CGameInstance* self, int32_t, ScriptValue* out)
{
    if (self == nullptr)
        return BuiltIn_NoInstance(out);
    return BuiltIn_Result(out, static_cast<double>(self->*Field));
}

template <float CGameInstance::*Field>
bool BuiltIn_SetFloatField(CGameInstance* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    self->*Field = BuiltIn_Float(value);
    return true;
}

template <int32_t CGameInstance::*Field>
bool BuiltIn_SetRoundedField(CGameInstance* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    self->*Field = BuiltIn_RoundFloat(value);
    return true;
}

// Instance setters that take one float: x.SetSpeed and the like.
template <void (CGameInstance::*Setter)(float)>
bool BuiltIn_CallFloatSetter(CGameInstance* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    (self->*Setter)(BuiltIn_Float(value));
    return true;
}
