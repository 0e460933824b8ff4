// The ds_stack builtins.
#include "Function/Function_Data_Structures.h"
#include "Function/Function_Data_Structures_Call.h"
#include "Function/Function_Data_Structures_Common.h"
#include "Function/Function_Data_Structures_Pools.h"
#include "Support/Support_DSStack.h"

namespace {

// The stack writes the popped value straight into the result slot, as the entry no longer exists
// once it is removed.
void F_DsStackPop(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (CDS_Stack* stack = call.Target(Ds_StackTable(), 1))
        stack->Pop(call.Result());
}

// Reads through a const pointer and copies, so the top value stays for a later pop.
void F_DsStackTop(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (const CDS_Stack* stack = call.Target(Ds_StackTable(), 1))
        call.SetCopy(stack->Top());
}

}  // namespace

// ds_stack_push(id, value, ...): the id truncated; the values pushed in argument order.
void F_DsStackPush(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    // At least one value is required here, so an id alone is refused, whereas ds_queue_enqueue
    // accepts it.
    if (!call.ExpectAtLeast(2))
        return;
    // The extra true selects truncation of the id: 2.7 names stack 2.
    CDS_Stack* stack = call.Find(Ds_StackTable(), 0, true);
    // With (id, 5, 6) the 6 is pushed last and so ends on top; a null stack skips the loop.
    for (int32_t i = 1; stack != nullptr && i < argc; ++i)
        stack->Push(call.Value(i));
}

void Ds_RegisterStack()
{
    // Only ds_stack_push has -1, since its number of values is open and the handler checks the
    // minimum.
    static constexpr DsBuiltin kRows[] = {
        {"ds_stack_create", F_DsCreate<CDS_Stack, Ds_StackTable>, 0},
        {"ds_stack_destroy", F_DsDestroy<CDS_Stack, Ds_StackTable>, 1},
        {"ds_stack_clear", F_DsClear<CDS_Stack, Ds_StackTable>, 1},
        {"ds_stack_copy", F_DsCopy<CDS_Stack, Ds_StackTable>, 2},
        {"ds_stack_size", F_DsSize<CDS_Stack, Ds_StackTable>, 1},
        {"ds_stack_empty", F_DsEmpty<CDS_Stack, Ds_StackTable>, 1},
        {"ds_stack_push", F_DsStackPush, -1},
        {"ds_stack_pop", F_DsStackPop, 1},
        {"ds_stack_top", F_DsStackTop, 1},
        {"ds_stack_write", F_DsWrite<CDS_Stack, Ds_StackTable>, 1},
        {"ds_stack_read", F_DsRead<CDS_Stack, Ds_StackTable>, 2},
    };
    Ds_Register(kRows);
}
