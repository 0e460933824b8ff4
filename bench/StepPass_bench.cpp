// The passes of one step over a crowd: 20,000 instances (g_move's movers, made by its Create code)
// and each pass of the step timed alone, so that the per-instance cost of dispatching an event, of
// the motion and boundary walks and of the purge shows apart from the code the events run. The
// Step pass runs an event that does nothing, so only its dispatch is timed.
#include "BenchGame.h"
#include "Run/Run_State.h"
#include "Workload_Sources.h"

namespace {

// A room of 20,000 movers whose Step event is `moverStep`; the controller has no Step event.
bool StartCrowd(benchmark::State& state, CBenchGame& game, const char* moverStep)
{
    game.SetRoom(800, 600, 10000);
    game.AddObject("obj_mover", {{EVENT_STEP, moverStep}});
    game.PlaceInstance(0, 0, game.AddObject("obj_ctrl", {{EVENT_CREATE, kGMoveCtrlCreate}}));
    return game.Start() && game.Ok(state);
}

void BM_StepPass_StepDispatch(benchmark::State& state)
{
    CBenchGame game;
    if (!StartCrowd(state, game, "var unused;"))
        return;
    for (auto _ : state)
        Run_StepEvents(0);
}
BENCHMARK(BM_StepPass_StepDispatch)->Unit(benchmark::kMicrosecond);

void BM_StepPass_StepMover(benchmark::State& state)
{
    CBenchGame game;
    if (!StartCrowd(state, game, kGMoveMoverStep))
        return;
    for (auto _ : state)
        Run_StepEvents(0);
}
BENCHMARK(BM_StepPass_StepMover)->Unit(benchmark::kMicrosecond);

void BM_StepPass_Motion(benchmark::State& state)
{
    CBenchGame game;
    if (!StartCrowd(state, game, kGMoveMoverStep))
        return;
    for (auto _ : state)
        Run_MotionStep();
}
BENCHMARK(BM_StepPass_Motion)->Unit(benchmark::kMicrosecond);

void BM_StepPass_OutsideRoom(benchmark::State& state)
{
    CBenchGame game;
    if (!StartCrowd(state, game, kGMoveMoverStep))
        return;
    for (auto _ : state)
        Run_OtherEvents();
}
BENCHMARK(BM_StepPass_OutsideRoom)->Unit(benchmark::kMicrosecond);

void BM_StepPass_Purge(benchmark::State& state)
{
    CBenchGame game;
    if (!StartCrowd(state, game, kGMoveMoverStep))
        return;
    for (auto _ : state)
        Run_CurrentRoom()->PurgeDeleted();
}
BENCHMARK(BM_StepPass_Purge)->Unit(benchmark::kMicrosecond);

}  // namespace
