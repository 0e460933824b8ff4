// A builtin's registered handler, as the benchmarks call builtins the way a script does: the
// family is registered (through `registerFamily`) when the name is not known yet.
#pragma once

#include "Code/Code_Function.h"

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
