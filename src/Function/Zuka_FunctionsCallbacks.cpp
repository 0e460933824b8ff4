// Script calls queued by platform code (which may run on other threads) to run in the next
// asynchronous pass. Each entry is the script index, the argument count and the arguments, as
// values of one queue kept under its own lock. The queue is the module's own: neither a script's
// ds_queue_destroy nor the clearing of the script pools at game end can free it.
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "Code/Code_Arguments.h"
#include "Code/Code_Error.h"
#include "Function/Function_MediaInterface.h"
#include "Function/Zuka_FunctionsService.h"
#include "Script/Script_Main.h"
#include "Support/Support_DSQueue.h"

namespace {

struct CallbackQueue {
    std::mutex lock;
    std::unique_ptr<CDS_Queue> values;  // made on the first post
};

CallbackQueue& Callbacks()
{
    static CallbackQueue queue;
    return queue;
}

// The queue's values, made on first use; the caller holds the lock.
CDS_Queue& ValuesLocked(CallbackQueue& queue)
{
    if (queue.values == nullptr)
        queue.values = std::make_unique<CDS_Queue>();
    return *queue.values;
}

// Values taken out of the queue, released when they go.
class CValueRun {
public:
    CValueRun() = default;
    CValueRun(const CValueRun&) = delete;
    CValueRun& operator=(const CValueRun&) = delete;
    ~CValueRun()
    {
        for (ScriptValue& value : m_values)
            ScriptValue::Free(&value);
    }
    std::vector<ScriptValue>& Values() { return m_values; }

private:
    std::vector<ScriptValue> m_values;
};

// A non-negative whole count or index within `limit`, read from a real; -1 for anything else.
int32_t CountOf(const ScriptValue& value, double limit)
{
    if (value.Kind() != VALUE_REAL || !std::isfinite(value.real) || value.real < 0 || value.real > limit)
        return -1;
    return static_cast<int32_t>(value.real);
}

void RunOne(int32_t script, int32_t argc, const ScriptValue* args)
{
    if (!Script_Exists(script))
        return;
    ScriptValue result = ScriptValue::Real(0.0);
    if (!Script_Execute(script, nullptr, nullptr, argc, &result, args))
        Error_ShowAction(Error_GetLastText(), false);
    ScriptValue::Free(&result);
}

}  // namespace

void Zuka_PostScriptCallback(int32_t script, int32_t argc, const ScriptValue* args)
{
    CallbackQueue& queue = Callbacks();
    std::lock_guard<std::mutex> hold(queue.lock);
    CDS_Queue& values = ValuesLocked(queue);
    const ScriptValue head[2] = {ScriptValue::Real(script), ScriptValue::Real(argc)};
    values.Enqueue(&head[0]);
    values.Enqueue(&head[1]);
    for (int32_t i = 0; i < argc && args != nullptr; ++i) {
        if (args[i].Kind() == VALUE_STRING) {
            values.Enqueue(&args[i]);
        } else {
            const ScriptValue number = ScriptValue::Real(Value_NumberAsReal(&args[i]));
            values.Enqueue(&number);
        }
    }
}

void Zuka_EnqueueCallbackValue(const ScriptValue* value)
{
    CallbackQueue& queue = Callbacks();
    std::lock_guard<std::mutex> hold(queue.lock);
    ValuesLocked(queue).Enqueue(value);
}

void Zuka_RunQueuedCallbacks()
{
    // The values are taken out under the lock and the scripts run without it, so a platform
    // component may post from a script's call; what it posts runs in the next pass.
    CValueRun taken;
    std::vector<ScriptValue>& values = taken.Values();
    {
        CallbackQueue& queue = Callbacks();
        std::lock_guard<std::mutex> hold(queue.lock);
        if (queue.values == nullptr)
            return;
        values.reserve(static_cast<size_t>(queue.values->Size()));
        ScriptValue value = ScriptValue::Undefined();
        while (queue.values->Dequeue(&value)) {
            values.push_back(value);
            value = ScriptValue::Undefined();
        }
    }
    size_t next = 0;
    while (next < values.size()) {
        // A first value that is not a script index is dropped; the values after it are read as
        // new entries.
        const int32_t script = CountOf(values[next++], INT32_MAX);
        if (script < 0 || next >= values.size())
            continue;
        // A count that is not one a script can take, or claims more values than are queued,
        // drops the entry with the values it claims.
        const size_t left = values.size() - next;
        const ScriptValue& countValue = values[next++];
        const int32_t argc = CountOf(countValue, CODE_ARGUMENT_SLOTS);
        if (argc < 0 || static_cast<size_t>(argc) > left - 1) {
            const double claimed = countValue.Kind() == VALUE_REAL && countValue.real > 0 ? countValue.real : 0;
            next += claimed < static_cast<double>(left - 1) ? static_cast<size_t>(claimed) : left - 1;
            continue;
        }
        RunOne(script, argc, values.data() + next);
        next += static_cast<size_t>(argc);
    }
}
