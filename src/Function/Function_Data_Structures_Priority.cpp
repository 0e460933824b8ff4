// The ds_priority builtins.
#include "Function/Function_Data_Structures.h"
#include "Function/Function_Data_Structures_Call.h"
#include "Function/Function_Data_Structures_Common.h"
#include "Function/Function_Data_Structures_Pools.h"
#include "Support/Support_DSPriority.h"

namespace {

// ds_priority_add(id, value, priority): the 3 given to Target is the argument count, the same as
// in this builtin's row below; a null answer ends the call with nothing added.
void F_DsPriorityAdd(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (CDS_Priority* queue = call.Target(Ds_PriorityTable(), 3))
        queue->Add(call.Value(1), call.Value(2));
}

// Takes its arguments in the order of ds_priority_add: the value to look for, then its new
// priority.
void F_DsPriorityChangePriority(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (CDS_Priority* queue = call.Target(Ds_PriorityTable(), 3))
        queue->ChangePriority(call.Value(1), call.Value(2));
}

// The lookup goes by value, and SetCopy puts a copy of the priority found in the result, so the
// script's answer is separate from the queue's entry.
void F_DsPriorityFindPriority(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (const CDS_Priority* queue = call.Target(Ds_PriorityTable(), 2))
        call.SetCopy(queue->FindPriority(call.Value(1)));
}

// Removes by value and not by priority; it hands nothing to the result itself, unlike the two
// deletes below.
void F_DsPriorityDeleteValue(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (CDS_Priority* queue = call.Target(Ds_PriorityTable(), 2))
        queue->DeleteValue(call.Value(1));
}

// Removes and answers in one step: DeleteMin is given the result slot to fill, because after the
// removal no entry is left to copy from.
void F_DsPriorityDeleteMin(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (CDS_Priority* queue = call.Target(Ds_PriorityTable(), 1))
        queue->DeleteMin(call.Result());
}

// The queue is held as const and the answer is copied, so asking again without a change in between
// finds the same entry.
void F_DsPriorityFindMin(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (const CDS_Priority* queue = call.Target(Ds_PriorityTable(), 1))
        call.SetCopy(queue->FindMin());
}

// Mirrors F_DsPriorityDeleteMin at the other end of the order, again passing the result slot into
// the removal.
void F_DsPriorityDeleteMax(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (CDS_Priority* queue = call.Target(Ds_PriorityTable(), 1))
        queue->DeleteMax(call.Result());
}

// The reading counterpart of F_DsPriorityDeleteMax; the entry stays in the queue.
void F_DsPriorityFindMax(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (const CDS_Priority* queue = call.Target(Ds_PriorityTable(), 1))
        call.SetCopy(queue->FindMax());
}

}  // namespace

void Ds_RegisterPriority()
{
    // Each row pairs a script name with its handler and argument count. The shared operations are
    // templates instantiated with the container type and its table, so both must name the same
    // kind. The handlers above have internal linkage, which makes these rows their only way out of
    // the file; a new one needs a row here.
    static constexpr DsBuiltin kRows[] = {
        {"ds_priority_create", F_DsCreate<CDS_Priority, Ds_PriorityTable>, 0},
        {"ds_priority_destroy", F_DsDestroy<CDS_Priority, Ds_PriorityTable>, 1},
        {"ds_priority_clear", F_DsClear<CDS_Priority, Ds_PriorityTable>, 1},
        {"ds_priority_copy", F_DsCopy<CDS_Priority, Ds_PriorityTable>, 2},
        {"ds_priority_size", F_DsSize<CDS_Priority, Ds_PriorityTable>, 1},
        {"ds_priority_empty", F_DsEmpty<CDS_Priority, Ds_PriorityTable>, 1},
        {"ds_priority_add", F_DsPriorityAdd, 3},
        {"ds_priority_change_priority", F_DsPriorityChangePriority, 3},
        {"ds_priority_find_priority", F_DsPriorityFindPriority, 2},
        {"ds_priority_delete_value", F_DsPriorityDeleteValue, 2},
        {"ds_priority_delete_min", F_DsPriorityDeleteMin, 1},
        {"ds_priority_find_min", F_DsPriorityFindMin, 1},
        {"ds_priority_delete_max", F_DsPriorityDeleteMax, 1},
        {"ds_priority_find_max", F_DsPriorityFindMax, 1},
        {"ds_priority_write", F_DsWrite<CDS_Priority, Ds_PriorityTable>, 1},
        {"ds_priority_read", F_DsRead<CDS_Priority, Ds_PriorityTable>, 2},
    };
    Ds_Register(kRows);
}
