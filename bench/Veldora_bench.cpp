// veldora's game room stepped and drawn headless on a fake clock: a seeded level with its walls,
// floor tiles and monsters, at level 1 and at level 5 (more monsters, more champions). The CPU
// time of one frame is the figure to watch.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Code/Code_Compiled.h"
#include "Code/Code_Stop.h"
#include "Corvantix/Corvantix_Hosts.h"
#include "Corvantix/Runner_Start.h"
#include "Function/Function_Game.h"
#include "IO/IO_Main.h"
#include "IO/IO_Shadow.h"
#include "Run/RunRoomInstances.h"
#include "Run/Run_State.h"
#include "Veldora_Binding.h"
#include "Veldora_Code.h"
#include "Veldora_Program.h"

namespace {

// veldora started in-process as its tests start it, in the game room at the given level.
class CVeldoraBenchGame {
public:
    explicit CVeldoraBenchGame(int32_t level)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("CX_RANDOM_SEED", "12345", 1);
        m_clock.now = [this] { return m_now; };
        m_clock.wait = [this](int64_t wait) { m_now += wait; };
        Run_SetClock(&m_clock);
        Corvantix_InstallHosts();
        Veldora_InstallProgram();
        InitRunner();
        m_started = StartRunner();
        IO_LatchInput();
        if (!m_started)
            return;
        Call(VFunc::room_goto, nullptr, nullptr, {CValue(double(VRoom::gameroom))});
        Frame();
        const std::vector<CGameInstance*> controls = Run_TestInstancesOf(VObject::control);
        for (int32_t at = 1; at < level && controls.size() == 1; ++at)
            CallScript(cvl_Script_dunNextLevel, controls[0], controls[0]);
        Frame();
    }
    ~CVeldoraBenchGame()
    {
        Code_ClearStop();
        if (m_started)
            Run_EndGame();
        Runner_EndGameCleanup();
        ShutdownRunner();
        Run_FreeGlobals();
        IO_ClearShadow();
        Code_SetCompiledProgram(nullptr);
        Run_SetClock(nullptr);
        g_Run = RunState{};
    }
    CVeldoraBenchGame(const CVeldoraBenchGame&) = delete;
    CVeldoraBenchGame& operator=(const CVeldoraBenchGame&) = delete;

    bool Started() const { return m_started; }
    void Frame()
    {
        m_now += 1000;
        Run_Frame();
    }

private:
    RunClock m_clock;
    int64_t m_now = 5000000;
    bool m_started = false;
};

void BM_VeldoraFrame(benchmark::State& state)
{
    CVeldoraBenchGame game(static_cast<int32_t>(state.range(0)));
    if (!game.Started()) {
        state.SkipWithError("veldora did not start");
        return;
    }
    for (auto _ : state)
        game.Frame();
    state.counters["monsters"] = static_cast<double>(Game_InstanceNumber(nullptr, nullptr, VObject::enemy));
}

}  // namespace

BENCHMARK(BM_VeldoraFrame)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
