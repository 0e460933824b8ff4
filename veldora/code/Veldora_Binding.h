// What veldora's compiled scripts and events use to reach the run-time: values that free
// themselves, the truth and comparison rules, own variables by slot, builtin variables and
// builtin functions by their name records (VName::, VFunc::, ids read at each use), with blocks,
// in-line array reads, the compound assignments and direct script calls. Run-time errors are
// fatal (Error_RuntimeFatal): the game then ends, and the helper that raised one goes on with
// real 0 so that the calling code never touches anything it should not. Main thread only.
// It is the game code's one way in: no other file of veldora's code includes a run-time header, so
// the run-time headers below (among them the typed bodies of the builtins the game calls directly,
// with their own checks and reports) are all the game sees of the run-time.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <vector>

#include "Code/Code_Compiled.h"
#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Code/Code_Main.h"
#include "Code/Code_Stop.h"
#include "Function/Function_Data_Structures_Grid.h"
#include "Function/Function_Data_Structures_Pools.h"
#include "Function/Function_Data_Structures_Typed.h"
#include "Function/Function_Game.h"
#include "Function/Function_GraphicsTyped.h"
#include "Function/Function_Interaction.h"
#include "Function/Function_Math.h"
#include "Function/Function_Type.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Run/Run_Commands.h"
#include "Support/Support_DSGrid.h"
#include "Support/Support_DSTables.h"
#include "VM/VM_CompareRules.h"
#include "VM/VM_Compiled.h"
#include "Value/Code_Value.h"
#include "Value/Value_Epsilon.h"
#include "Variable/Variable_Main.h"
#include "Variable/Variable_Slots.h"
#include "Variable_World/Variable_SlotTarget.h"

// veldora's own lists come after the run-time's headers, which they use.
#include "Veldora_Assets.h"
#include "Veldora_Names.h"

// A value that frees what it holds at scope end; real 0 when made. A copy is a deep copy (texts
// duplicated, an array a private copy).
class CValue {
public:
    CValue() : m_value(ScriptValue::Real(0.0)) {}
    CValue(double real) : m_value(ScriptValue::Real(real)) {}
    CValue(const char* text) : m_value(ScriptValue::String(text)) {}
    explicit CValue(const ScriptValue& value) : CValue() { ScriptValue::Assign(&m_value, &value); }
    CValue(const CValue& other) : CValue() { ScriptValue::Assign(&m_value, &other.m_value); }
    ~CValue() { ScriptValue::Free(&m_value); }

    CValue& operator=(const CValue& other) { return *this = other.m_value; }
    CValue& operator=(const ScriptValue& value);
    CValue& operator=(double real);
    CValue& operator=(const char* text);

    // The real (an integer kind converted); 0 for a text, an array or undefined.
    double Real() const;
    bool IsText() const { return m_value.Kind() == VALUE_STRING; }
    // The text; "" for a value that is not one.
    const char* Text() const { return IsText() && m_value.text != nullptr ? m_value.text : ""; }
    ScriptValue& Value() { return m_value; }
    const ScriptValue& Value() const { return m_value; }
    ScriptValue* Ptr() { return &m_value; }

private:
    ScriptValue m_value;
};

// The number a value holds: its real, an integer kind converted; 0 for a text, an array or undefined.
inline double V_Real(const ScriptValue& value)
{
    return value.Kind() == VALUE_REAL ? value.real : Value_NumberAsReal(&value);
}

inline double CValue::Real() const
{
    return V_Real(m_value);
}

// Truth: a real above 0.5 (other kinds by their number, a text is false).
inline bool V_True(double real)
{
    return real > 0.5;
}
inline bool V_True(const ScriptValue& value)
{
    return V_True(V_Real(value));
}

// Comparisons as the run-time's: reals by their difference against the comparison epsilon, texts
// by strcmp; a text and a number are neither equal nor less.
bool V_Compare(uint8_t opcode, const ScriptValue& a, const ScriptValue& b);
inline bool V_Equal(double a, double b)
{
    return VM_CompareDifference(VM_OP_SEQ, a - b, Math_GetEpsilon());
}
inline bool V_Less(double a, double b)
{
    return VM_CompareDifference(VM_OP_SLT, a - b, Math_GetEpsilon());
}
inline bool V_Equal(const ScriptValue& a, const ScriptValue& b)
{
    return V_Compare(VM_OP_SEQ, a, b);
}
inline bool V_Less(const ScriptValue& a, const ScriptValue& b)
{
    return V_Compare(VM_OP_SLT, a, b);
}

// Stores into a value, freeing what it held.
void V_Set(ScriptValue& target, const ScriptValue& value);
void V_Set(ScriptValue& target, double real);
void V_Set(ScriptValue& target, const char* text);
inline void V_Set(ScriptValue& target, const CValue& value)
{
    V_Set(target, value.Value());
}

