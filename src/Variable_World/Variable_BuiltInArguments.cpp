// The builtin variables of the running script call's arguments.
#include "Code/Code_Arguments.h"
#include "Code/Code_Error.h"
#include "Object/Event_Main.h"
#include "Variable_World/Variable_BuiltInRows.h"

namespace {

bool GetRelative(CGameInstance*, int32_t, ScriptValue* out)
{
    return BuiltIn_Result(out, g_ActionRelative);
}

bool GetArgument(CGameInstance*, int32_t index, ScriptValue* out)
{
    // Two limits apply. The number of arguments passed decides whether an error is reported, and
    // the number of slots decides whether one is read. With 3 arguments, index 5 is reported but
    // still lies within the slots.
    if (index < 0 || index >= g_ArgumentCount)
        Error_ShowAction("illegal access of argument, argument is not provided to script", true);
    // Past the sixteen slots there is nothing to read: the reported error leaves real 0.
    if (index < 0 || index >= CODE_ARGUMENT_SLOTS)
        return BuiltIn_Result(out, 0.0);
    *out = ScriptValue::Real(0.0);
    ScriptValue::Copy(out, &g_ArgumentSlots[index]);
    return true;
}

bool SetArgument(CGameInstance*, int32_t index, const ScriptValue* value)
{
    const int32_t slot = BuiltIn_Slot(index, CODE_ARGUMENT_SLOTS);
    // Both setters note the slot as written before they store the value.
    Code_NoteArgumentWritten(slot);
    // The index has already chosen the slot, so -1 is passed in place of an element index.
    // SetArgumentK passes its index on, because there K is the slot.
    ScriptValue::SetElement(&g_ArgumentSlots[slot], value, -1);
    return true;
}

// K fixes the slot at compile time, which leaves the script's index free to address an element of
// an array held in that argument.
template <int32_t K> bool GetArgumentK(CGameInstance*, int32_t index, ScriptValue* out)
{
    // An element out of range reads real 0, which GetElement leaves in `out`.
    *out = ScriptValue::Real(0.0);
    // K is not compared with g_ArgumentCount here, so this getter itself reports no missing
    // argument as GetArgument does.
    ScriptValue::GetElement(out, &g_ArgumentSlots[K], index);
    return true;
}

template <int32_t K> bool SetArgumentK(CGameInstance*, int32_t index, const ScriptValue* value)
{
    Code_NoteArgumentWritten(K);
    ScriptValue::SetElement(&g_ArgumentSlots[K], value, index);
    return true;
}

bool GetArgumentCount(CGameInstance*, int32_t, ScriptValue* out)
{
    return BuiltIn_Result(out, g_ArgumentCount);
}

// One number makes both the name and the slot, so they cannot drift apart: ARGUMENT_ROW(7) gives
// "argument7" with GetArgumentK<7> and SetArgumentK<7>. It must stay below CODE_ARGUMENT_SLOTS,
// since those templates index the slots unchecked.
#define ARGUMENT_ROW(k)                                                                                                \
    {                                                                                                                  \
        "argument" #k, GetArgumentK<k>, SetArgumentK<k>                                                                \
    }

// A row is a name, a getter and a setter, with nullptr where there is no setter.
const BuiltinRow kArgumentsRows[] = {
    {"argument_relative", GetRelative, nullptr},
    {"argument", GetArgument, SetArgument},
    ARGUMENT_ROW(0),
    ARGUMENT_ROW(1),
    ARGUMENT_ROW(2),
    ARGUMENT_ROW(3),
    ARGUMENT_ROW(4),
    ARGUMENT_ROW(5),
    ARGUMENT_ROW(6),
    ARGUMENT_ROW(7),
    ARGUMENT_ROW(8),
    ARGUMENT_ROW(9),
    ARGUMENT_ROW(10),
    ARGUMENT_ROW(11),
    ARGUMENT_ROW(12),
    ARGUMENT_ROW(13),
    ARGUMENT_ROW(14),
    ARGUMENT_ROW(15),
    {"argument_count", GetArgumentCount, nullptr},
};

#undef ARGUMENT_ROW

}  // namespace

// The table has static storage, so it outlives this call.
BuiltinRowSpan VariableRows_Arguments()
{
    return BuiltinRows(kArgumentsRows);
}
