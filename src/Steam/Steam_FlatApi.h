// The Steam library's flat C interface as the binding uses it: the entry points it resolves by name,
// their signatures, and the records callbacks and call results carry. The library lays its records
// out packed to 4 bytes on Linux; the records below are declared the same way.
#pragma once

#include <cstdint>

using HSteamPipe = int32_t;
using HSteamUser = int32_t;
using SteamAPICall_t = uint64_t;
using SteamLeaderboard_t = uint64_t;
using SteamLeaderboardEntries_t = uint64_t;
using UGCHandle_t = uint64_t;
using PublishedFileId_t = uint64_t;
using ScreenshotHandle = uint32_t;
using AppId_t = uint32_t;

// Interface objects are only ever passed back to the library.
struct ISteamUser;
struct ISteamFriends;
struct ISteamUtils;
struct ISteamUserStats;
struct ISteamRemoteStorage;
struct ISteamScreenshots;
struct SteamParamStringArray_t;

// Callback ids.
constexpr int32_t kSteamGameOverlayActivated = 331;
// A completion carries no result itself, only the call's handle and the id and size of the record
// that is ready. Steam_CallCompleted looks the handle up among the pending calls and then fetches
// the record.
constexpr int32_t kSteamCallCompleted = 703;
// Ids 1101 to 1103 are plain callbacks: their record comes with the message itself and goes to a
// handler such as Steam_OnStatsReceived, with no call handle involved.
constexpr int32_t kSteamUserStatsReceived = 1101;
constexpr int32_t kSteamUserStatsStored = 1102;
constexpr int32_t kSteamUserAchievementStored = 1103;
// Ids 1104 to 1106 belong to call results. Each is handed to CSteamCalls::New with its record's
// size, and Steam_CallCompleted drops a completion whose id differs, so a wrong value here would
// leave the handler unrun.
constexpr int32_t kSteamLeaderboardFindResult = 1104;
constexpr int32_t kSteamLeaderboardScoresDownloaded = 1105;
constexpr int32_t kSteamLeaderboardScoreUploaded = 1106;
// Also the id of a call result: it answers the handle that FileShare returns.
constexpr int32_t kSteamFileShareResult = 1307;
constexpr int32_t kSteamPublishFileResult = 1309;
constexpr int32_t kSteamScreenshotRequested = 2302;

// Result codes the binding tells apart.
constexpr int32_t kSteamResultOk = 1;
constexpr int32_t kSteamResultInvalidParam = 8;

#pragma pack(push, 4)

// The envelope GetNextCallback fills: m_iCallback tells which record m_pubParam points to,
// m_cubParam how many bytes it has. The library owns those bytes and releases them with
// FreeLastCallback, so whatever is needed later has to be copied before that.
struct CallbackMsg_t {
    HSteamUser m_hSteamUser;
    int32_t m_iCallback;
    uint8_t* m_pubParam;
    int32_t m_cubParam;
};

// The handle is the key of the pending-call map; the other two fields let Steam_CallCompleted
// check the record before it fetches it.
struct SteamAPICallCompleted_t {
    SteamAPICall_t m_hAsyncCall;
    int32_t m_iCallback;
    // Must equal the record size the waiting call was made with. A leaderboard find waits for 12
    // bytes, for example, so a completion announcing 16 would be dropped.
    uint32_t m_cubParam;
};

// The two flags take bytes 0 and 1, two bytes of padding follow, and the app id starts at byte 4:
// 8 bytes in all.
struct GameOverlayActivated_t {
    uint8_t m_bActive;
    bool m_bUserInitiated;
    AppId_t m_nAppID;
};

struct UserStatsReceived_t {
    uint64_t m_nGameID;
    int32_t m_eResult;
    // Starts at byte 12, directly after the result code. With the usual 8-byte alignment it would
    // start at 16, and the id would be read from the wrong bytes.
    uint64_t m_steamIDUser;
};

// 12 bytes when packed to 4; the usual alignment would round it up to 16.
struct UserStatsStored_t {
    uint64_t m_nGameID;
    int32_t m_eResult;
};

