// A stand-in for the Steam library, built as libsteam_api.so for the tests. It exports the flat
// entry points the binding resolves (with FAKE_STEAM_LACK, all but one), plays a script read from
// the file named by FAKE_STEAM_SCRIPT and appends one line a call to the file named by
// FAKE_STEAM_LOG. Frames are counted by ManualDispatch_RunFrame; callbacks and call results are
// delivered on the frame the script chose.
//
// Script, one directive a line ("#" starts a comment):
//   init 0 | logged_on 0 | app_id N | steam_id N | overlay_enabled 0|1 | persona TEXT
//   friend_name ID TEXT | names_null (every name asked for is null) | stat NAME VALUE | achievement NAME 0|1 | store_refusals N
//   cloud APP ACCOUNT | quota TOTAL FREE | write_refuse | screenshot_handle N | delay N
//   callback FRAME stats_received RESULT GAMEID | stats_stored RESULT GAMEID | achievement_stored GAMEID
//   callback FRAME overlay ACTIVE | screenshot | raw ID SIZE | nullparam ID SIZE
//   callback FRAME completed HANDLE ID SIZE           (a completion the binding never asked for)
//   find NAME found HANDLE | find NAME notfound | find NAME io | find NAME wrongsize | find NAME wrongid
//   find NAME zero | upload ok|refuse|io | download N|io | share ok|io|CODE | publish ok|io|zero|CODE
// ("zero": the call is refused at once, its handle is 0)
// Answers of one kind are used in order; the last one given stays.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Steam/Steam_FlatApi.h"

// C linkage keeps the names unmangled, so they can be looked up as plain strings, and default
// visibility exports them even if the library is built with hidden symbols.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// One callback as it is handed to the binding. With nullParam set the pointer given out is null
// while the size still tells the length of the bytes.
struct Message {
    int32_t id = 0;
    std::vector<uint8_t> bytes;
    bool nullParam = false;
};

// A message waiting for its frame. It moves to the ready queue in the first RunFrame whose number
// is at least this one.
struct Scheduled {
    int frame = 0;
    Message message;
};

// The outcome of an asynchronous call, kept by call handle until it is collected. The completion
// message only announces it; the record itself travels through GetAPICallResult.
struct CallResult {
    int32_t id = 0;
    std::vector<uint8_t> record;
    bool io = false;
};

struct Answers {
    std::vector<std::string> list;
    size_t next = 0;
    // Hands out the answers in order and then repeats the last: with "refuse" and "ok" listed, the
    // calls get refuse, ok, ok and so on. The fallback is used only when the script gave no answer
    // at all.
    std::string Take(const std::string& fallback)
    {
        if (list.empty())
            return fallback;
        const std::string answer = list[next < list.size() ? next : list.size() - 1];
        ++next;
        return answer;
    }
};

struct Fake {
    bool loaded = false;
    bool init = true;
    bool loggedOn = true;
    uint32_t appId = 480;
    uint64_t steamId = 76561197960287930ull;
    bool overlayEnabled = true;
    std::string persona = "Fake Player";
    std::map<uint64_t, std::string> friendNames;
    bool namesNull = false;
    std::map<std::string, double> stats;
    std::map<std::string, bool> achievements;
    // How many more StoreStats calls are to be refused. It goes on falling below zero, which still
    // means accepted.
    int storeRefusals = 0;
    bool cloudApp = true;
    bool cloudAccount = true;
    uint64_t quotaTotal = 1000000;
    uint64_t quotaFree = 999000;
    bool writeRefuse = false;
    uint32_t screenshotHandle = 1;
    // Frames between starting a call and its completion message.
    int delay = 1;
    // The remote storage, held in memory only, so it begins empty in each process.
    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<Scheduled> scheduled;
    // Leaderboard answers are kept per board name, so two boards can follow different scripts.
    std::map<std::string, Answers> findAnswers;
    std::map<std::string, Answers> answers;  // upload, download, share, publish
    std::map<uint64_t, std::string> boardNames;
    // Number of entries behind each downloaded entries handle, used to check the index when
    // entries are read one by one.
    std::map<uint64_t, int32_t> entryCounts;
    int frame = 0;
    // Raised before use, so the first call gets 5001. Handles of real calls are thus not 0, the
    // value that stands for a refused call.
    uint64_t nextCall = 5000;
    uint64_t nextEntries = 9000;
    std::deque<Message> ready;
    // Owns the bytes of the message last given out. The binding holds a pointer into them, so they
    // must outlive the call that returned it.
    Message current;
    bool holding = false;
    std::map<uint64_t, CallResult> results;
};

