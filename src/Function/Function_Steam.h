// The Steam builtin family: thin handlers over the Steam layer. Each starts from its default (-1,
// or "" for a text), checks its arguments' count and kinds, and asks the layer only while Steam is
// initialised.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "Function/Function_Args.h"

constexpr uint32_t kSteamReal = VALUE_REAL;
constexpr uint32_t kSteamString = VALUE_STRING;

// Registers the family after starting Steam (the online socket's initSteamFunctions).
void Function_SteamRegister();

// The shared start of a handler: the result set to -1 (or "" when `text`), then the argument check
// and Steam's state; true when the layer may be asked.
bool Function_SteamBegin(ScriptValue* result, int32_t argc, const ScriptValue* args, int32_t expected,
                         std::initializer_list<uint32_t> kinds, bool text = false);

// Overlay, user, achievements and statistics.
FUNCTION_BUILTIN(F_SteamActivateOverlay);
FUNCTION_BUILTIN(F_SteamIsOverlayEnabled);
FUNCTION_BUILTIN(F_SteamIsOverlayActivated);
FUNCTION_BUILTIN(F_SteamGetPersonaName);
FUNCTION_BUILTIN(F_SteamInitialised);
FUNCTION_BUILTIN(F_SteamIsUserLoggedOn);
FUNCTION_BUILTIN(F_SteamGetUserSteamId);
FUNCTION_BUILTIN(F_SteamSetAchievement);
FUNCTION_BUILTIN(F_SteamGetAchievement);
FUNCTION_BUILTIN(F_SteamClearAchievement);
FUNCTION_BUILTIN(F_SteamSetStatInt);
FUNCTION_BUILTIN(F_SteamSetStatFloat);
FUNCTION_BUILTIN(F_SteamSetStatAvgRate);
FUNCTION_BUILTIN(F_SteamGetStatInt);
FUNCTION_BUILTIN(F_SteamGetStatFloat);
FUNCTION_BUILTIN(F_SteamGetStatAvgRate);
FUNCTION_BUILTIN(F_SteamResetAllStats);
FUNCTION_BUILTIN(F_SteamResetAllStatsAchievements);
FUNCTION_BUILTIN(F_SteamStatsReady);

// Remote storage, workshop, file share and screenshots.
FUNCTION_BUILTIN(F_SteamIsCloudEnabledForApp);
FUNCTION_BUILTIN(F_SteamIsCloudEnabledForAccount);
FUNCTION_BUILTIN(F_SteamFilePersisted);
FUNCTION_BUILTIN(F_SteamGetQuotaTotal);
FUNCTION_BUILTIN(F_SteamGetQuotaFree);
FUNCTION_BUILTIN(F_SteamFileWrite);
FUNCTION_BUILTIN(F_SteamFileWriteFile);
FUNCTION_BUILTIN(F_SteamFileRead);
FUNCTION_BUILTIN(F_SteamFileDelete);
FUNCTION_BUILTIN(F_SteamFileExists);
FUNCTION_BUILTIN(F_SteamFileSize);
FUNCTION_BUILTIN(F_SteamFileShare);
FUNCTION_BUILTIN(F_SteamPublishWorkshopFile);
FUNCTION_BUILTIN(F_SteamIsScreenshotRequested);
FUNCTION_BUILTIN(F_SteamSendScreenshot);

// Leaderboards.
FUNCTION_BUILTIN(F_SteamCreateLeaderboard);
FUNCTION_BUILTIN(F_SteamUploadScore);
FUNCTION_BUILTIN(F_SteamDownloadScoresAroundUser);
FUNCTION_BUILTIN(F_SteamDownloadScores);
FUNCTION_BUILTIN(F_SteamDownloadFriendsScores);