struct UserAchievementStored_t {
    uint64_t m_nGameID;
    bool m_bGroupAchievement;
    // A fixed array inside the record, not a pointer, so it lives only as long as the record does.
    // It covers bytes 9 to 136, and three bytes of padding put the progress counters at 140 and
    // 144.
    char m_rgchAchievementName[128];
    uint32_t m_nCurProgress;
    uint32_t m_nMaxProgress;
};

struct ScreenshotRequested_t {
    uint8_t m_unused;  // the library's record is empty: one byte
};

// 9 bytes of fields, rounded up to 12 by the packing. That size is what the find's call waits for.
struct LeaderboardFindResult_t {
    SteamLeaderboard_t m_hSteamLeaderboard;
    // A find can complete without an IO failure and still carry 0 here: the library answered, but
    // there is no such board. OnFound treats that as final and does not retry.
    uint8_t m_bLeaderboardFound;
};

struct LeaderboardScoresDownloaded_t {
    SteamLeaderboard_t m_hSteamLeaderboard;
    // Names the downloaded set inside the library. The entries are not in this record:
    // OnDownloaded fetches them one by one with this handle and an index.
    SteamLeaderboardEntries_t m_hSteamLeaderboardEntries;
    // The library's count; OnDownloaded clamps it to 0..kSteamMaxLeaderboardEntries before using
    // it as a loop bound.
    int32_t m_cEntryCount;
};

// Packed offsets are 0, 4, 12, 16, 20 and 24, which makes 28 bytes. The usual alignment would move
// the board handle to byte 8 and make it 32.
struct LeaderboardScoreUploaded_t {
    // Separate from the IO-failure flag: the call may complete and the upload still be refused.
    // OnUploaded needs both to be good before it stops retrying.
    uint8_t m_bSuccess;
    SteamLeaderboard_t m_hSteamLeaderboard;
    int32_t m_nScore;
    uint8_t m_bScoreChanged;
    int32_t m_nGlobalRankNew;
    int32_t m_nGlobalRankPrevious;
};

// Filled by GetDownloadedLeaderboardEntry, one per index. The persona name is not part of it;
// Steam_LeaderboardEntriesText asks for the name by m_steamIDUser when the event is built.
struct LeaderboardEntry_t {
    uint64_t m_steamIDUser;
    int32_t m_nGlobalRank;
    int32_t m_nScore;
    int32_t m_cDetails;
    // Sits at byte 20 because of the packing. Aligned to 8 it would be at 24, and an entry would
    // take 32 bytes instead of 28.
    UGCHandle_t m_hUGC;
};

// 4 + 8 + 260 = 272 bytes, with the file handle at byte 4.
struct RemoteStorageFileShareResult_t {
    int32_t m_eResult;
    UGCHandle_t m_hFile;
    char m_rgchFilename[260];
};

// The id starts at byte 4 and the flag at byte 12; padding rounds the 13 bytes up to 16, where the
// usual alignment would give 24.
struct RemoteStoragePublishFileResult_t {
    int32_t m_eResult;
    PublishedFileId_t m_nPublishedFileId;
    bool m_bUserNeedsToAcceptWorkshopLegalAgreement;
};

#pragma pack(pop)

// These checks stop the build when the packing is lost, instead of letting fields be read from
// shifted bytes at run time. The 20 also needs 8-byte pointers: 4 + 4 + 8 + 4.
static_assert(sizeof(CallbackMsg_t) == 20 && sizeof(SteamAPICallCompleted_t) == 16);
// Both records hold a 64-bit field behind a smaller one, so they grow to 24 and 32 bytes without
// the packing.
static_assert(sizeof(UserStatsReceived_t) == 20 && sizeof(LeaderboardScoreUploaded_t) == 28);
// Without the packing these would be 32 and 280 bytes. A new record with a 64-bit field after a
// smaller one deserves a check of the same kind.
static_assert(sizeof(LeaderboardEntry_t) == 28 && sizeof(RemoteStorageFileShareResult_t) == 272);