Fake& State();

// The attribute lets the compiler check the arguments against the format string, as it does for
// printf.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Opens the log for appending and closes it again on every call, so each line is on disk when the
// call returns and a test can read the log while the library is still loaded. Without
// FAKE_STEAM_LOG nothing is written.
void Log(const char* format, ...)
{
    const char* path = std::getenv("FAKE_STEAM_LOG");
    if (path == nullptr)
        return;
    FILE* file = std::fopen(path, "a");
    if (file == nullptr)
        return;
    va_list list;
    va_start(list, format);
    std::vfprintf(file, format, list);
    va_end(list);
    std::fputc('\n', file);
    std::fclose(file);
}

// The record's memory as it stands, padding included, so the length equals the sizeof the receiver
// compares with. It suits only records that can be copied with memcpy.
template <class Record>
std::vector<uint8_t> Bytes(const Record& record)
{
    std::vector<uint8_t> bytes(sizeof(Record));
    std::memcpy(bytes.data(), &record, sizeof(Record));
    return bytes;
}

// The rest of the line after the word read last. Extraction stops before the separating blank, so
// one character is dropped: " Fake Player" gives "Fake Player". This is what allows names and
// texts with blanks in them.
std::string Rest(std::istringstream& in)
{
    std::string rest;
    std::getline(in, rest);
    return rest.empty() ? rest : rest.substr(1);
}

// Turns one callback line into a record of the matching type and queues it for its frame. Such
// messages come from the script alone and are independent of what the binding has called.
void ReadCallback(Fake& fake, std::istringstream& in)
{
    Scheduled item;
    std::string kind;
    in >> item.frame >> kind;
    Message& message = item.message;
    if (kind == "stats_received") {
        UserStatsReceived_t record{};
        in >> record.m_eResult >> record.m_nGameID;
        message = {kSteamUserStatsReceived, Bytes(record)};
    } else if (kind == "stats_stored") {
        UserStatsStored_t record{};
        in >> record.m_eResult >> record.m_nGameID;
        message = {kSteamUserStatsStored, Bytes(record)};
    } else if (kind == "achievement_stored") {
        UserAchievementStored_t record{};
        in >> record.m_nGameID;
        message = {kSteamUserAchievementStored, Bytes(record)};
    } else if (kind == "overlay") {
        GameOverlayActivated_t record{};
        // Read as an int first, because extracting into a uint8_t would take the character '1'
        // with its code 49 instead of the number 1.
        int active = 0;
        in >> active;
        record.m_bActive = static_cast<uint8_t>(active);
        message = {kSteamGameOverlayActivated, Bytes(record)};
    } else if (kind == "screenshot") {
        message = {kSteamScreenshotRequested, Bytes(ScreenshotRequested_t{})};
    } else if (kind == "raw" || kind == "nullparam") {
        size_t size = 0;
        in >> message.id >> size;
        // Filler of whatever length the script asks for, so a known id can arrive with a size that
        // does not match its record.
        message.bytes.assign(size, 0xAB);
        message.nullParam = kind == "nullparam";
    } else if (kind == "completed") {
        // Announces a handle taken from the script without storing a result for it, so asking for
        // that result fails unless NewCall happens to have issued the same handle.
        SteamAPICallCompleted_t record{};
        in >> record.m_hAsyncCall >> record.m_iCallback >> record.m_cubParam;
        message = {kSteamCallCompleted, Bytes(record)};
    }
    fake.scheduled.push_back(item);
}

