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
    // The byte offset in self of the float field the getter reads as a real, when that is all it
    // does; -1 otherwise.
    int32_t floatOffset = -1;
    BuiltinReader reader = nullptr;  // the getter's read as a plain real (Variable_BuiltIn.h)
    BuiltinWriter writer = nullptr;  // the setter's write of a real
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

// The byte offset of an instance field, measured on one block of storage laid out as an
// instance (never constructed: only the member's address is formed).
inline int32_t BuiltIn_FieldOffset(float CGameInstance::*field)
{
    alignas(CGameInstance) static unsigned char probe[sizeof(CGameInstance)];
    auto* instance = reinterpret_cast<CGameInstance*>(probe);
    return static_cast<int32_t>(reinterpret_cast<unsigned char*>(&(instance->*field)) - probe);
}

// A row whose getter reads a float field of self as a real: the machine reads the field itself.
template <float CGameInstance::*Field>
BuiltinRow BuiltIn_FloatFieldRow(const char* name, BuiltinSetter setter, BuiltinWriter writer = nullptr)
{
    return BuiltinRow{name, BuiltIn_GetField<float, Field>, setter, BuiltIn_FieldOffset(Field), nullptr, writer};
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
