// The message pump as a long script loop calls it, every 4096 branches: with the game window open
// (offscreen, as in a headless run) and the gamepads' layer loaded, as the runner has them, and
// nothing queued, or one key press queued each time.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Corvantix/Corvantix_Pump.h"
#include "Corvantix/Corvantix_Window.h"
#include "IO/Gamepad_Class.h"
#include "Run/Run_State.h"

namespace {

// The window and the gamepads' layer, closed when it goes.
class CBenchWindow {
public:
    explicit CBenchWindow(benchmark::State& state)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        m_open = Window_Create(320, 200);
        if (!m_open) {
            state.SkipWithError("no window");
            return;
        }
        XInput_Load();
    }
    ~CBenchWindow()
    {
        XInput_Unload();
        if (m_open)
            Window_Destroy();
        g_Run = RunState{};
    }
    CBenchWindow(const CBenchWindow&) = delete;
    CBenchWindow& operator=(const CBenchWindow&) = delete;

    bool Open() const { return m_open; }

private:
    bool m_open = false;
};

void BM_MessagePump_NothingQueued(benchmark::State& state)
{
    CBenchWindow window(state);
    if (!window.Open())
        return;
    for (auto _ : state)
        Win32_ProcessMessages();
}
BENCHMARK(BM_MessagePump_NothingQueued);

void BM_MessagePump_KeyQueued(benchmark::State& state)
{
    CBenchWindow window(state);
    if (!window.Open())
        return;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    for (auto _ : state) {
        SDL_PushEvent(&key);
        Win32_ProcessMessages();
    }
}
BENCHMARK(BM_MessagePump_KeyQueued);

}  // namespace