// Reads the script line by line into the state. A script that cannot be opened yields no lines,
// and the defaults stay.
void LoadScript(Fake& fake)
{
    fake.loaded = true;
    const char* path = std::getenv("FAKE_STEAM_SCRIPT");
    std::ifstream file(path != nullptr ? path : "");
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        std::string word;
        // Blank lines fail the extraction and are skipped together with comments.
        if (!(in >> word) || word[0] == '#')
            continue;
        // The flags are extracted as 0 or 1, not as words. A directive that matches none of the
        // branches is stored as an answer under its own name, which is how upload, download, share
        // and publish reach the calls that ask for them.
        if (word == "init") in >> fake.init;
        else if (word == "logged_on") in >> fake.loggedOn;
        else if (word == "app_id") in >> fake.appId;
        else if (word == "steam_id") in >> fake.steamId;
        else if (word == "overlay_enabled") in >> fake.overlayEnabled;
        else if (word == "persona") fake.persona = Rest(in);
        else if (word == "friend_name") { uint64_t id = 0; in >> id; fake.friendNames[id] = Rest(in); }
        else if (word == "names_null") fake.namesNull = true;
        else if (word == "stat") { std::string name; in >> name; in >> fake.stats[name]; }
        else if (word == "achievement") { std::string name; in >> name; in >> fake.achievements[name]; }
        else if (word == "store_refusals") in >> fake.storeRefusals;
        else if (word == "cloud") in >> fake.cloudApp >> fake.cloudAccount;
        else if (word == "quota") in >> fake.quotaTotal >> fake.quotaFree;
        else if (word == "write_refuse") fake.writeRefuse = true;
        else if (word == "screenshot_handle") in >> fake.screenshotHandle;
        else if (word == "delay") in >> fake.delay;
        else if (word == "callback") ReadCallback(fake, in);
        else if (word == "find") { std::string name; in >> name; fake.findAnswers[name].list.push_back(Rest(in)); }
        else fake.answers[word].list.push_back(Rest(in));
    }
}

// The single state of the loaded library. The script is read on first use, so both environment
// variables have to be set before the first call that needs them.
Fake& State()
{
    static Fake fake;
    if (!fake.loaded)
        LoadScript(fake);
    return fake;
}

// A new call whose result the binding gets `delay` frames on.
uint64_t NewCall(int32_t id, std::vector<uint8_t> record, bool io, int32_t announcedId = 0, int32_t announcedSize = -1)
{
    // The optional arguments change only what the completion message announces, not the stored
    // result. That way a test can announce a wrong size or id while the true record stays behind
    // the handle.
    Fake& fake = State();
    const uint64_t handle = ++fake.nextCall;
    // Takes the size from the record, so it must come before the record is moved into the results
    // below.
    SteamAPICallCompleted_t done{handle, announcedId != 0 ? announcedId : id,
                                 static_cast<uint32_t>(announcedSize >= 0 ? announcedSize : record.size())};
    // Counted from the current frame: a call made after frame 3 with a delay of 1 is announced in
    // frame 4. A delay of 0 comes no sooner, as messages become ready only inside RunFrame.
    fake.scheduled.push_back({fake.frame + fake.delay, {kSteamCallCompleted, Bytes(done)}});
    fake.results[handle] = {id, std::move(record), io};
    return handle;
}

// Other answers are read as a number, so "15" gives 15, while text such as "io" gives 0.
int32_t ResultCode(const std::string& answer)
{
    return answer == "ok" ? kSteamResultOk : std::atoi(answer.c_str());
}

}  // namespace

// Logged before the answer is known, so the log shows the attempt even when the script makes it
// fail.
FAKE_EXPORT bool SteamAPI_Init()
{
    Log("SteamAPI_Init");
    return State().init;
}

// Only leaves a line in the log; the state and any waiting messages are kept.
FAKE_EXPORT void SteamAPI_Shutdown()
{
    Log("SteamAPI_Shutdown");
}

// A fixed non-zero handle. The dispatch functions below ignore the pipe they are given.
FAKE_EXPORT HSteamPipe SteamAPI_GetHSteamPipe()
{
    Log("SteamAPI_GetHSteamPipe");
    return 7;
}

FAKE_EXPORT void SteamAPI_ManualDispatch_Init()
{
    Log("SteamAPI_ManualDispatch_Init");
}

