// The nine workloads of the side-by-side comparison with other engines, compiled from the same
// source text as the packed game folders (Workload_Sources.h) and run in process. The script
// workloads (a to f) run their Create code once per iteration through the virtual machine; their
// RESULT_MS and CHECK lines go to the output console as in the packed games. The frame workloads
// (g, h) time one frame per iteration, started as the game starts; the drawn ones need the OpenGL
// device on a hidden offscreen window.
#include "BenchDevice.h"
#include "BenchGame.h"
#include "Code/Code_Main.h"
#include "Workload_Sources.h"

namespace {

struct ScriptSource {
    const char* name;
    const char* text;
};

// A room holding one instance of an object without events; the Create code runs on it.
void RunScriptWorkload(benchmark::State& state, const char* create, std::initializer_list<ScriptSource> scripts)
{
    CBenchGame game;
    for (const ScriptSource& script : scripts)
        game.AddScript(script.name, script.text);
    game.PlaceInstance(0, 0, game.AddObject("obj_bench", {}));
    if (!game.Start() || !game.Ok(state))
        return;
    CCode code(create, false);
    if (!code.Compile("cvl_Object_obj_bench_Create_0")) {
        state.SkipWithError(Error_GetLastText());
        return;
    }
    CGameInstance* self = game.FirstInstance();
    for (auto _ : state) {
        if (!Code_Execute(self, self, &code, nullptr)) {
            state.SkipWithError("the code failed");
            break;
        }
    }
}

void BM_Workload_a_fib(benchmark::State& state)
{
    RunScriptWorkload(state, kAFibCreate, {{"scr_fib", kAFibScript}});
}
BENCHMARK(BM_Workload_a_fib)->Unit(benchmark::kMillisecond);

void BM_Workload_b_loop(benchmark::State& state)
{
    RunScriptWorkload(state, kBLoopCreate, {});
}
BENCHMARK(BM_Workload_b_loop)->Unit(benchmark::kMillisecond);

void BM_Workload_c_concat(benchmark::State& state)
{
    RunScriptWorkload(state, kCConcatCreate, {});
}
BENCHMARK(BM_Workload_c_concat)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Workload_d_array2d(benchmark::State& state)
{
    RunScriptWorkload(state, kDArray2dCreate, {});
}
BENCHMARK(BM_Workload_d_array2d)->Unit(benchmark::kMillisecond);

void BM_Workload_e_map(benchmark::State& state)
{
    RunScriptWorkload(state, kEMapCreate, {});
}
BENCHMARK(BM_Workload_e_map)->Unit(benchmark::kMillisecond);

void BM_Workload_f_calls(benchmark::State& state)
{
    RunScriptWorkload(state, kFCallsCreate, {{"scr_add3", kFCallsScript}});
}
BENCHMARK(BM_Workload_f_calls)->Unit(benchmark::kMillisecond);

// Frames of a started game; fewer than the 360 after which the timing step ends the game.
constexpr int kFrames = 200;

void RunFrames(benchmark::State& state, CBenchGame& game)
{
    for (auto _ : state)
        game.Frame();
}

void BM_Workload_g_move(benchmark::State& state)
{
    CBenchGame game;
    game.SetRoom(800, 600, 10000);
    game.AddObject("obj_mover", {{EVENT_STEP, kGMoveMoverStep}});
    game.PlaceInstance(0, 0,
                       game.AddObject("obj_ctrl", {{EVENT_CREATE, kGMoveCtrlCreate}, {EVENT_STEP, kFrameTimingStep}}));
    if (game.Start() && game.Ok(state))
        RunFrames(state, game);
}
BENCHMARK(BM_Workload_g_move)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

void BM_Workload_h_draw(benchmark::State& state)
{
    const CBenchDevice device(state, 800);
    if (!device.Ready())
        return;
    CBenchGame game;
    game.SetRoom(800, 600, 10000);
    const int32_t dot = game.AddDotSprite("spr_dot");
    game.PlaceInstance(
        0, 0,
        game.AddObject("obj_ctrl",
                       {{EVENT_CREATE, kHDrawCtrlCreate}, {EVENT_STEP, kFrameTimingStep}, {EVENT_DRAW, kHDrawCtrlDraw}},
                       true, dot));
    if (game.Start() && game.Ok(state))
        RunFrames(state, game);
}
BENCHMARK(BM_Workload_h_draw)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

void BM_Workload_h_instances(benchmark::State& state)
{
    const CBenchDevice device(state, 800);
    if (!device.Ready())
        return;
    CBenchGame game;
    game.SetRoom(800, 600, 10000);
    game.AddObject("obj_dot", {}, true, game.AddDotSprite("spr_dot"));
    game.PlaceInstance(
        0, 0, game.AddObject("obj_ctrl", {{EVENT_CREATE, kHInstancesCtrlCreate}, {EVENT_STEP, kFrameTimingStep}}));
    if (game.Start() && game.Ok(state))
        RunFrames(state, game);
}
BENCHMARK(BM_Workload_h_instances)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

}  // namespace
