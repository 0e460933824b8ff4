// A clean input state around each input test: live and shadow state, key map, recording file
// and virtual buttons start empty, and a step is one IO_Update. The run's first latch (which
// starts the shadow state from the live one) has been made.
#pragma once

#include <gtest/gtest.h>

#include "Base/Base_CommandLineOptions.h"
#include "IO/IO_Main.h"
#include "IO/IO_VirtualButtons.h"

class IOTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override
    {
        g_Options.record = g_Options.playback = 0;
        g_Options.recordPath = nullptr;
        Reset();
        IO_CloseFiles();
    }

    static void Reset()
    {
        IO_CloseFiles();
        g_IOLive = IO_LiveState{};
        IO_ClearShadow();
        for (IO_PointerEvent& slot : g_IOPointerEvents)
            slot = IO_PointerEvent{};
        IO_Init();  // with no recording asked for
        Step();
    }

    static void Step() { IO_Update(); }
};
