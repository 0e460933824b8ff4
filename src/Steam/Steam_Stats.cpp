// The overlay, the user, achievements and statistics. Statistics change only once Steam delivered
// the current user's statistics for this game; every accepted change marks a store, made once in
// the next frame.
#include <cmath>

#include "Base/Base_Console.h"
#include "Steam/Steam.h"
#include "Steam/Steam_Internal.h"

namespace {

// Callbacks arrive only while Steam is initialised, between a part's registration and its free.
struct StatsState {
    // Set by Steam_OnStatsReceived on success; until then every read returns 0 and every change is
    // refused.
    bool ready = false;
    // Stays set until the library accepts a store request.
    bool storePending = false;
};

StatsState s_stats;
bool s_overlayActive = false;

// Indexed by the page number given to Steam_ActivateOverlay, so order and count matter: its upper
// limit of 5 is the last index here.
constexpr const char* kOverlayPages[] = {"Friends", "Community", "Players", "Settings", "OfficialGameGroup",
                                         "Achievements"};

// Results for another game are ignored.
bool ForThisGame(uint64_t gameId)
{
    // The comparison uses all 64 bits of the game id, so an id with anything set above the app id
    // does not match. Without the utils interface the app id counts as 0.
    const uint32_t appId =
        g_Steam.utils != nullptr ? g_Steam.api.SteamAPI_ISteamUtils_GetAppID(g_Steam.utils) : 0;
    return gameId == static_cast<uint64_t>(appId);
}

bool StatsUsable()
{
    // The pointer is tested as well because Steam_ShutdownApi clears g_Steam separately from this
    // state.
    return s_stats.ready && g_Steam.userStats != nullptr;
}

// A change the library accepted marks a store.
int32_t Changed(bool accepted)
{
    // Returns the script-style 1 or 0 for the setters, and leaves an earlier pending mark alone
    // when the change is refused.
    if (!accepted)
        return 0;
    s_stats.storePending = true;
    return 1;
}

}  // namespace

void Steam_RegisterOverlayCallback()
{
    s_overlayActive = false;
}

void Steam_FreeOverlayCallback()
{
    s_overlayActive = false;
}

void Steam_OnOverlayActivated(const GameOverlayActivated_t& result)
{
    s_overlayActive = result.m_bActive != 0;
    DebugConsole.Output(s_overlayActive ? "Steam overlay now active\n" : "Steam overlay now inactive\n");
}

// Needs the interfaces already taken. The request only asks: the answer arrives as a message in a
// later Steam_RunFrame and ends in Steam_OnStatsReceived.
void Steam_RegisterUserStatCallbacks()
{
    s_stats = StatsState{};
    if (g_Steam.userStats != nullptr)
        g_Steam.api.SteamAPI_ISteamUserStats_RequestCurrentStats(g_Steam.userStats);
}

void Steam_FreeUserStatCallbacks()
{
    s_stats = StatsState{};
}

void Steam_OnStatsReceived(const UserStatsReceived_t& result)
{
    if (!ForThisGame(result.m_nGameID))
        return;
    if (result.m_eResult == kSteamResultOk) {
        DebugConsole.Output("Received stats and achievements from Steam\n");
        s_stats.ready = true;
    } else {
        // A failure leaves ready as it was, so statistics delivered earlier remain usable.
        DebugConsole.Output("RequestStats - failed: %d\n", result.m_eResult);
    }
}

void Steam_OnStatsStored(const UserStatsStored_t& result)
{
    if (!ForThisGame(result.m_nGameID))
        return;
    if (result.m_eResult == kSteamResultOk)
        DebugConsole.Output("StoreStats - success\n");
    else if (result.m_eResult == kSteamResultInvalidParam)
        DebugConsole.Output("StoreStats - some failed to validate\n");
    else
        DebugConsole.Output("Error storing stats\n");
}

void Steam_OnAchievementStored(const UserAchievementStored_t& result)
{
    if (!ForThisGame(result.m_nGameID))
        return;
    DebugConsole.Output("achievement store SUCCESS\n");
}

// Called at the end of each frame. Ten changes made between two calls share one mark and therefore
// cost one store request.
void Steam_StoreStatsIfPending()
{
    if (!StatsUsable() || !s_stats.storePending)
        return;
    DebugConsole.Output("StoreStats called\n");
    // A refused request keeps the mark, so the next frame tries again. The result of an accepted
    // one comes later through Steam_OnStatsStored.
    s_stats.storePending = !g_Steam.api.SteamAPI_ISteamUserStats_StoreStats(g_Steam.userStats);
}

int32_t Steam_ActivateOverlay(int32_t page)
{
    // The range check guards the table access below: 0 to 5 are valid, -1 and 6 return 0.
    if (g_Steam.friends == nullptr || page < 0 || page > 5)
        return 0;
    g_Steam.api.SteamAPI_ISteamFriends_ActivateGameOverlay(g_Steam.friends, kOverlayPages[page]);
    return 1;
}

