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

// Times one pass of the step, again and again, over the crowd.
void BM_StepPass(benchmark::State& state, const char* moverStep, void (*pass)())
{
    CBenchGame game;
    if (!StartCrowd(state, game, moverStep))
        return;
    for (auto _ : state)
        pass();
}

void StepEvents()
{
    Run_StepEvents(0);
}

void Motion()
{
    Run_MotionStep();
}

void Purge()
{
    Run_CurrentRoom()->PurgeDeleted();
}

BENCHMARK_CAPTURE(BM_StepPass, StepDispatch, "var unused;", StepEvents)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StepPass, StepMover, kGMoveMoverStep, StepEvents)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StepPass, Motion, kGMoveMoverStep, Motion)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StepPass, OutsideRoom, kGMoveMoverStep, Run_OtherEvents)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StepPass, Purge, kGMoveMoverStep, Purge)->Unit(benchmark::kMicrosecond);

}  // namespace