// Advances time by one frame, then moves what has become due to the ready queue. Nothing is
// delivered without this call.
FAKE_EXPORT void SteamAPI_ManualDispatch_RunFrame(HSteamPipe)
{
    Fake& fake = State();
    ++fake.frame;
    // Erasing returns the next element, so the iterator moves on by itself only when the item
    // stays. Messages due in the same frame keep the order in which they were scheduled.
    for (auto item = fake.scheduled.begin(); item != fake.scheduled.end();) {
        if (item->frame <= fake.frame) {
            fake.ready.push_back(item->message);
            item = fake.scheduled.erase(item);
        } else {
            ++item;
        }
    }
}

// Gives out the oldest ready message, or returns false when the queue is empty. The caller is
// expected to free each message before asking again, and the log records it when that was not
// done.
FAKE_EXPORT bool SteamAPI_ManualDispatch_GetNextCallback(HSteamPipe, CallbackMsg_t* message)
{
    Fake& fake = State();
    if (fake.holding)
        Log("GetNextCallback without FreeLastCallback");
    if (fake.ready.empty())
        return false;
    // Copied into the state before the queue entry is removed, because the pointer handed out
    // below refers to this copy. It stays valid until the next message replaces it.
    fake.current = fake.ready.front();
    fake.ready.pop_front();
    fake.holding = true;
    message->m_hSteamUser = 1;
    message->m_iCallback = fake.current.id;
    message->m_pubParam = fake.current.nullParam ? nullptr : fake.current.bytes.data();
    message->m_cubParam = static_cast<int32_t>(fake.current.bytes.size());
    Log("callback %d frame %d", fake.current.id, fake.frame);
    return true;
}

// Ends the hold on the current message. The bytes are not released here, only the flag that
// GetNextCallback checks is cleared.
FAKE_EXPORT void SteamAPI_ManualDispatch_FreeLastCallback(HSteamPipe)
{
    State().holding = false;
}

// Hands over the stored record of a call, once. The handle must be known and both the expected id
// and the size must match the record; otherwise it returns false, leaves the outputs alone and
// keeps the result for a later try.
FAKE_EXPORT bool SteamAPI_ManualDispatch_GetAPICallResult(HSteamPipe, SteamAPICall_t call, void* out, int size,
                                                          int expected, bool* failed)
{
    Fake& fake = State();
    const auto found = fake.results.find(call);
    if (found == fake.results.end() || found->second.id != expected ||
        static_cast<size_t>(size) != found->second.record.size())
        return false;
    // The record is copied even for an I/O failure. The caller learns of that from the failed
    // flag, since the return value is true in both cases.
    std::memcpy(out, found->second.record.data(), found->second.record.size());
    *failed = found->second.io;
    // Comes last, because the copy and the flag are read through this iterator.
    fake.results.erase(found);
    return true;
}

// Each accessor returns a made-up address of its own. It is non-null and distinct but points at no
// object, which works because the functions here never look at their interface argument.
#define FAKE_ACCESSOR(name, type, tag)                                                                                 \
    FAKE_EXPORT type* name()                                                                                           \
    {                                                                                                                  \
        return reinterpret_cast<type*>(static_cast<uintptr_t>(tag));                                                   \
    }
FAKE_ACCESSOR(SteamAPI_SteamUser_v023, ISteamUser, 0x1000)
FAKE_ACCESSOR(SteamAPI_SteamFriends_v017, ISteamFriends, 0x2000)
FAKE_ACCESSOR(SteamAPI_SteamUtils_v010, ISteamUtils, 0x3000)
FAKE_ACCESSOR(SteamAPI_SteamUserStats_v012, ISteamUserStats, 0x4000)
FAKE_ACCESSOR(SteamAPI_SteamRemoteStorage_v016, ISteamRemoteStorage, 0x5000)
FAKE_ACCESSOR(SteamAPI_SteamScreenshots_v003, ISteamScreenshots, 0x6000)

FAKE_EXPORT bool SteamAPI_ISteamUser_BLoggedOn(ISteamUser*)
{
    return State().loggedOn;
}

FAKE_EXPORT uint64_t SteamAPI_ISteamUser_GetSteamID(ISteamUser*)
{
    return State().steamId;
}

