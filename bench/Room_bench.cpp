// The frame loop on a crowded room: one object whose Step event is a few arithmetic statements,
// 10,000 instances of it placed in the first room, and the game run frame by frame through
// Run_Frame on a fake clock (the frame wait only advances the fake time). The game is built in
// code and started as the start sequence does; only the frames are timed. Once on bytecode and
// once on the tree interpreter.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Code/Code_Constant.h"
#include "Code/Code_Error.h"
#include "Code/Code_Variable.h"
#include "VM/VM_Exec.h"
#include "Base/Base_CommandLineOptions.h"
#include "Object/Event_Main.h"
#include "Object/Instance_Main.h"
#include "Object/Object_Main.h"
#include "Room/Room_Main.h"
#include "Run/Run_State.h"
#include "Runner/Runner_GameInfo.h"
#include "Variable/Variable_BuiltIn.h"
#include "Variable/Variable_Main.h"

namespace {

constexpr int32_t kInstances = 10000;
constexpr const char* kCreate = "c = 0;";
constexpr const char* kStep = "a = x * 2 + y; b = a mod 7; c += b;";

// The game for one run: the object, the room with its placed instances, the fake clock.
class CCrowdedRoom {
public:
    CCrowdedRoom(bool bytecode, const char* step)
    {
        m_savedBytecode = g_Options.useBytecode;
        m_savedShowErrors = g_Options.showErrors;
        g_Options.useBytecode = bytecode ? 1 : 0;
        g_Options.showErrors = 0;
        Error_ResetState();
        // The builtin variables (x, y among them) as the runner registers them at start.
        if (Variable_FindBuiltIn("x") < 0)
            Variable_Init();
        Code_Constant_Free();
        Code_Constant_Init();
        Variable_CreateGlobals();
        VM_Free();
        Object_InitTable();
        Room_InitTables();
        Instance_ClearDeferred();

        const int32_t object = Object_Add();
        CObjectType* type = Object_FindByIndex(object);
        type->SetName("obj_crowd");
        LoadEvent(type, EVENT_CREATE, kCreate);
        if (step != nullptr)
            LoadEvent(type, EVENT_STEP, step);
        if (!Object_Prepare()) {
            m_error = Error_GetLastText();
            return;
        }
        const int32_t roomIndex = Room_Add();
        g_GameInfo.roomOrder = {roomIndex};
        CGameRoom* room = Room_Get(roomIndex);
        for (int32_t i = 0; i < kInstances; ++i)
            room->AddInstanceEntry(static_cast<float>(i % 100) * 8, static_cast<float>(i / 100) * 8, object);

        m_clock.now = [this] { return m_now; };
        m_clock.wait = [this](int64_t wait) { m_now += wait; };
        Run_SetClock(&m_clock);
        g_Run = RunState{};
        Run_Start();
        if (Run_CurrentRoom() == nullptr)
            m_error = "the room did not start";
    }

    ~CCrowdedRoom()
    {
        Run_EndGame();
        Run_FreeRoomStates();
        Run_FreePersistentCopies();
        Run_SetClock(nullptr);
        Room_FreeAll();
        Object_FreeAll();
        Instance_ClearDeferred();
        Variable_CreateGlobals();
        VM_Free();
        Code_Constant_Free();
        Error_ResetState();
        g_Run = RunState{};
        g_GameInfo = GameInfo{};
        g_Options.useBytecode = m_savedBytecode;
        g_Options.showErrors = m_savedShowErrors;
    }

    CCrowdedRoom(const CCrowdedRoom&) = delete;
    CCrowdedRoom& operator=(const CCrowdedRoom&) = delete;

    const char* Error() const { return m_error; }

    // One frame that took a millisecond of work before its wait.
    void Frame()
    {
        m_now += 1000;
        Run_Frame();
    }

    // The sum of `c` over the room per step taken: what every Step event added in one frame.
    double SumPerStep() const
    {
        CGameRoom* room = Run_CurrentRoom();
        if (room == nullptr || g_Run.stepCount == 0)
            return -1;
        const int32_t c = Code_Variable_FindOrAdd("c");
        double sum = 0;
        for (CGameInstance* at = room->instances.active.first; at != nullptr; at = at->next) {
            ScriptValue value = ScriptValue::Real(0);
            if (at->GetVariables()->GetVar(c, -1, &value) && value.Kind() == VALUE_REAL)
                sum += value.real;
            ScriptValue::Free(&value);
        }
        return sum / g_Run.stepCount;
    }

private:
    static void LoadEvent(CObjectType* type, int32_t event, const char* source)
    {
        CEvent** slot = type->EventSlot(event, 0);
        if (*slot == nullptr)
            *slot = new CEvent();
        (*slot)->Load(false, -1, source);
    }

    RunClock m_clock;
    int64_t m_now = 5000000;
    const char* m_error = nullptr;
    uint8_t m_savedBytecode = 1;
    uint8_t m_savedShowErrors = 1;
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
