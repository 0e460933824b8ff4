// Achievements: the flag that says whether an achievement service is available, the list of
// requests waiting to be delivered (retried one at a time by a state machine stepped once a game
// step), the cache file that keeps that list across runs, and the table of functions through which
// the module reaches the platform's service. This platform has no service: the stand-in table
// sends nothing and the flag stays false, so the list only travels between the cache file and
// memory. A test installs a fake table that makes achievements available.
//
// Cache file "<user name>achievementcache.dat" in the save folder: the requests head to tail, each
// as kind (4 bytes, little-endian), the name with its terminating zero, value (4 bytes,
// little-endian raw bits); no header, no count. An empty list writes an empty file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Services/Services_Socket.h"
#include "Function/Function_Args.h"

// The platform's achievement service. Every function is called on the main thread.
struct AchievementPlatform {
    // At registration: reports whether achievements are available (Zuka_SetAchievementsAvailable).
    void (*initServices)();
    // The prefix of the cache file's name; nullptr: no cache file is read or written.
    const char* (*userName)();
    // Start delivering a queued request: kind 1 carries an integer value, kinds 2 and 3 a float.
    // True when sending started; the result comes later through Zuka_SetAchievementQueueState.
    bool (*sendScoreRequest)(int32_t kind, const char* name, int32_t value);
    bool (*sendAchievementRequest)(int32_t kind, const char* name, float value);
    // The builtins' direct calls.
    void (*login)();
    void (*postAchievement)(const char* name, float percent);
    void (*incrementAchievement)(const char* name, float amount);
    void (*postScore)(const char* name, int64_t score);
    // The builtins that hand their arguments on as they are (achievement_event, achievement_show,
    // achievement_load_leaderboard, achievement_get_pic, achievement_get_info,
    // achievement_show_challenge_notifications), named by `builtin`.
    void (*passOn)(const char* builtin, int32_t argc, const ScriptValue* args);
};

// The stand-in: no service (achievements not available), nothing sent, user name "player".
extern CSocket<AchievementPlatform> g_AchievementPlatform;

// Queue states.
enum : int32_t {
    ACHIEVEMENT_IDLE = 0,
    ACHIEVEMENT_WAITING = 1,    // the current request was sent; its result is awaited
    ACHIEVEMENT_SUCCEEDED = 2,
    ACHIEVEMENT_FAILED = 3,
    ACHIEVEMENT_PAUSING = 4,    // after a failure or a dropped request
};
// The list holds at most this many requests (an append is refused while it holds more than 2048).
constexpr int32_t kAchievementQueueLimit = 2049;
// Steps counted down after a failure before the queue goes idle again.
constexpr int32_t kAchievementPauseSteps = 600;

// One queued request as the cache file holds it.
struct AchievementRequest {
    int32_t kind = 0;
    std::string name;
    uint32_t value = 0;  // raw bits: an integer for kind 1, a float for kinds 2 and 3
};

void Zuka_SetAchievementsAvailable(bool available);
bool Zuka_GetAchievementsAvailable();

// Registration, in this order between the family's other steps: empties the list (state idle, no
// current request), loads the cache file, asks the platform whether achievements are available.
void Zuka_ResetAchievements();
// Loads the cache file into an empty list and writes the file back once (a partial last record is
// dropped, so the file then holds exactly the requests loaded). Does nothing when the list is not
// empty, there is no user name or no file. Always answers false.
bool Zuka_LoadAchievementCache();
void Zuka_InitAchievementServices();

// Writes the list as the cache file; false when there is no user name or the file was not written
// (the list is unchanged either way). Called after each change of the list and at shutdown.
bool Zuka_SaveAchievementCache();

// For a platform's service: loads the cache file first (only into an empty list), then appends the
// request and writes the file. Dropped without a message when the list is full.
void Zuka_QueueAchievementRequest(int32_t kind, const char* name, uint32_t value);
// For a platform's service: the result of the current request (ACHIEVEMENT_SUCCEEDED or
// ACHIEVEMENT_FAILED).
void Zuka_SetAchievementQueueState(int32_t state);
// One transition of the queue; once a game step.
void Zuka_AchievementQueueStep();

// What the queue holds, head to tail, and its state; for tests and diagnostics.
std::vector<AchievementRequest> Zuka_AchievementRequests();
int32_t Zuka_AchievementQueueState();
// The name of the current request; false when there is none.
bool Zuka_AchievementCurrentRequest(std::string* name);

// The achievement builtins. Each answers the real 0 (achievement_available: 1 when achievements
// are available); a wrong count or kind is reported as "Illegal argument count" / "Illegal argument
// type", not fatal.
FUNCTION_BUILTIN(F_Zuka_LoginAchievements);        // Zuka_LoginAchievements, achievement_login (0)
FUNCTION_BUILTIN(F_Zuka_LogoutAchievements);       // Zuka_LogoutAchievements, achievement_logout (0)
FUNCTION_BUILTIN(F_Zuka_AchievementsAvailable);    // Zuka_AchievementsAvailable, achievement_available (0)
FUNCTION_BUILTIN(F_Zuka_PostAchievement);          // Zuka_PostAchievement, achievement_post (2)
FUNCTION_BUILTIN(F_Zuka_PostScore);                // Zuka_PostScore, achievement_post_score (2)
FUNCTION_BUILTIN(F_Zuka_AchievementIncrement);     // achievement_increment (2)
FUNCTION_BUILTIN(F_Zuka_AchievementEvent);         // achievement_event (1)
FUNCTION_BUILTIN(F_Zuka_AchievementShow);          // achievement_show (2)
FUNCTION_BUILTIN(F_Zuka_AchievementLoadLeaderboard);  // achievement_load_leaderboard (4)
FUNCTION_BUILTIN(F_Zuka_AchievementGetPic);        // achievement_get_pic (1)
FUNCTION_BUILTIN(F_Zuka_AchievementGetInfo);       // achievement_get_info (1)
FUNCTION_BUILTIN(F_Zuka_AchievementShowChallengeNotifications);  // achievement_show_challenge_notifications (3)
FUNCTION_BUILTIN(F_Zuka_AchievementReset);         // achievement_reset (0)
FUNCTION_BUILTIN(F_Zuka_AchievementShowAchievements);  // achievement_show_achievements (0)
FUNCTION_BUILTIN(F_Zuka_AchievementShowLeaderboards);  // achievement_show_leaderboards (0)
FUNCTION_BUILTIN(F_Zuka_AchievementLoadFriends);   // achievement_load_friends (0)
FUNCTION_BUILTIN(F_Zuka_AchievementLoadProgress);  // achievement_load_progress (0)
FUNCTION_BUILTIN(F_Zuka_AchievementSendChallenge);  // achievement_send_challenge (5)
FUNCTION_BUILTIN(F_Zuka_AchievementGetChallenges);  // achievement_get_challenges (0)
