// The rows of the builtin variables argument0 to argument15, learnt from the table, so the
// dispatch loop can read a real argument straight from its slot instead of through the row's
// getter. A row counts only while it still has the getter it was learnt with.
#pragma once

#include <cstdint>

#include "Code/Code_Arguments.h"
#include "Variable/Variable_BuiltIn.h"

struct VMArgumentRows {
    int32_t first;  // the id of argument0; kUnknown before the table was read
    BuiltinGetter getters[CODE_ARGUMENT_SLOTS];
    // The rows themselves, those with a getter: the table's rows never move, and a row cleared
    // or registered anew shows it by its getter.
    const BuiltinVariable* rows[CODE_ARGUMENT_SLOTS];
};
extern VMArgumentRows g_VMArgumentRows;

constexpr int32_t VM_ARGUMENT_ROWS_UNKNOWN = -2000;

// Reads the table (once per program cycle, at the first push of a builtin variable).
void VM_LearnArgumentRows();
// Forgets what was learnt: the table is filled again at each program cycle.
void VM_ForgetArgumentRows();

// The slot that the row (of id `id`) reads as argumentK, or -1.
inline int32_t VM_ArgumentSlotOf(int32_t id, const BuiltinVariable* row)
{
    if (g_VMArgumentRows.first == VM_ARGUMENT_ROWS_UNKNOWN)
        VM_LearnArgumentRows();
    const auto slot = static_cast<uint32_t>(id - g_VMArgumentRows.first);
    if (slot >= static_cast<uint32_t>(CODE_ARGUMENT_SLOTS) || g_VMArgumentRows.getters[slot] == nullptr ||
        row->getter != g_VMArgumentRows.getters[slot])
        return -1;
    return static_cast<int32_t>(slot);
}

// The slot that the builtin variable `id` of the table reads as argumentK, or -1; the same answer
// as VM_ArgumentSlotOf with the table's row, without a call into the table.
inline int32_t VM_ArgumentSlotOfId(int32_t id)
{
    if (g_VMArgumentRows.first == VM_ARGUMENT_ROWS_UNKNOWN)
        VM_LearnArgumentRows();
    const auto slot = static_cast<uint32_t>(id - g_VMArgumentRows.first);
    if (slot >= static_cast<uint32_t>(CODE_ARGUMENT_SLOTS))
        return -1;
    // A row is kept only with a getter, so a row still holding it has one.
    const BuiltinVariable* row = g_VMArgumentRows.rows[slot];
    if (row == nullptr || row->getter != g_VMArgumentRows.getters[slot])
        return -1;
    return static_cast<int32_t>(slot);
}
