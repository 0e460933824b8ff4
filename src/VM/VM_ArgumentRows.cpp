#include "VM/VM_ArgumentRows.h"

#include <cstdio>

VMArgumentRows g_VMArgumentRows = {VM_ARGUMENT_ROWS_UNKNOWN, {}, {}};

namespace {

// Far enough below every id that no id lands in the slot range: no row is an argument.
constexpr int32_t kNoRows = -1000;

}  // namespace

void VM_LearnArgumentRows()
{
    VMArgumentRows rows{kNoRows, {}, {}};
    const int32_t first = Variable_FindBuiltIn("argument0");
    if (first >= 0) {
        rows.first = first;
        // The rows are registered in order; a name elsewhere ends what is learnt.
        for (int32_t k = 0; k < CODE_ARGUMENT_SLOTS; ++k) {
            char name[16];
            snprintf(name, sizeof(name), "argument%d", k);
            const BuiltinVariable* row = Variable_GetBuiltIn(first + k);
            if (Variable_FindBuiltIn(name) != first + k || row == nullptr)
                break;
            rows.getters[k] = row->getter;
            rows.rows[k] = row->getter != nullptr ? row : nullptr;
        }
    }
    g_VMArgumentRows = rows;
}

void VM_ForgetArgumentRows()
{
    g_VMArgumentRows = VMArgumentRows{VM_ARGUMENT_ROWS_UNKNOWN, {}, {}};
}