// Every entry point, in the order they are resolved; a missing one fails the start.
#define STEAM_FLAT_ENTRIES(X)                                                                                          \
    X(SteamAPI_Init, bool, ())                                                                                         \
    X(SteamAPI_Shutdown, void, ())                                                                                     \
    X(SteamAPI_GetHSteamPipe, HSteamPipe, ())                                                                          \
    X(SteamAPI_ManualDispatch_Init, void, ())                                                                          \
    X(SteamAPI_ManualDispatch_RunFrame, void, (HSteamPipe))                                                            \
    X(SteamAPI_ManualDispatch_GetNextCallback, bool, (HSteamPipe, CallbackMsg_t*))                                     \
    X(SteamAPI_ManualDispatch_FreeLastCallback, void, (HSteamPipe))                                                    \
    X(SteamAPI_ManualDispatch_GetAPICallResult, bool, (HSteamPipe, SteamAPICall_t, void*, int, int, bool*))            \
    X(SteamAPI_SteamUser_v023, ISteamUser*, ())                                                                        \
    X(SteamAPI_SteamFriends_v017, ISteamFriends*, ())                                                                  \
    X(SteamAPI_SteamUtils_v010, ISteamUtils*, ())                                                                      \
    X(SteamAPI_SteamUserStats_v012, ISteamUserStats*, ())                                                              \
    X(SteamAPI_SteamRemoteStorage_v016, ISteamRemoteStorage*, ())                                                      \
    X(SteamAPI_SteamScreenshots_v003, ISteamScreenshots*, ())                                                          \
    X(SteamAPI_ISteamUser_BLoggedOn, bool, (ISteamUser*))                                                              \
    X(SteamAPI_ISteamUser_GetSteamID, uint64_t, (ISteamUser*))                                                         \
    X(SteamAPI_ISteamFriends_GetPersonaName, const char*, (ISteamFriends*))                                            \
    X(SteamAPI_ISteamFriends_GetFriendPersonaName, const char*, (ISteamFriends*, uint64_t))                            \
    X(SteamAPI_ISteamFriends_ActivateGameOverlay, void, (ISteamFriends*, const char*))                                 \
    X(SteamAPI_ISteamUtils_IsOverlayEnabled, bool, (ISteamUtils*))                                                     \
    X(SteamAPI_ISteamUtils_GetAppID, uint32_t, (ISteamUtils*))                                                         \
    X(SteamAPI_ISteamUserStats_RequestCurrentStats, bool, (ISteamUserStats*))                                          \
    X(SteamAPI_ISteamUserStats_StoreStats, bool, (ISteamUserStats*))                                                   \
    X(SteamAPI_ISteamUserStats_SetAchievement, bool, (ISteamUserStats*, const char*))                                  \
    X(SteamAPI_ISteamUserStats_GetAchievement, bool, (ISteamUserStats*, const char*, bool*))                           \
    X(SteamAPI_ISteamUserStats_ClearAchievement, bool, (ISteamUserStats*, const char*))                                \
    X(SteamAPI_ISteamUserStats_SetStatInt32, bool, (ISteamUserStats*, const char*, int32_t))                           \
    X(SteamAPI_ISteamUserStats_SetStatFloat, bool, (ISteamUserStats*, const char*, float))                             \
    X(SteamAPI_ISteamUserStats_UpdateAvgRateStat, bool, (ISteamUserStats*, const char*, float, double))                \
    X(SteamAPI_ISteamUserStats_GetStatInt32, bool, (ISteamUserStats*, const char*, int32_t*))                          \
    X(SteamAPI_ISteamUserStats_GetStatFloat, bool, (ISteamUserStats*, const char*, float*))                            \
    X(SteamAPI_ISteamUserStats_ResetAllStats, bool, (ISteamUserStats*, bool))                                          \
    X(SteamAPI_ISteamUserStats_FindOrCreateLeaderboard, SteamAPICall_t, (ISteamUserStats*, const char*, int, int))     \
    X(SteamAPI_ISteamUserStats_FindLeaderboard, SteamAPICall_t, (ISteamUserStats*, const char*))                       \
    X(SteamAPI_ISteamUserStats_GetLeaderboardName, const char*, (ISteamUserStats*, SteamLeaderboard_t))                \
    X(SteamAPI_ISteamUserStats_UploadLeaderboardScore, SteamAPICall_t,                                                 \
      (ISteamUserStats*, SteamLeaderboard_t, int, int32_t, const int32_t*, int))                                       \
    X(SteamAPI_ISteamUserStats_DownloadLeaderboardEntries, SteamAPICall_t,                                             \
      (ISteamUserStats*, SteamLeaderboard_t, int, int, int))                                                           \
    X(SteamAPI_ISteamUserStats_GetDownloadedLeaderboardEntry, bool,                                                    \
      (ISteamUserStats*, SteamLeaderboardEntries_t, int, LeaderboardEntry_t*, int32_t*, int))                          \
    X(SteamAPI_ISteamRemoteStorage_IsCloudEnabledForApp, bool, (ISteamRemoteStorage*))                                 \
    X(SteamAPI_ISteamRemoteStorage_IsCloudEnabledForAccount, bool, (ISteamRemoteStorage*))                             \
    X(SteamAPI_ISteamRemoteStorage_FilePersisted, bool, (ISteamRemoteStorage*, const char*))                           \
    X(SteamAPI_ISteamRemoteStorage_GetQuota, bool, (ISteamRemoteStorage*, uint64_t*, uint64_t*))                       \
    X(SteamAPI_ISteamRemoteStorage_FileForget, bool, (ISteamRemoteStorage*, const char*))                              \
    X(SteamAPI_ISteamRemoteStorage_FileWrite, bool, (ISteamRemoteStorage*, const char*, const void*, int32_t))         \
    X(SteamAPI_ISteamRemoteStorage_SetSyncPlatforms, bool, (ISteamRemoteStorage*, const char*, int))                   \
    X(SteamAPI_ISteamRemoteStorage_FileRead, int32_t, (ISteamRemoteStorage*, const char*, void*, int32_t))             \
    X(SteamAPI_ISteamRemoteStorage_FileExists, bool, (ISteamRemoteStorage*, const char*))                              \
    X(SteamAPI_ISteamRemoteStorage_GetFileSize, int32_t, (ISteamRemoteStorage*, const char*))                          \
    X(SteamAPI_ISteamRemoteStorage_FileDelete, bool, (ISteamRemoteStorage*, const char*))                              \
    X(SteamAPI_ISteamRemoteStorage_FileShare, SteamAPICall_t, (ISteamRemoteStorage*, const char*))                     \
    X(SteamAPI_ISteamRemoteStorage_PublishWorkshopFile, SteamAPICall_t,                                                \
      (ISteamRemoteStorage*, const char*, const char*, AppId_t, const char*, const char*, int,                         \
       SteamParamStringArray_t*, int))                                                                                 \
    X(SteamAPI_ISteamScreenshots_HookScreenshots, void, (ISteamScreenshots*, bool))                                    \
    X(SteamAPI_ISteamScreenshots_AddScreenshotToLibrary, ScreenshotHandle,                                             \
      (ISteamScreenshots*, const char*, const char*, int, int))

// The resolved entry points: one function pointer a name.
struct SteamFlatApi {
// Turns one list line into one member: the first becomes bool(*SteamAPI_Init) () = nullptr.
// Starting at null lets an entry that was not resolved be told from one that was.
#define STEAM_FLAT_MEMBER(name, result, params) result(*name) params = nullptr;
    // The members come from the same list as the names to resolve, so an entry is added in one
    // place. Nothing compares a signature with the library, so a wrong parameter type there
    // compiles and fails only in the call.
    STEAM_FLAT_ENTRIES(STEAM_FLAT_MEMBER)
#undef STEAM_FLAT_MEMBER
};