// A scratch real 0 given where there is no value to reach (after the error that says why).
ScriptValue& Binding_Scratch();
// Reports a slot the instance (or the globals) does not have and answers the scratch value.
ScriptValue& Binding_MissingSlot(const char* owner, int32_t slot);

// Own variable `slot` of an instance: element `slot` of its slot array.
inline ScriptValue& Slot(CGameInstance* self, VSlot::Id slot)
{
    ScriptValue* slots = self != nullptr ? self->Slots() : nullptr;
    if (slots != nullptr && slot >= 0 && slot < self->SlotCount()) [[likely]]
        return slots[slot];
    return Binding_MissingSlot("the instance", slot);
}
// Global `slot`.
inline ScriptValue& Global(VGlobal::Id slot)
{
    ScriptValue* slots = Variable_GlobalSlots();
    if (slots != nullptr && slot >= 0 && slot < Variable_GlobalSlotCount()) [[likely]]
        return slots[slot];
    return Binding_MissingSlot("the globals", slot);
}
template <typename T> void SetSlot(CGameInstance* self, VSlot::Id slot, const T& value)
{
    V_Set(Slot(self, slot), value);
}
template <typename T> void SetGlobal(VGlobal::Id slot, const T& value)
{
    V_Set(Global(slot), value);
}

// Builtin variables of self by name record (index -1: the whole value, else a packed element).
CValue BuiltinGet(CGameInstance* self, const NameRef& ref, int32_t index = -1);
void BuiltinSet(CGameInstance* self, const NameRef& ref, int32_t index, const CValue& value);
// The same on a target (-3 all, an object index or an instance id): a read takes the first
// instance; a write goes to every one.
CValue BuiltinGetOn(int32_t target, const NameRef& ref, int32_t index = -1);
void BuiltinSetOn(int32_t target, const NameRef& ref, int32_t index, const CValue& value);
// Own variables of a target.
CValue SlotGetOn(int32_t target, VSlot::Id slot, int32_t index = -1);
void SlotSetOn(int32_t target, VSlot::Id slot, int32_t index, const CValue& value);

// Calls a builtin by name record; a name that resolved to nothing (id -1) does nothing and gives
// real 0.
CValue Call(const NameRef& ref, CGameInstance* self, CGameInstance* other, std::initializer_list<CValue> args = {});

// False once the game is being ended (a signal or a fatal error: a stop request, Code_Stop.h).
// Every loop of the compiled code whose rounds are not fixed by the code tests it, so that it
// ends as a machine run ends at its next backward jump; with blocks end by themselves.
//     while (Going() && ...) { ... }
inline bool Going()
{
    return !Code_StopRequested();
}

// A with block: self becomes each instance of the target in turn, other the old self; both are
// restored when the block is left, by break or return too. A stop request ends it.
//     for (With w(self, other, target); w.Next();) { ... }
class With {
public:
    With(CGameInstance*& self, CGameInstance*& other, int32_t target);
    ~With() { WithIterator_End(&m_iterator, m_self, m_other); }
    With(const With&) = delete;
    With& operator=(const With&) = delete;
    // True while there is an instance to run the body for (it is then self).
    bool Next();

private:
    WithIterator m_iterator;
    CGameInstance** m_self;
    CGameInstance** m_other;
    int32_t m_count;
    bool m_started = false;
};

// Reads element `index` (packed: row * 32000 + column) of an array value; an index outside it, or
// a value that is not an array, is fatal and reads real 0.
const ScriptValue& ArrayRead(const ScriptValue& value, int32_t index);

// Compound assignments on a value: a text += text appends; a text and a number cannot be added;
// *= and /= take reals only; -= leaves a value that is not a real as it is.
void V_AddAssign(ScriptValue& target, const ScriptValue& operand);
void V_AddAssign(ScriptValue& target, double operand);
void V_SubAssign(ScriptValue& target, double operand);
void V_MulAssign(ScriptValue& target, double operand);
void V_DivAssign(ScriptValue& target, double operand);
// The same with a value operand: a text operand of -=, *= or /= is the error of that operator.
void V_SubAssign(ScriptValue& target, const ScriptValue& operand);
void V_MulAssign(ScriptValue& target, const ScriptValue& operand);
void V_DivAssign(ScriptValue& target, const ScriptValue& operand);

// Calls a compiled script directly with temporaries of the arguments; its result starts as
// real 0. At most 16 arguments. While a stop request stands no script starts: the result is 0.
CValue CallScript(CompiledScriptFunction script, CGameInstance* self, CGameInstance* other,
                  std::initializer_list<CValue> args = {});
// Argument k of a compiled script; real 0 when the caller passed fewer.
const ScriptValue& Arg(int32_t argc, ScriptValue** args, int32_t k);
inline double ArgReal(int32_t argc, ScriptValue** args, int32_t k)
{
    return V_Real(Arg(argc, args, k));
}
