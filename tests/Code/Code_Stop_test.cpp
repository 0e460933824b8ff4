// The one record of a stop request: a signal runs its handler on whatever thread it lands, so the
// request comes from any thread and the main thread's loops see it; the system's requests are
// counted each once, and the count outlives the clearing of the request. A bound on a run's time
// makes its request from its own thread, only when none stands, and withdraws it when dropped.
#include "Code/Code_Stop.h"

#include "Code/Code_RunBound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

class CodeStop : public testing::Test {
protected:
    // The count of the system's requests is never cleared otherwise: each test puts the record back.
    void SetUp() override { m_saved = g_SupportStopRequest.load(); }
    void TearDown() override { g_SupportStopRequest.store(m_saved); }

private:
    SupportStopRecord m_saved;
};

// As a script loop or the translator's wait does: the main thread reads the request over and over
// while another thread makes it.
TEST_F(CodeStop, ARequestFromAnotherThreadIsSeenByTheMainThread)
{
    struct Case {
        const char* what;
        void (*request)();
        bool signalled;
    };
    const Case cases[] = {
        {"a signal", [] { Code_TakeStopSignal(); }, true},
        {"an error", [] { Code_RequestStop(CODE_STOP_ERROR); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(Support_StopRequested());
        std::thread requester([&c] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            c.request();
        });
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!Support_StopRequested() && std::chrono::steady_clock::now() < giveUp) {
        }
        const bool seen = Support_StopRequested();
        requester.join();
        EXPECT_TRUE(seen);
        EXPECT_EQ(Code_StopSignalled(), c.signalled);
        Code_ClearStop();
    }
}

// Requests that come on several threads at once are each counted once, none lost; an error's
// request never replaces a signal's, and clearing the request leaves the count.
TEST_F(CodeStop, EverySignalIsCountedOnceAndOutlivesTheClearing)
{
    const int32_t before = g_SupportStopRequest.load().signals;
    constexpr int kThreads = 8;
    constexpr int kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < kEach; ++i) {
                Code_TakeStopSignal();
                Code_RequestStop(CODE_STOP_ERROR);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(g_SupportStopRequest.load().signals, before + kThreads * kEach);
    EXPECT_TRUE(Code_StopSignalled());
    Code_ClearStop();
    EXPECT_FALSE(Support_StopRequested());
    EXPECT_FALSE(Code_StopSignalled());
    EXPECT_TRUE(Code_StopSignalTaken());
    EXPECT_EQ(g_SupportStopRequest.load().signals, before + kThreads * kEach);
}

// The main thread runs on while the bound's timer runs out: the request is seen as a running
// loop reads it, and withdrawn when the bound is dropped; a bound dropped in time makes none; one
// that runs out while a signal's request stands, or one that a signal's comes after, leaves the
// signal's standing.
TEST_F(CodeStop, ABoundThatRunsOutStopsTheRunAndWithdrawsItsRequest)
{
    using std::chrono::milliseconds;
    const auto spinUntil = [](const auto& happened) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!happened() && std::chrono::steady_clock::now() < giveUp) {
        }
        return happened();
    };
    const auto spinUntilRequested = [&spinUntil] { return spinUntil(Support_StopRequested); };
    {
        SCOPED_TRACE("runs out");
        CCodeRunBound bound(milliseconds(20));
        EXPECT_TRUE(spinUntilRequested());
        EXPECT_FALSE(Code_StopSignalled());
        EXPECT_TRUE(bound.Drop());
        EXPECT_TRUE(bound.Drop());
        EXPECT_FALSE(Support_StopRequested());
    }
    {
        SCOPED_TRACE("dropped in time");
        CCodeRunBound bound(std::chrono::minutes(10));
        EXPECT_FALSE(bound.Drop());
        EXPECT_FALSE(bound.Expired());
        EXPECT_FALSE(Support_StopRequested());
    }
    {
        SCOPED_TRACE("a signal's request stands");
        Code_TakeStopSignal();
        CCodeRunBound bound(milliseconds(1));
        // The timer has come and found the signal's request.
        EXPECT_TRUE(spinUntil([&bound] { return bound.Expired(); }));
        EXPECT_FALSE(bound.Drop());
        EXPECT_TRUE(Code_StopSignalled());
        Code_ClearStop();
    }
    {
        SCOPED_TRACE("a signal comes after it ran out");
        CCodeRunBound bound(milliseconds(20));
        EXPECT_TRUE(spinUntilRequested());
        Code_TakeStopSignal();
        EXPECT_TRUE(bound.Drop());
        EXPECT_TRUE(Code_StopSignalled());
        Code_ClearStop();
    }
    {
        SCOPED_TRACE("left to its destructor");
        {
            CCodeRunBound bound(milliseconds(20));
            EXPECT_TRUE(spinUntilRequested());
        }
        EXPECT_FALSE(Support_StopRequested());
    }
}

}  // namespace
