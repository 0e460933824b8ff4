// Big texts through buffers as a script moves them: buffer_write and buffer_read of a text through
// their registered handlers (a growing buffer, then the text read back from its start), and the
// join of two texts of that size. Sizes 1, 4 and 16 MiB; items are the text's bytes, so a flat
// rate per item shows a cost linear in the length.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchBuiltins.h"
#include "Buffer/Buffer_Interface.h"
#include "Buffer/Buffer_Table.h"
#include "Code/Code_Function.h"
#include "Function/Buffer_Functions.h"
#include "Platform/MemoryManager.h"
#include "Value/Code_Value.h"
#include "Value/Code_ValueJoin.h"

namespace {

BuiltinHandler BufferHandlerOf(const char* name)
{
    return Bench_BuiltinHandler(name, Buffer_RegisterFunctions);
}

// One call of a handler; its result is released.
void CallBufferBuiltin(BuiltinHandler handler, std::vector<ScriptValue>& args)
{
    ScriptValue result = ScriptValue::Real(0.0);
    handler(&result, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
    benchmark::DoNotOptimize(result.text);
    ScriptValue::Free(&result);
}

size_t TextBytes(const benchmark::State& state)
{
    return static_cast<size_t>(state.range(0)) << 20;
}

ScriptValue BigText(size_t length)
{
    std::vector<char> text(length + 1, 'a');
    text[length] = '\0';
    return ScriptValue::String(text.data());
}

void BM_BufferStrings_Write(benchmark::State& state)
{
    BuiltinHandler write = BufferHandlerOf("buffer_write");
    ScriptValue text = BigText(TextBytes(state));
    for (auto _ : state) {
        const int32_t buffer = Buffer_Create(1, BUFFER_GROW, 1);
        std::vector<ScriptValue> args{ScriptValue::Real(buffer), ScriptValue::Real(BUFFER_TEXT), text};
        CallBufferBuiltin(write, args);
        args[2] = ScriptValue::Undefined();  // the text is the benchmark's
        Buffer_Delete(buffer);
    }
    ScriptValue::Free(&text);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(TextBytes(state)));
}
BENCHMARK(BM_BufferStrings_Write)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_BufferStrings_Read(benchmark::State& state)
{
    BuiltinHandler read = BufferHandlerOf("buffer_read");
    ScriptValue text = BigText(TextBytes(state));
    const int32_t buffer = Buffer_Create(1, BUFFER_GROW, 1);
    Buffer_Get(buffer)->WriteString(text.text);
    for (auto _ : state) {
        Buffer_Get(buffer)->Seek(0, 0);
        std::vector<ScriptValue> args{ScriptValue::Real(buffer), ScriptValue::Real(BUFFER_TEXT)};
        CallBufferBuiltin(read, args);
    }
    Buffer_Delete(buffer);
    ScriptValue::Free(&text);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(TextBytes(state)));
}
BENCHMARK(BM_BufferStrings_Read)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_BufferStrings_Join(benchmark::State& state)
{
    const size_t length = TextBytes(state);
    ScriptValue text = BigText(length);
    for (auto _ : state) {
        char* joined = Value_JoinTexts(text.text, length, text.text, length);
        benchmark::DoNotOptimize(joined);
        MEM_FREE(joined);
    }
    ScriptValue::Free(&text);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(2 * length));
}
BENCHMARK(BM_BufferStrings_Join)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
