// veldora started in-process as the program starts it: its program installed, CX_RANDOM_SEED set,
// the start sequence run over the data file built into it (headless: SDL_VIDEODRIVER=offscreen),
// the first room entered. Each Step feeds the keys and mouse of one step and runs one frame on a
// fake clock; the instances of an object and the back buffer can be read between steps. Teardown
// ends the game, shuts the run-time down and removes the program, so the next test starts clean.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Code/Code_Compiled.h"
#include "Code/Code_Stop.h"
#include "Corvantix/Runner_Start.h"
#include "Graphics/Graphics_Colour.h"
#include "Graphics/Graphics_Interface.h"
#include "Graphics/Graphics_Text.h"
#include "IO/IO_Main.h"
#include "IO/IO_Shadow.h"
#include "Platform/MemoryManager.h"
#include "Run/RunRoomInstances.h"
#include "Run/Run_State.h"
#include "Veldora_Assets.h"
#include "Veldora_Binding.h"
#include "Veldora_Program.h"

// The input of one step: keys that go down and up at its start, the mouse position and the left
// button's state.
struct VeldoraInput {
    std::vector<int32_t> keysDown;
    std::vector<int32_t> keysUp;
    std::optional<std::pair<int32_t, int32_t>> mouse;
    std::optional<bool> leftButton;
};

class VeldoraGameTest : public ::testing::Test {
protected:
    static constexpr const char* kSeed = "12345";

    // The program the game starts with: veldora's own; a fixture may install a variant of it.
    virtual void InstallProgram() { Veldora_InstallProgram(); }

    void SetUp() override
    {
        if (const char* seed = std::getenv("CX_RANDOM_SEED"))
            m_oldSeed = seed;
        setenv("CX_RANDOM_SEED", kSeed, 1);
        m_clock.now = [this] { return m_now; };
        m_clock.wait = [this](int64_t wait) { m_now += wait; };
        Run_SetClock(&m_clock);
        InstallProgram();
        InitRunner();
        testing::internal::CaptureStdout();
        m_started = StartRunner();
        m_output = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(m_started) << m_output;
        // The first latch after the input module starts takes the live state over the shadow one:
        // it happens here, so the first step's input is not dropped.
        IO_LatchInput();
    }

    void TearDown() override
    {
        testing::internal::CaptureStdout();
        Code_ClearStop();
        if (m_started)
            Run_EndGame();
        Runner_EndGameCleanup();
        ShutdownRunner();
        Run_FreeGlobals();
        testing::internal::GetCapturedStdout();
        IO_ClearShadow();
        // The keys, buttons and mouse position the steps fed end with the test, and so does the
        // drawing state the game's code set (it outlives rooms, not the test).
        g_IOLive = IO_LiveState{};
        GR_Text_SetHAlign(0);
        GR_Text_SetVAlign(0);
        GR_SetAlpha(1.0);
        GR_SetColour(0);
        Code_SetCompiledProgram(nullptr);
        Run_SetClock(nullptr);
        g_Run = RunState{};
        if (m_oldSeed.has_value())
            setenv("CX_RANDOM_SEED", m_oldSeed->c_str(), 1);
        else
            unsetenv("CX_RANDOM_SEED");
    }

    // Goes to gameroom, as "Remember" does, and steps its first frame.
    void GotoGameroom()
    {
        Call(VFunc::room_goto, nullptr, nullptr, {CValue(static_cast<double>(VRoom::gameroom))});
        Step();
    }

    // One step with its input; the game's frame time passes on the fake clock.
    void Step(const VeldoraInput& input = {})
    {
        for (int32_t key : input.keysDown)
            IO_OnKeyDown(key, false);
        for (int32_t key : input.keysUp)
            IO_OnKeyUp(key);
        if (input.mouse.has_value())
            IO_OnMouseMove(input.mouse->first, input.mouse->second);
        if (input.leftButton.has_value())
            IO_OnMouseButton(1, *input.leftButton);
        m_now += 1000;
        testing::internal::CaptureStdout();
        Run_Frame();
        m_output += testing::internal::GetCapturedStdout();
    }
    void Steps(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            Step();
    }

    // The current room's active instances of an object, in list order.
    static std::vector<CGameInstance*> InstancesOf(int32_t object) { return Run_TestInstancesOf(object); }

    // The back buffer at the window size as 0xAARRGGBB words, row by row; empty when it cannot be
    // read.
    static std::vector<uint32_t> BackBuffer(int32_t* width, int32_t* height)
    {
        *width = GR_Window_GetWidth();
        *height = GR_Window_GetHeight();
        const int32_t fullWidth = *width;
        const int32_t fullHeight = *height;
        uint32_t* pixels = Graphics::GrabScreenRect(fullWidth, fullHeight, 0, 0, width, height);
        if (pixels == nullptr)
            return {};
        std::vector<uint32_t> screen(pixels, pixels + static_cast<size_t>(*width) * *height);
        MemoryManager::Free(pixels);
        return screen;
    }

    std::string m_output;  // what the start and the steps printed

private:
    RunClock m_clock;
    int64_t m_now = 5000000;
    bool m_started = false;
    std::optional<std::string> m_oldSeed;
};
