// Result writers shared by the multiplayer handlers. They write the result's kind and payload
// over the fresh real 0 the caller set.
#pragma once

#include "Platform/MemoryManager.h"
#include "Value/Code_Value.h"

// A string result holding a new copy of `text` (the empty text for nullptr, never a null text).
inline void DPlay_SetText(ScriptValue* result, const char* text)
{
    result->text = MEM_STRDUP(text != nullptr ? text : "");
    result->kind = VALUE_STRING;
}

inline void DPlay_SetReal(ScriptValue* result, double x)
{
    result->real = x;
    result->kind = VALUE_REAL;
}
