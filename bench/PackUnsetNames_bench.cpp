// packgame's check of names that code reads but nothing sets: a script that sets 2,500 or 10,000
// names and reads as many others, each a slip of one it sets, so that each read is warned of. Only
// the first names warned of are given the nearest name (Pack_NameCheck.h), so the 10,000 run takes
// about 4 times the 2,500 one; a search of every set name for every name read would take about 16.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "BenchSizeRatio.h"
#include "Code/Code_Compiler.h"
#include "Code/Code_Constant.h"
#include "Code/Code_Error.h"
#include "Code/Code_Main.h"
#include "Code/Code_Variable.h"
#include "packgame/Pack_Context.h"
#include "packgame/Pack_NameCheck.h"

namespace {

// "set_name_00042 = got_name_00042;" a line.
std::string SettingAndReadingScript(int64_t names)
{
    std::string text;
    for (int64_t i = 0; i < names; ++i) {
        std::string digits = std::to_string(i);
        digits.insert(0, 5 - digits.size(), '0');
        text += "set_name_" + digits + " = got_name_" + digits + ";\n";
    }
    return text;
}

void BM_PackWarnings_UnsetNames(benchmark::State& state)
{
    if (Code_Constant_Count() == 0)
        Code_Constant_Init();
    const std::string script = SettingAndReadingScript(state.range(0));
    const int32_t names = Code_Variable_Count();
    CCode unit(script.c_str(), false);
    if (!Code_CompileTree(&unit)) {
        state.SkipWithError(Error_GetLastText());
        Code_Variable_Truncate(names);
        return;
    }
    CBenchSizeRatio ratio(state, "unset names");
    for (auto _ : state) {
        packgame::CPackContext ctx("");
        ctx.AddCode("Script.scr_names", script, "scripts[0]");
        ratio.Time([&] { packgame::Pack_CheckNames(ctx, {unit.tree}); });
        if (static_cast<int64_t>(ctx.Warnings().size()) != state.range(0)) {
            state.SkipWithError("a warning is missing");
            break;
        }
    }
    Code_Variable_Truncate(names);
}
BENCHMARK(BM_PackWarnings_UnsetNames)
    ->Arg(2500)
    ->Arg(10000)
    ->UseManualTime()
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
