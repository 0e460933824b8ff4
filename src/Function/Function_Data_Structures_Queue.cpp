// The ds_queue builtins.
#include "Function/Function_Data_Structures.h"
#include "Function/Function_Data_Structures_Call.h"
#include "Function/Function_Data_Structures_Common.h"
#include "Function/Function_Data_Structures_Pools.h"
#include "Support/Support_DSQueue.h"

namespace {

// ds_queue_enqueue(id, value, ...): a valid id without values does nothing.
void F_DsQueueEnqueue(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    // One argument is enough, so an id alone passes the check and the loop below then runs zero
    // times.
    if (!call.ExpectAtLeast(1))
        return;
    // Find only resolves the id; Target is not used because it takes a fixed argument count.
    CDS_Queue* queue = call.Find(Ds_QueueTable(), 0);
    // Argument 0 is the id, so values start at 1: with (id, 5, 6, 7) argc is 4 and 5, 6, 7 are
    // enqueued in that order. A null queue stops the loop before its first step.
    for (int32_t i = 1; queue != nullptr && i < argc; ++i)
        queue->Enqueue(call.Value(i));
}

// The queue fills the result slot itself while removing, since the entry is gone afterwards.
void F_DsQueueDequeue(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (CDS_Queue* queue = call.Target(Ds_QueueTable(), 1))
        queue->Dequeue(call.Result());
}

// Copies the value into the result and leaves the queue as it was, in contrast to
// F_DsQueueDequeue.
void F_DsQueueHead(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (const CDS_Queue* queue = call.Target(Ds_QueueTable(), 1))
        call.SetCopy(queue->Head());
}

void F_DsQueueTail(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (const CDS_Queue* queue = call.Target(Ds_QueueTable(), 1))
        call.SetCopy(queue->Tail());
}

}  // namespace

void Ds_RegisterQueue()
{
    // The -1 of ds_queue_enqueue stands where the others give a fixed count; that handler checks
    // its own minimum.
    static constexpr DsBuiltin kRows[] = {
        {"ds_queue_create", F_DsCreate<CDS_Queue, Ds_QueueTable>, 0},
        {"ds_queue_destroy", F_DsDestroy<CDS_Queue, Ds_QueueTable>, 1},
        {"ds_queue_clear", F_DsClear<CDS_Queue, Ds_QueueTable>, 1},
        {"ds_queue_copy", F_DsCopy<CDS_Queue, Ds_QueueTable>, 2},
        {"ds_queue_size", F_DsSize<CDS_Queue, Ds_QueueTable>, 1},
        {"ds_queue_empty", F_DsEmpty<CDS_Queue, Ds_QueueTable>, 1},
        {"ds_queue_enqueue", F_DsQueueEnqueue, -1},
        {"ds_queue_dequeue", F_DsQueueDequeue, 1},
        {"ds_queue_head", F_DsQueueHead, 1},
        {"ds_queue_tail", F_DsQueueTail, 1},
        {"ds_queue_write", F_DsWrite<CDS_Queue, Ds_QueueTable>, 1},
        {"ds_queue_read", F_DsRead<CDS_Queue, Ds_QueueTable>, 2},
    };
    Ds_Register(kRows);
}