int32_t Steam_IsOverlayEnabled()
{
    // The conditional binds last: the whole && expression picks 1 or 0, and the library is asked
    // only when the interface exists.
    return g_Steam.utils != nullptr && g_Steam.api.SteamAPI_ISteamUtils_IsOverlayEnabled(g_Steam.utils) ? 1 : 0;
}

int32_t Steam_IsOverlayActivated()
{
    // Reports the last activation message, not a live query, so it changes only when
    // Steam_RunFrame delivers one.
    return s_overlayActive ? 1 : 0;
}

std::string Steam_GetPersonaName()
{
    if (g_Steam.friends == nullptr)
        return "Unknown";
    return Steam_Text(g_Steam.api.SteamAPI_ISteamFriends_GetPersonaName(g_Steam.friends));
}

int32_t Steam_IsUserLoggedOn()
{
    return g_Steam.user != nullptr && g_Steam.api.SteamAPI_ISteamUser_BLoggedOn(g_Steam.user) ? 1 : 0;
}

double Steam_GetUserSteamId()
{
    return g_Steam.user != nullptr ? static_cast<double>(g_Steam.api.SteamAPI_ISteamUser_GetSteamID(g_Steam.user)) : 0;
}

int32_t Steam_SetAchievement(const char* name)
{
    // Changed sees only the library's answer; when statistics are not usable the library is not
    // called and no store is marked.
    return StatsUsable() ? Changed(g_Steam.api.SteamAPI_ISteamUserStats_SetAchievement(g_Steam.userStats, name)) : 0;
}

int32_t Steam_ClearAchievement(const char* name)
{
    return StatsUsable() ? Changed(g_Steam.api.SteamAPI_ISteamUserStats_ClearAchievement(g_Steam.userStats, name))
                         : 0;
}

int32_t Steam_GetAchievement(const char* name)
{
    if (!StatsUsable())
        return 0;
    bool achieved = false;
    // Both must hold: the call succeeded and the achievement is unlocked. An unknown name and a
    // locked achievement therefore both give 0.
    return g_Steam.api.SteamAPI_ISteamUserStats_GetAchievement(g_Steam.userStats, name, &achieved) && achieved ? 1
                                                                                                                : 0;
}

int32_t Steam_SetStatInt(const char* name, int32_t value)
{
    return StatsUsable() ? Changed(g_Steam.api.SteamAPI_ISteamUserStats_SetStatInt32(g_Steam.userStats, name, value))
                         : 0;
}

int32_t Steam_SetStatFloat(const char* name, double value)
{
    // Steam keeps a float here, so precision is lost: 0.1 reads back through Steam_GetStatFloat as
    // about 0.1000000015.
    return StatsUsable() ? Changed(g_Steam.api.SteamAPI_ISteamUserStats_SetStatFloat(g_Steam.userStats, name,
                                                                                      static_cast<float>(value)))
                         : 0;
}

int32_t Steam_SetStatAvgRate(const char* name, double count, double length)
{
    // The count is narrowed to float while the length stays a double, as the library's signature
    // takes them. Steam computes the average itself from the two.
    return StatsUsable() ? Changed(g_Steam.api.SteamAPI_ISteamUserStats_UpdateAvgRateStat(
                               g_Steam.userStats, name, static_cast<float>(count), length))
                         : 0;
}

int32_t Steam_GetStatInt(const char* name)
{
    int32_t value = 0;
    // A failed read gives 0, which the caller cannot tell from a stored 0.
    return StatsUsable() && g_Steam.api.SteamAPI_ISteamUserStats_GetStatInt32(g_Steam.userStats, name, &value) ? value
                                                                                                                : 0;
}

double Steam_GetStatFloat(const char* name)
{
    float value = 0;
    return StatsUsable() && g_Steam.api.SteamAPI_ISteamUserStats_GetStatFloat(g_Steam.userStats, name, &value) ? value
                                                                                                                : 0;
}

double Steam_GetStatAvgRate(const char* name)
{
    // An average rate is read back as an ordinary float statistic; only its update has a call of
    // its own.
    return Steam_GetStatFloat(name);
}

namespace {

// Shared by the two resets below; the flag decides whether achievements are cleared too. The store
// is marked directly, without Changed.
int32_t ResetAll(bool achievementsToo)
{
    if (!StatsUsable())
        return 0;
    g_Steam.api.SteamAPI_ISteamUserStats_ResetAllStats(g_Steam.userStats, achievementsToo);
    s_stats.storePending = true;
    return 1;
}

}  // namespace

int32_t Steam_ResetAllStats()
{
    return ResetAll(false);
}

int32_t Steam_ResetAllStatsAchievements()
{
    return ResetAll(true);
}

int32_t Steam_StatsReady()
{
    // Lets the game tell a real 0 from statistics that have not arrived yet.
    return s_stats.ready ? 1 : 0;
}
