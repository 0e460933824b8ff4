// Runs the runner in real windows: each test gets a virtual X display of its own (1024 x 768),
// which the runner opens its window on; a test is skipped where Xvfb is missing.
#pragma once

#include "EndToEnd/RunnerProcessSupport.h"
#include "VirtualDisplay.h"

#include <memory>

class RunnerOnDisplayTest : public RunnerRunGameTest {
protected:
    void SetUp() override
    {
        RunnerRunGameTest::SetUp();
        if (!VirtualDisplay::Available())
            GTEST_SKIP() << "no Xvfb";
        m_display = std::make_unique<VirtualDisplay>(1024, 768);
        ASSERT_FALSE(m_display->Name().empty());
        m_environment = m_display->Environment();
    }
    void TearDown() override
    {
        m_display.reset();
        RunnerRunGameTest::TearDown();
    }

    std::unique_ptr<VirtualDisplay> m_display;
};
