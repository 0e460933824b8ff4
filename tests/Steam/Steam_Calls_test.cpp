// Call results: a result runs only for the handle it waits on, once; a new handle drops the old;
// a wrong record or an unknown call is dropped; a call refused at once ends as an IO failure.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Steam/Steam_Internal.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The library's answer to GetAPICallResult: the call's handle as the record's first field, the
// IO-failure flag set for odd handles.
bool FakeCallResult(HSteamPipe, SteamAPICall_t call, void* out, int size, int, bool* failed)
{
    if (size < static_cast<int>(sizeof(uint64_t)))
        return false;
    *static_cast<uint64_t*>(out) = call;
    *failed = (call % 2) != 0;
    return true;
}

class SteamCalls : public ::testing::Test {
protected:
    void SetUp() override { g_Steam.api.SteamAPI_ManualDispatch_GetAPICallResult = FakeCallResult; }
    void TearDown() override
    {
        Steam_CallsClear();
        g_Steam = SteamState{};
    }

    // Sets the call on `handle` with a handler that notes what it got.
    void Await(CSteamCallResult& call, SteamAPICall_t handle)
    {
        call.Set(handle, [this](const void* record, bool ioFailure) {
            m_runs.push_back(std::to_string(*static_cast<const uint64_t*>(record)) + (ioFailure ? " io" : ""));
        });
    }

    // Delivers a completion; what the debug console got.
    static std::string Complete(SteamAPICall_t handle, int32_t id = kSteamLeaderboardFindResult,
                                uint32_t size = sizeof(LeaderboardFindResult_t))
    {
        testing::internal::CaptureStdout();
        Steam_CallCompleted(SteamAPICallCompleted_t{handle, id, size});
        return testing::internal::GetCapturedStdout();
    }

    std::vector<std::string> m_runs;
};

TEST_F(SteamCalls, AResultRunsOnceForItsPendingHandleOnly)
{
    CSteamCallResult call(kSteamLeaderboardFindResult, sizeof(LeaderboardFindResult_t));
    Await(call, 10);
    Await(call, 12);  // the wait on 10 is dropped
    EXPECT_THAT(Complete(10), HasSubstr("dropped the result of unknown call 10"));
    EXPECT_THAT(Complete(12, kSteamLeaderboardScoreUploaded), HasSubstr("dropped result 1106"));
    EXPECT_THAT(Complete(12, kSteamLeaderboardFindResult, 4), HasSubstr("dropped result 1104 of 4 bytes"));
    EXPECT_TRUE(call.Pending());
    EXPECT_EQ(Complete(12), "");
    EXPECT_FALSE(call.Pending());
    EXPECT_THAT(Complete(12), HasSubstr("unknown call 12"));
    Await(call, 13);
    Complete(13);
    EXPECT_THAT(m_runs, ElementsAre("12", "13 io"));
}

TEST_F(SteamCalls, ADestroyedCallIsNoLongerAwaited)
{
    {
        CSteamCallResult call(kSteamLeaderboardFindResult, sizeof(LeaderboardFindResult_t));
        Await(call, 20);
    }
    EXPECT_THAT(Complete(20), HasSubstr("unknown call 20"));
    EXPECT_TRUE(m_runs.empty());
}

// Two waits on one handle (a library answering a handle twice): the newer is run.
TEST_F(SteamCalls, TheNewerWaitOnOneHandleWins)
{
    CSteamCallResult first(kSteamLeaderboardFindResult, sizeof(LeaderboardFindResult_t));
    CSteamCallResult second(kSteamLeaderboardFindResult, sizeof(LeaderboardFindResult_t));
    Await(first, 30);
    Await(second, 30);
    EXPECT_FALSE(first.Pending());
    Complete(30);
    EXPECT_THAT(m_runs, ElementsAre("30"));
}

TEST_F(SteamCalls, ACallRefusedAtOnceEndsAsAnIoFailureInTheNextFrame)
{
    CSteamCallResult refused(kSteamLeaderboardFindResult, sizeof(LeaderboardFindResult_t));
    CSteamCallResult cancelled(kSteamLeaderboardFindResult, sizeof(LeaderboardFindResult_t));
    Await(refused, 0);
    Await(cancelled, 0);
    cancelled.Cancel();
    EXPECT_TRUE(refused.Pending());
    EXPECT_TRUE(m_runs.empty());
    Steam_RunRefusedCalls();
    EXPECT_THAT(m_runs, ElementsAre("0 io"));
    EXPECT_FALSE(refused.Pending());
    Steam_RunRefusedCalls();
    EXPECT_EQ(m_runs.size(), 1u);
}

}  // namespace