FAKE_EXPORT const char* SteamAPI_ISteamFriends_GetPersonaName(ISteamFriends*)
{
    return State().namesNull ? nullptr : State().persona.c_str();
}

// A friend without a scripted name gets one from the last three digits of the id: an id ending in
// 729 becomes "Player729". The name is stored in the map, so the returned pointer stays valid and
// later calls give the same text.
FAKE_EXPORT const char* SteamAPI_ISteamFriends_GetFriendPersonaName(ISteamFriends*, uint64_t id)
{
    Fake& fake = State();
    if (fake.namesNull)
        return nullptr;
    auto found = fake.friendNames.find(id);
    if (found == fake.friendNames.end())
        found = fake.friendNames.emplace(id, "Player" + std::to_string(id % 1000)).first;
    return found->second.c_str();
}

// Opening the overlay does not report it as active; that takes an overlay callback in the script.
FAKE_EXPORT void SteamAPI_ISteamFriends_ActivateGameOverlay(ISteamFriends*, const char* page)
{
    Log("ActivateGameOverlay %s", page);
}

FAKE_EXPORT bool SteamAPI_ISteamUtils_IsOverlayEnabled(ISteamUtils*)
{
    return State().overlayEnabled;
}

FAKE_EXPORT uint32_t SteamAPI_ISteamUtils_GetAppID(ISteamUtils*)
{
    return State().appId;
}

// Accepts the request but schedules no answer. The stats_received callback has to come from the
// script, which also chooses its result and frame.
FAKE_EXPORT bool SteamAPI_ISteamUserStats_RequestCurrentStats(ISteamUserStats*)
{
    Log("RequestCurrentStats");
    return true;
}

// Refuses the first N calls as scripted and accepts the rest: with 2 the answers are refused,
// refused, accepted. The frame in the log lets a test check when a retry was made. No stats_stored
// callback follows by itself.
FAKE_EXPORT bool SteamAPI_ISteamUserStats_StoreStats(ISteamUserStats*)
{
    Fake& fake = State();
    const bool accepted = fake.storeRefusals <= 0;
    --fake.storeRefusals;
    Log("StoreStats frame %d %s", fake.frame, accepted ? "accepted" : "refused");
    return accepted;
}

FAKE_EXPORT bool SteamAPI_ISteamUserStats_SetAchievement(ISteamUserStats*, const char* name)
{
    Log("SetAchievement %s", name);
    State().achievements[name] = true;
    return true;
}

// An achievement neither scripted nor set or cleared before counts as unknown: the result is false
// and the output is left untouched.
FAKE_EXPORT bool SteamAPI_ISteamUserStats_GetAchievement(ISteamUserStats*, const char* name, bool* achieved)
{
    const auto found = State().achievements.find(name);
    if (found == State().achievements.end())
        return false;
    *achieved = found->second;
    return true;
}

// Stores false rather than removing the entry, so the achievement remains known and can still be
// queried.
FAKE_EXPORT bool SteamAPI_ISteamUserStats_ClearAchievement(ISteamUserStats*, const char* name)
{
    Log("ClearAchievement %s", name);
    State().achievements[name] = false;
    return true;
}

// Integer and float stats share one map of doubles, so a name is not tied to a type. A double
// holds every int32_t exactly.
FAKE_EXPORT bool SteamAPI_ISteamUserStats_SetStatInt32(ISteamUserStats*, const char* name, int32_t value)
{
    Log("SetStatInt32 %s %d", name, value);
    State().stats[name] = value;
    return true;
}

FAKE_EXPORT bool SteamAPI_ISteamUserStats_SetStatFloat(ISteamUserStats*, const char* name, float value)
{
    Log("SetStatFloat %s %g", name, value);
    State().stats[name] = value;
    return true;
}

// Keeps no running average: the stat simply becomes the latest count divided by its length, for
// example 10 over 4 gives 2.5.
FAKE_EXPORT bool SteamAPI_ISteamUserStats_UpdateAvgRateStat(ISteamUserStats*, const char* name, float count,
                                                          double length)
{
    Log("UpdateAvgRateStat %s %g %g", name, count, length);
    State().stats[name] = count / length;
    return true;
}

