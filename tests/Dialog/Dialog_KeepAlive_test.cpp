// The debugger keep-alive thread: it polls a connected debugger while a modal dialog is open and is
// joined when the dialog closes; with no debugger connected nothing starts.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Dialog/DialogTestSupport.h"
#include "Dialog/Dialog_KeepAlive.h"
#include "Services/Debug.h"
#include "VM/VM_Debug.h"

namespace {

// The counters are atomic because the polling thread raises `ticks` and asks for `connected` while
// the test's thread reads and sets them.
struct CountingDebugger {
    std::atomic<int32_t> ticks{0};
    std::atomic<bool> connected{true};
    std::vector<bool> pauses;  // main thread only
};

// The lambdas in the driver table capture nothing, so they reach their state through this
// function. It outlives a single test, hence the resets in SetUp.
CountingDebugger& Counting()
{
    static CountingDebugger debugger;
    return debugger;
}

class DialogKeepAliveTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Counting().ticks = 0;
        Counting().connected = true;
        Counting().pauses.clear();
        m_driver = *g_DebugDriver.StandIn();
        m_driver.tick = [] { ++Counting().ticks; };
        m_driver.isConnected = [] { return Counting().connected.load(); };
        m_driver.profilerSetPaused = [](bool paused) { Counting().pauses.push_back(paused); };
        g_DebugDriver.Install(&m_driver);
    }

    // The polling thread is stopped before its driver is taken away, since it calls through that
    // table. The base fixture ends last.
    void TearDown() override
    {
        Debug_StopDialogPoll();
        g_DebugDriver.Install(nullptr);
        VM_SetStepMode(VM_STEP_OFF);
        DialogTest::TearDown();
    }

    DebugDriver m_driver{};
};

bool WaitForTicks(int32_t count)
{
    // After ten seconds the wait gives up with false, so a thread that never polls fails the test
    // instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Counting().ticks.load() < count) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST_F(DialogKeepAliveTest, ADebuggerIsPolledWhileTheDialogIsOpenAndTheThreadIsJoinedAfter)
{
    Script({"ok answer"});
    bool polledWhileOpen = false;
    // Runs on the main thread while the dialog is open. Since that thread is busy waiting here,
    // the three ticks have to come from the polling thread.
    Fake().whileModal = [&](DialogForm*) { polledWhileOpen = WaitForTicks(3); };
    VM_RequestBreak();
    Debug_StartDialogPoll();
    EXPECT_TRUE(Debug_DialogPollRunning());
    EXPECT_FALSE(g_VMDebugActive);  // the stop asked for before the dialog is forgotten
    Debug_StartDialogPoll();        // a second bracket starts no second thread
    std::string answer;
    ConsoleOf([&] { EXPECT_TRUE(InputQuery_GetString("Cap", "p", "", answer)); });
    Debug_StopDialogPoll();
    EXPECT_TRUE(polledWhileOpen);
    EXPECT_EQ(answer, "answer");
    EXPECT_FALSE(Debug_DialogPollRunning());
    const int32_t ticks = Counting().ticks.load();
    // Leaves a thread that is still running time to tick, which would change the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Counting().ticks.load(), ticks);  // nothing polls any more
    // Two starts and one stop. The second start pauses the profiler again although it starts no
    // thread, and a single stop ends both.
    EXPECT_EQ(Counting().pauses, (std::vector<bool>{true, true, false}));
}

TEST_F(DialogKeepAliveTest, WithoutAConnectedDebuggerNoThreadStarts)
{
    Counting().connected = false;
    Debug_StartDialogPoll();
    EXPECT_FALSE(Debug_DialogPollRunning());
    Debug_StopDialogPoll();
    // The debugger's stand-in is never connected.
    g_DebugDriver.Install(nullptr);
    Debug_StartDialogPoll();
    EXPECT_FALSE(Debug_DialogPollRunning());
    Debug_StopDialogPoll();
    EXPECT_EQ(Counting().ticks.load(), 0);
    EXPECT_EQ(Counting().pauses, (std::vector<bool>{true, false}));
}

}  // namespace
