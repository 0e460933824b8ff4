// The start's gate: a start after a failed one only says so, and with Steam off the frame and the
// shutdown call nothing of the library (none is loaded: every entry point is null).
#include <gtest/gtest.h>

#include <string>

#include "Runner/Runner_GameInfo.h"
#include "Steam/Steam.h"
#include "Steam/Steam_Internal.h"

namespace {

TEST(SteamStart, AStartAfterAFailedOneOnlySaysSo)
{
    g_GameInfo.steamAppId = 480;
    g_Steam.startFailed = true;
    testing::internal::CaptureStdout();
    Steam_Init();
    const std::string console = testing::internal::GetCapturedStdout();
    g_Steam = SteamState{};
    g_GameInfo.steamAppId = 0;
    EXPECT_EQ(console, "Steam already initialised\n");
    EXPECT_FALSE(Steam_IsInitialised());
}

TEST(SteamStart, OffTheFrameAndTheShutdownDoNothing)
{
    testing::internal::CaptureStdout();
    Steam_Init();  // no app id
    Steam_RunFrame();
    Steam_ShutdownApi();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(Steam_IsInitialised());
}

}  // namespace