// Drops the fraction of a stat stored as a float, so 2.5 is read as 2. An unknown name returns
// false without touching the output.
FAKE_EXPORT bool SteamAPI_ISteamUserStats_GetStatInt32(ISteamUserStats*, const char* name, int32_t* value)
{
    const auto found = State().stats.find(name);
    if (found == State().stats.end())
        return false;
    *value = static_cast<int32_t>(found->second);
    return true;
}

FAKE_EXPORT bool SteamAPI_ISteamUserStats_GetStatFloat(ISteamUserStats*, const char* name, float* value)
{
    const auto found = State().stats.find(name);
    if (found == State().stats.end())
        return false;
    *value = static_cast<float>(found->second);
    return true;
}

// Recorded in the log only; the values held in the state stay as they are.
FAKE_EXPORT bool SteamAPI_ISteamUserStats_ResetAllStats(ISteamUserStats*, bool achievementsToo)
{
    Log("ResetAllStats %d", achievementsToo ? 1 : 0);
    return true;
}

namespace {

// Shared by both ways of finding a board. The script's answer decides whether the call is refused
// at once, completes normally, fails with an I/O error or is announced wrongly.
SteamAPICall_t FindCall(const char* name, const char* how)
{
    Fake& fake = State();
    Log("%s %s", how, name);
    // Without a scripted answer the board is found under 100 plus the number of boards known so
    // far: the first gets 100, the next 101.
    std::istringstream answer(fake.findAnswers[name].Take("found " + std::to_string(100 + fake.boardNames.size())));
    std::string kind;
    LeaderboardFindResult_t record{};
    answer >> kind;
    // For the other answers the record stays zeroed, which means no board was found. Only a found
    // board has its name remembered for GetLeaderboardName.
    if (kind == "found") {
        answer >> record.m_hSteamLeaderboard;
        record.m_bLeaderboardFound = 1;
        fake.boardNames[record.m_hSteamLeaderboard] = name;
    }
    const std::vector<uint8_t> bytes = Bytes(record);
    if (kind == "zero")
        return 0;
    // Announces 4 bytes more than the record has, while the stored result keeps its true size.
    if (kind == "wrongsize")
        return NewCall(kSteamLeaderboardFindResult, bytes, false, 0, static_cast<int32_t>(bytes.size()) + 4);
    // Announces the id of a score upload for what is stored as a find result.
    if (kind == "wrongid")
        return NewCall(kSteamLeaderboardFindResult, bytes, false, kSteamLeaderboardScoreUploaded);
    return NewCall(kSteamLeaderboardFindResult, bytes, kind == "io");
}

}  // namespace

// Writes two log lines, one with the sort and display settings and, from FindCall, one with the
// name.
FAKE_EXPORT SteamAPICall_t SteamAPI_ISteamUserStats_FindOrCreateLeaderboard(ISteamUserStats*, const char* name,
                                                                            int sort, int display)
{
    Log("FindOrCreateLeaderboard sort %d display %d", sort, display);
    return FindCall(name, "FindOrCreateLeaderboard");
}

FAKE_EXPORT SteamAPICall_t SteamAPI_ISteamUserStats_FindLeaderboard(ISteamUserStats*, const char* name)
{
    return FindCall(name, "FindLeaderboard");
}

FAKE_EXPORT const char* SteamAPI_ISteamUserStats_GetLeaderboardName(ISteamUserStats*, SteamLeaderboard_t board)
{
    const auto found = State().boardNames.find(board);
    return found != State().boardNames.end() && !State().namesNull ? found->second.c_str() : nullptr;
}

// Completes later with the board and score it was given. Any answer but "ok" clears the success
// flag; "io" marks the call itself as failed too. The details are not recorded.
FAKE_EXPORT SteamAPICall_t SteamAPI_ISteamUserStats_UploadLeaderboardScore(ISteamUserStats*, SteamLeaderboard_t board,
                                                                           int method, int32_t score, const int32_t*,
                                                                           int)
{
    Log("UploadLeaderboardScore %llu method %d score %d", static_cast<unsigned long long>(board), method, score);
    const std::string answer = State().answers["upload"].Take("ok");
    LeaderboardScoreUploaded_t record{};
    record.m_bSuccess = answer == "ok" ? 1 : 0;
    record.m_hSteamLeaderboard = board;
    record.m_nScore = score;
    return NewCall(kSteamLeaderboardScoreUploaded, Bytes(record), answer == "io");
}

