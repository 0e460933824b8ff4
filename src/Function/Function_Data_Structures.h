// The "DS.." builtin family: stacks, queues, lists, maps, priority queues and grids addressed by
// integer ids (InitDataStructureFunctions, Function/Function_DataInterface.h, registers it). Each kind registers
// its builtins from its own file, in the family's order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Code/Code_Function.h"

// One row of a kind's registration.
struct DsBuiltin {
    const char* name;
    BuiltinHandler handler;
    int32_t argCount;  // -1: any number
    bool onlyReads = false;  // BuiltinEntry::onlyReads
    BuiltinQuick quick = nullptr;  // BuiltinEntry::quick
};

// Registers the rows in order.
template <size_t N> void Ds_Register(const DsBuiltin (&rows)[N])
{
    for (const DsBuiltin& row : rows)
        Code_Function_Add(row.name, row.handler, row.argCount, row.onlyReads, row.quick);
}

void Ds_RegisterShared();
void Ds_RegisterStack();
void Ds_RegisterQueue();
void Ds_RegisterList();
void Ds_RegisterMap();
void Ds_RegisterPriority();
void Ds_RegisterGrid();
