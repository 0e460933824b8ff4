// The frame loop on a crowded room: one object whose Step event is a few arithmetic statements,
// 10,000 instances of it placed in the first room, and the game run frame by frame through
// Run_Frame on a fake clock (the frame wait only advances the fake time). The game is built in
// code and started as the start sequence does; only the frames are timed. Once on bytecode and
// once on the tree interpreter.
#include "BenchGame.h"
#include "Code/Code_Variable.h"

namespace {

constexpr int32_t kInstances = 10000;
constexpr const char* kCreate = "c = 0;";
constexpr const char* kStep = "a = x * 2 + y; b = a mod 7; c += b;";

// The game for one run: the object and the room with its placed instances.
class CCrowdedRoom {
public:
    CCrowdedRoom(bool bytecode, const char* step) : m_game(bytecode)
    {
        const int32_t object = step != nullptr
                                   ? m_game.AddObject("obj_crowd", {{EVENT_CREATE, kCreate}, {EVENT_STEP, step}})
                                   : m_game.AddObject("obj_crowd", {{EVENT_CREATE, kCreate}});
        for (int32_t i = 0; i < kInstances; ++i)
            m_game.PlaceInstance(static_cast<float>(i % 100) * 8, static_cast<float>(i / 100) * 8, object);
        m_game.Start();
    }

    const char* Error() const { return m_game.Error(); }
    void Frame() { m_game.Frame(); }

    // The sum of `c` over the room per step taken: what every Step event added in one frame.
    double SumPerStep() const
    {
        if (g_Run.stepCount == 0)
            return -1;
        const int32_t c = Code_Variable_FindOrAdd("c");
        double sum = 0;
        for (CGameInstance* at = m_game.FirstInstance(); at != nullptr; at = at->next) {
            ScriptValue value = ScriptValue::Real(0);
            if (at->GetVariables()->GetVar(c, -1, &value) && value.Kind() == VALUE_REAL)
                sum += value.real;
            ScriptValue::Free(&value);
        }
        return sum / g_Run.stepCount;
    }

private:
    CBenchGame m_game;
};

void StepCrowdedRoom(benchmark::State& state, bool bytecode, const char* step = kStep)
{
    CCrowdedRoom game(bytecode, step);
    if (game.Error() != nullptr) {
        state.SkipWithError(game.Error());
        return;
    }
    for (auto _ : state)
        game.Frame();
    state.counters["instances/s"] =
        benchmark::Counter(static_cast<double>(kInstances), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["frames"] = g_Run.stepCount;
    state.counters["c/step"] = game.SumPerStep();
}

void BM_Room_Step10k_Bytecode(benchmark::State& state)
{
    StepCrowdedRoom(state, true);
}
BENCHMARK(BM_Room_Step10k_Bytecode)->Unit(benchmark::kMillisecond);

void BM_Room_Step10k_Tree(benchmark::State& state)
{
    StepCrowdedRoom(state, false);
}
BENCHMARK(BM_Room_Step10k_Tree)->Unit(benchmark::kMillisecond);

// The same room with no Step event: what the frame costs around the events.
void BM_Room_Step10k_NoStepEvent(benchmark::State& state)
{
    StepCrowdedRoom(state, true, nullptr);
}
BENCHMARK(BM_Room_Step10k_NoStepEvent)->Unit(benchmark::kMillisecond);

}  // namespace
