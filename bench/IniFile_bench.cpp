// The INI builtins as a script calls them, through their registered handlers, on an INI opened from
// an empty text: n ini_write_real calls of distinct keys, then n ini_read_real calls reading them
// back, once with every key in one section and once with a section of its own for each key. At
// 10,000 and 40,000 keys: a lookup that does not grow with the section (or with the number of
// sections) makes the larger run take 4 to 8 times the smaller (the larger index outgrows the
// processor's caches; from 160,000 keys on the ratio is 4); a search from the start of the list
// for every key makes it take about 16 times, at a hundred times the cost.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BenchBuiltins.h"
#include "BenchSizeRatio.h"
#include "Function/Function_DataInterface.h"
#include "Value/Code_Value.h"

namespace {

enum class IniLayout { OneSection, SectionPerKey };

BuiltinHandler IniHandlerOf(const char* name)
{
    return Bench_BuiltinHandler(name, InitFileFunctions);
}

// The handlers, found once; null ones skip the benchmark.
struct IniBuiltins {
    BuiltinHandler open = IniHandlerOf("ini_open_from_string");
    BuiltinHandler close = IniHandlerOf("ini_close");
    BuiltinHandler writeReal = IniHandlerOf("ini_write_real");
    BuiltinHandler readReal = IniHandlerOf("ini_read_real");

    bool Found() const { return open != nullptr && close != nullptr && writeReal != nullptr && readReal != nullptr; }
};

// The (section, key) arguments of every call, made once: the benchmark measures the INI, not the
// text making.
class CIniEntries {
public:
    CIniEntries(int64_t count, IniLayout layout)
    {
        m_entries.reserve(static_cast<size_t>(count));
        for (int64_t i = 0; i < count; ++i) {
            const std::string section = layout == IniLayout::OneSection ? "settings" : "section_" + std::to_string(i);
            m_entries.push_back(
                {ScriptValue::String(section.c_str()), ScriptValue::String(("key_" + std::to_string(i)).c_str())});
        }
    }
    ~CIniEntries()
    {
        for (Entry& entry : m_entries) {
            ScriptValue::Free(&entry.section);
            ScriptValue::Free(&entry.key);
        }
    }
    CIniEntries(const CIniEntries&) = delete;
    CIniEntries& operator=(const CIniEntries&) = delete;

    // Calls `handler` with each entry's section and key and `third` (borrowed: the handlers copy
    // what they keep); answers the sum of the results.
    double CallEach(BuiltinHandler handler, double third) const
    {
        std::vector<ScriptValue> args(3, ScriptValue::Real(third));
        double sum = 0;
        int64_t i = 0;
        for (const Entry& entry : m_entries) {
            args[0] = entry.section;
            args[1] = entry.key;
            args[2] = ScriptValue::Real(third + static_cast<double>(i++));
            sum += Bench_CallBuiltin(handler, args);
        }
        return sum;
    }

private:
    struct Entry {
        ScriptValue section;
        ScriptValue key;
    };
    std::vector<Entry> m_entries;
};

void OpenEmptyIni(const IniBuiltins& ini)
{
    std::vector<ScriptValue> args{ScriptValue::String("")};
    Bench_CallBuiltin(ini.open, args);
    ScriptValue::Free(&args[0]);
}

void CloseIni(const IniBuiltins& ini)
{
    std::vector<ScriptValue> none;
    Bench_CallBuiltin(ini.close, none);
}

void OverIniKeyCounts(benchmark::internal::Benchmark* bench)
{
    bench->Arg(10000)->Arg(40000)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
}

void WriteReals(benchmark::State& state, IniLayout layout, const char* key)
{
    const IniBuiltins ini;
    if (!ini.Found()) {
        state.SkipWithError("the INI builtins are not registered");
        return;
    }
    const CIniEntries entries(state.range(0), layout);
    CBenchSizeRatio ratio(state, key);
    for (auto _ : state) {
        OpenEmptyIni(ini);
        ratio.Time([&] { benchmark::DoNotOptimize(entries.CallEach(ini.writeReal, 1.0)); });
        CloseIni(ini);
    }
}

void ReadReals(benchmark::State& state, IniLayout layout, const char* key)
{
    const IniBuiltins ini;
    if (!ini.Found()) {
        state.SkipWithError("the INI builtins are not registered");
        return;
    }
    const CIniEntries entries(state.range(0), layout);
    OpenEmptyIni(ini);
    entries.CallEach(ini.writeReal, 1.0);
    double sum = 0;
    {
        CBenchSizeRatio ratio(state, key);
        for (auto _ : state)
            ratio.Time([&] { sum = entries.CallEach(ini.readReal, -1.0); });
    }
    CloseIni(ini);
    // Every key was found: each read answers its own value, not the default.
    const double n = static_cast<double>(state.range(0));
    if (sum != n + n * (n - 1) / 2)
        state.SkipWithError("ini_read_real did not read back what was written");
}

void BM_IniFile_WriteRealOneSection(benchmark::State& state)
{
    WriteReals(state, IniLayout::OneSection, "write one section");
}
BENCHMARK(BM_IniFile_WriteRealOneSection)->Apply(OverIniKeyCounts);

void BM_IniFile_ReadRealOneSection(benchmark::State& state)
{
    ReadReals(state, IniLayout::OneSection, "read one section");
}
BENCHMARK(BM_IniFile_ReadRealOneSection)->Apply(OverIniKeyCounts);

void BM_IniFile_WriteRealSectionPerKey(benchmark::State& state)
{
    WriteReals(state, IniLayout::SectionPerKey, "write section per key");
}
BENCHMARK(BM_IniFile_WriteRealSectionPerKey)->Apply(OverIniKeyCounts);

void BM_IniFile_ReadRealSectionPerKey(benchmark::State& state)
{
    ReadReals(state, IniLayout::SectionPerKey, "read section per key");
}
BENCHMARK(BM_IniFile_ReadRealSectionPerKey)->Apply(OverIniKeyCounts);

}  // namespace
