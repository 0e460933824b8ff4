// The Steam layer: started once while the builtins are registered when the game has a Steam app
// id, polled once a frame, shut down with the runner. Every operation below is called only while
// Steam is initialised (the builtins check first) and answers as its builtin does.
#pragma once

#include <cstdint>
#include <string>

// Start, frame and end of Steam.
void Steam_Init();
bool Steam_IsInitialised();
// Delivers the library's callbacks and call results, then stores changed statistics.
void Steam_RunFrame();
void Steam_ShutdownApi();

// Overlay and user.
int32_t Steam_ActivateOverlay(int32_t page);
int32_t Steam_IsOverlayEnabled();
int32_t Steam_IsOverlayActivated();
std::string Steam_GetPersonaName();
int32_t Steam_IsUserLoggedOn();
double Steam_GetUserSteamId();

// Achievements and statistics: 0 until the statistics arrived.
int32_t Steam_SetAchievement(const char* name);
int32_t Steam_GetAchievement(const char* name);
int32_t Steam_ClearAchievement(const char* name);
int32_t Steam_SetStatInt(const char* name, int32_t value);
int32_t Steam_SetStatFloat(const char* name, double value);
int32_t Steam_SetStatAvgRate(const char* name, double count, double length);
int32_t Steam_GetStatInt(const char* name);
double Steam_GetStatFloat(const char* name);
double Steam_GetStatAvgRate(const char* name);
int32_t Steam_ResetAllStats();
int32_t Steam_ResetAllStatsAchievements();
int32_t Steam_StatsReady();

// Leaderboards: downloads answer their request id (-1 when not logged on); each download's
// entries arrive as asynchronous event 69.
int32_t Steam_CreateLeaderboard(const char* name, int32_t sortMethod, int32_t displayType);
int32_t Steam_UploadScore(const char* name, int32_t score);
int32_t Steam_DownloadScoresAroundUser(const char* name, int32_t start, int32_t end);
int32_t Steam_DownloadScores(const char* name, int32_t start, int32_t end);
int32_t Steam_DownloadFriendsScores(const char* name);

// Remote storage.
int32_t Steam_IsCloudEnabledForApp();
int32_t Steam_IsCloudEnabledForAccount();
int32_t Steam_FilePersisted(const char* name);
double Steam_GetQuotaTotal();
double Steam_GetQuotaFree();
// Writes the first `size` bytes of `data` (`length` bytes long); size is kept within 0..length.
int32_t Steam_FileWrite(const char* name, const char* data, size_t length, int32_t size);
int32_t Steam_FileWriteFile(const char* remoteName, const char* localName);
// The file's bytes; false when it cannot be read (a file of size 0 reads as "" and true).
bool Steam_FileRead(const char* name, std::string* out);
int32_t Steam_FileDelete(const char* name);
int32_t Steam_FileExists(const char* name);
int32_t Steam_FileSize(const char* name);
int32_t Steam_FileShare(const char* name);
int32_t Steam_PublishWorkshopFile(const char* file, const char* preview, const char* title, const char* description);

// Screenshots.
int32_t Steam_IsScreenshotRequested();
double Steam_SendScreenshot(const char* file, int32_t width, int32_t height);
