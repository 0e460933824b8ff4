// A fixture for the helpers of compiled code: run-time errors are shown without a dialog and read
// back from error_last (a fatal one also ends the run, which the fixture undoes), and every test
// gives back the memory it took.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Base/Base_CommandLineOptions.h"
#include "Code/Code_Error.h"
#include "Run/Run_State.h"
#include "Value/ValueTestSupport.h"

class CompiledErrorTest : public ValueMemoryTest {
protected:
    void SetUp() override
    {
        m_showErrors = g_Options.showErrors;
        m_pendingRoom = g_Run.pendingRoom;
        g_Options.showErrors = 0;
        Error_ResetState();
        ValueMemoryTest::SetUp();
    }
    void TearDown() override
    {
        ValueMemoryTest::TearDown();
        Error_ResetState();
        g_Run.pendingRoom = m_pendingRoom;
        g_Options.showErrors = m_showErrors;
    }

    // Runs `action` with the console captured; answers the text of the error it raised ("" when
    // none) and whether that error ends the run. The error state is cleared afterwards.
    template <typename Action> static std::string ErrorOf(Action action, bool* fatal = nullptr)
    {
        Error_ResetState();
        testing::internal::CaptureStdout();
        action();
        testing::internal::GetCapturedStdout();
        const std::string text = Error_Occurred() ? Error_GetLastShown() : "";
        if (fatal != nullptr)
            *fatal = Error_IsQuitting();
        Error_ResetState();
        g_Run.pendingRoom = ROOM_NONE;
        return text;
    }

private:
    uint8_t m_showErrors = 0;
    int32_t m_pendingRoom = ROOM_NONE;
};
