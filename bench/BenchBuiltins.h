// A builtin's registered handler, as the benchmarks call builtins the way a script does: the
// family is registered (through `registerFamily`) when the name is not known yet.
#pragma once

#include <vector>

#include "Code/Code_Function.h"
#include "Value/Code_Value.h"

inline BuiltinHandler Bench_BuiltinHandler(const char* name, void (*registerFamily)())
{
    int32_t id = -1;
    if (!Code_Function_Find(name, &id))
        registerFamily();
    if (!Code_Function_Find(name, &id))
        return nullptr;
    const BuiltinEntry* entry = Code_Function_Get(id);
    return entry != nullptr ? entry->handler : nullptr;
}

// One call of a handler with the arguments, as a script makes it; the result is released and its
// real (0 when it is none) answered.
inline double Bench_CallBuiltin(BuiltinHandler handler, std::vector<ScriptValue>& args)
{
    ScriptValue result = ScriptValue::Real(0.0);
    handler(&result, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
    const double real = result.Kind() == VALUE_REAL ? result.real : 0.0;
    ScriptValue::Free(&result);
    return real;
}