// The number of entries comes from the script, 3 by default, not from the requested range, which
// is only logged. For "io" the number parses as 0.
FAKE_EXPORT SteamAPICall_t SteamAPI_ISteamUserStats_DownloadLeaderboardEntries(ISteamUserStats*,
                                                                               SteamLeaderboard_t board, int kind,
                                                                               int start, int end)
{
    Fake& fake = State();
    Log("DownloadLeaderboardEntries %llu kind %d range %d %d", static_cast<unsigned long long>(board), kind, start,
        end);
    const std::string answer = fake.answers["download"].Take("3");
    LeaderboardScoresDownloaded_t record{};
    record.m_hSteamLeaderboard = board;
    record.m_hSteamLeaderboardEntries = ++fake.nextEntries;
    record.m_cEntryCount = std::atoi(answer.c_str());
    fake.entryCounts[record.m_hSteamLeaderboardEntries] = record.m_cEntryCount;
    return NewCall(kSteamLeaderboardScoresDownloaded, Bytes(record), answer == "io");
}

// Makes entries up from their index, so nothing has to be scripted: index 0 is rank 1 with score
// 1000, and index 2 is rank 3 with score 998. An unknown handle or an index outside the downloaded
// count returns false.
FAKE_EXPORT bool SteamAPI_ISteamUserStats_GetDownloadedLeaderboardEntry(ISteamUserStats*,
                                                                       SteamLeaderboardEntries_t entries, int index,
                                                                       LeaderboardEntry_t* entry, int32_t*, int)
{
    const auto found = State().entryCounts.find(entries);
    if (found == State().entryCounts.end() || index < 0 || index >= found->second)
        return false;
    entry->m_steamIDUser = 76561197960265728ull + static_cast<uint64_t>(index);
    entry->m_nGlobalRank = index + 1;
    entry->m_nScore = 1000 - index;
    entry->m_cDetails = 0;
    entry->m_hUGC = 0;
    return true;
}

FAKE_EXPORT bool SteamAPI_ISteamRemoteStorage_IsCloudEnabledForApp(ISteamRemoteStorage*)
{
    return State().cloudApp;
}

FAKE_EXPORT bool SteamAPI_ISteamRemoteStorage_IsCloudEnabledForAccount(ISteamRemoteStorage*)
{
    return State().cloudAccount;
}

FAKE_EXPORT bool SteamAPI_ISteamRemoteStorage_FilePersisted(ISteamRemoteStorage*, const char* name)
{
    return State().files.count(name) != 0;
}

// Reports the scripted figures whatever has been written, so storing files does not lower the free
// space.
FAKE_EXPORT bool SteamAPI_ISteamRemoteStorage_GetQuota(ISteamRemoteStorage*, uint64_t* total, uint64_t* available)
{
    *total = State().quotaTotal;
    *available = State().quotaFree;
    return true;
}

FAKE_EXPORT bool SteamAPI_ISteamRemoteStorage_FileForget(ISteamRemoteStorage*, const char* name)
{
    Log("FileForget %s", name);
    return true;
}

// Replaces the whole content of the file. A size of 0 makes an empty file that exists; a negative
// size is refused before it can reach the pointer arithmetic below.
FAKE_EXPORT bool SteamAPI_ISteamRemoteStorage_FileWrite(ISteamRemoteStorage*, const char* name, const void* data,
                                                       int32_t size)
{
    Log("FileWrite %s %d", name, size);
    if (State().writeRefuse || size < 0)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    State().files[name].assign(bytes, bytes + size);
    return true;
}

FAKE_EXPORT bool SteamAPI_ISteamRemoteStorage_SetSyncPlatforms(ISteamRemoteStorage*, const char* name, int platforms)
{
    Log("SetSyncPlatforms %s %d", name, platforms);
    return true;
}

