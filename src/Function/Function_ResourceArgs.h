// Argument and result conventions of the "Resource.." family: indices and integer fields are the
// argument rounded to the nearest integer (halves to even), flags are true at 0.5 and above (or
// strictly above 0.5 where a builtin says so), texts are string arguments (any other kind is an
// empty text), names answer "<undefined>" for an index that names nothing.
#pragma once

#include <cmath>

#include "Function/Function_Args.h"

inline int32_t Resource_Int(const ScriptValue* args, int32_t i)
{
    return Function_RoundInt32(Function_Real(args, i));
}
// Truncated toward zero, for the few arguments that are cut rather than rounded.
inline int32_t Resource_Trunc(const ScriptValue* args, int32_t i)
{
    return Function_TruncInt32(Function_Real(args, i));
}
inline bool Resource_Flag(const ScriptValue* args, int32_t i)
{
    return Function_Real(args, i) >= 0.5;
}
inline bool Resource_FlagAbove(const ScriptValue* args, int32_t i)
{
    return Function_Real(args, i) > 0.5;
}
// The text of a string argument; "" for a value of any other kind.
inline const char* Resource_Text(const ScriptValue* args, int32_t i)
{
    const char* text = args[i].Kind() == VALUE_STRING ? Function_TextOf(&args[i]) : nullptr;
    return text != nullptr ? text : "";
}
// The result becomes a copy of the name ("<undefined>" for nullptr).
inline void Resource_SetName(ScriptValue* result, const char* name)
{
    Function_SetText(result, name != nullptr ? name : "<undefined>");
}
// A getter's answer: the field of the resource (nullptr: the index named none), -1 when none.
template <typename T, typename Field> void Resource_SetField(ScriptValue* result, const T* resource, Field field)
{
    Function_SetReal(result, resource != nullptr ? static_cast<double>(field(*resource)) : -1.0);
}
// A setter: changes the resource; nothing when the index named none.
template <typename T, typename Change> void Resource_Modify(T* resource, Change change)
{
    if (resource != nullptr)
        change(*resource);
}
// -1 and the console line "unsupported function", for the builtins this platform does not offer.
void Resource_Unsupported(ScriptValue* result);