// Copies no more than the buffer holds: a 10-byte file read with size 4 gives the first 4 bytes
// and returns 4. A missing file returns 0, the same as an empty one, so the two are told apart by
// FileExists.
FAKE_EXPORT int32_t SteamAPI_ISteamRemoteStorage_FileRead(ISteamRemoteStorage*, const char* name, void* data,
                                                         int32_t size)
{
    const auto found = State().files.find(name);
    if (found == State().files.end() || size < 0)
        return 0;
    const size_t count = std::min(found->second.size(), static_cast<size_t>(size));
    std::memcpy(data, found->second.data(), count);
    return static_cast<int32_t>(count);
}

FAKE_EXPORT bool SteamAPI_ISteamRemoteStorage_FileExists(ISteamRemoteStorage*, const char* name)
{
    return State().files.count(name) != 0;
}

FAKE_EXPORT int32_t SteamAPI_ISteamRemoteStorage_GetFileSize(ISteamRemoteStorage*, const char* name)
{
    const auto found = State().files.find(name);
    return found != State().files.end() ? static_cast<int32_t>(found->second.size()) : 0;
}

// Returns false when there was no such file, since erase then removes nothing.
FAKE_EXPORT bool SteamAPI_ISteamRemoteStorage_FileDelete(ISteamRemoteStorage*, const char* name)
{
    Log("FileDelete %s", name);
    return State().files.erase(name) != 0;
}

// Does not check that the file exists; the script alone decides the result. With "io" the code in
// the record is 0 and the call is marked as failed as well.
FAKE_EXPORT SteamAPICall_t SteamAPI_ISteamRemoteStorage_FileShare(ISteamRemoteStorage*, const char* name)
{
    Log("FileShare %s", name);
    const std::string answer = State().answers["share"].Take("ok");
    RemoteStorageFileShareResult_t record{};
    record.m_eResult = ResultCode(answer);
    // Cuts a name that is too long and always ends it with a zero.
    std::snprintf(record.m_rgchFilename, sizeof record.m_rgchFilename, "%s", name);
    return NewCall(kSteamFileShareResult, Bytes(record), answer == "io");
}

// The brackets in the log keep empty texts and texts with blanks readable. A "zero" answer refuses
// the call at once with handle 0, so no completion follows it.
FAKE_EXPORT SteamAPICall_t SteamAPI_ISteamRemoteStorage_PublishWorkshopFile(ISteamRemoteStorage*, const char* file,
                                                                           const char* preview, AppId_t app,
                                                                           const char* title, const char* description,
                                                                           int visibility, SteamParamStringArray_t*,
                                                                           int type)
{
    Log("PublishWorkshopFile %s [%s] app %u [%s] [%s] %d %d", file, preview, app, title, description, visibility, type);
    const std::string answer = State().answers["publish"].Take("ok");
    if (answer == "zero")
        return 0;
    RemoteStoragePublishFileResult_t record{};
    record.m_eResult = ResultCode(answer);
    record.m_nPublishedFileId = 42;
    return NewCall(kSteamPublishFileResult, Bytes(record), answer == "io");
}

FAKE_EXPORT void SteamAPI_ISteamScreenshots_HookScreenshots(ISteamScreenshots*, bool hook)
{
    Log("HookScreenshots %d", hook ? 1 : 0);
}

#ifndef FAKE_STEAM_LACK
// The one entry point left out when FAKE_STEAM_LACK is defined, so that looking it up fails while
// the others are still found.
FAKE_EXPORT ScreenshotHandle SteamAPI_ISteamScreenshots_AddScreenshotToLibrary(ISteamScreenshots*, const char* path,
                                                                              const char* thumbnail, int width,
                                                                              int height)
{
    // Logs only the file name, so the expected line does not depend on the directory a test runs
    // in. A thumbnail is noted just as present or not.
    const char* slash = std::strrchr(path, '/');
    Log("AddScreenshotToLibrary %s %s %d %d", slash != nullptr ? slash + 1 : path, thumbnail != nullptr ? "thumb" : "none",
        width, height);
    return State().screenshotHandle;
}
#endif
