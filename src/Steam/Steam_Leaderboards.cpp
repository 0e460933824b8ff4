// Leaderboards: boards are found by name (asynchronously) before scores go up or entries come
// down. Boards found are kept; uploads and downloads for a board still being found wait in a queue
// (newest first) and are sent once it is found, or dropped when it is not. Failed finds and uploads
// are tried again, at most kMaxAttempts times in all.
#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "Base/Base_Console.h"
#include "Steam/Steam.h"
#include "Steam/Steam_Internal.h"
#include "Steam/Steam_LeaderboardRequest.h"
#include "Support/Support_ShownText.h"

namespace {

// Counts the first try as well: attempt starts at 1, so there are at most four retries.
constexpr int32_t kMaxAttempts = 5;
// Passed as the library's upload method: a score that does not beat the user's stored one leaves
// it in place.
constexpr int32_t kKeepBestScore = 1;
constexpr int32_t kDownloadGlobal = 0;
constexpr int32_t kDownloadAroundUser = 1;
constexpr int32_t kDownloadFriends = 2;

// An entry exists from the first request for a name until its find fails. `handle` means something
// only once `found` is set.
struct Board {
    std::string name;
    SteamLeaderboard_t handle = 0;
    bool found = false;
    // Set only by Steam_CreateLeaderboard, to keep a second create from going out. A board entered
    // by LookupBoard leaves it false while its find runs.
    bool finding = false;
};

// A request waiting for its board's handle. Uploads use `score`; downloads use `kind`, the range
// and `requestId`.
struct QueuedRequest {
    std::string name;
    bool upload = false;
    int32_t kind = kDownloadGlobal;
    int32_t score = 0;
    int32_t start = 0;
    int32_t end = 0;
    int32_t requestId = -1;  // a download's request
};

// Carried by value through every retry, so a repeated find keeps its create flag, sort method and
// display type.
struct FindRequest {
    std::string name;
    bool create = false;
    int32_t sortMethod = 0;
    int32_t displayType = 0;
    int32_t attempt = 1;
};

struct UploadRequest {
    SteamLeaderboard_t board = 0;
    int32_t score = 0;
    int32_t attempt = 1;
};

// Pointers from BoardNamed point into this vector: adding or removing a board makes them invalid.
std::vector<Board> s_boards;
std::list<QueuedRequest> s_queue;
// The calls in flight.
CSteamCalls s_calls;

Board* BoardNamed(const std::string& name)
{
    const auto place = std::find_if(s_boards.begin(), s_boards.end(), [&](const Board& b) { return b.name == name; });
    return place != s_boards.end() ? &*place : nullptr;
}

void RemoveBoard(const std::string& name)
{
    // Once the entry is gone, the next request for the name starts a new find; while it stays,
    // LookupBoard starts none.
    s_boards.erase(std::remove_if(s_boards.begin(), s_boards.end(), [&](const Board& b) { return b.name == name; }),
                   s_boards.end());
}

std::string BoardName(SteamLeaderboard_t board)
{
    return Steam_Text(g_Steam.api.SteamAPI_ISteamUserStats_GetLeaderboardName(g_Steam.userStats, board));
}

// Gate for the calls that need a user; prints the refusal and answers false when there is none.
bool LoggedOn(const char* refusal)
{
    if (Steam_IsUserLoggedOn() != 0 && g_Steam.userStats != nullptr)
        return true;
    DebugConsole.Output("%s", refusal);
    return false;
}

void OnFound(CSteamCallResult* call, FindRequest request, const LeaderboardFindResult_t& result, bool ioFailure);

void StartFind(CSteamCallResult* call, const FindRequest& request)
{
    const SteamAPICall_t handle =
        request.create ? g_Steam.api.SteamAPI_ISteamUserStats_FindOrCreateLeaderboard(
                             g_Steam.userStats, request.name.c_str(), request.sortMethod, request.displayType)
                       : g_Steam.api.SteamAPI_ISteamUserStats_FindLeaderboard(g_Steam.userStats, request.name.c_str());
    // The lambda may hold the raw pointer because s_calls owns the call, at a fixed address, until
    // Forget. A handle of 0 is handled by Set, so OnFound still runs, in a later frame.
    call->Set(handle, [call, request](const void* record, bool ioFailure) {
        OnFound(call, request, *static_cast<const LeaderboardFindResult_t*>(record), ioFailure);
    });
}

void Find(const FindRequest& request)
{
    StartFind(s_calls.New(kSteamLeaderboardFindResult, sizeof(LeaderboardFindResult_t)), request);
}

void OnUploaded(CSteamCallResult* call, UploadRequest request, const LeaderboardScoreUploaded_t& result,
                bool ioFailure);

void StartUpload(CSteamCallResult* call, const UploadRequest& request)
{
    const SteamAPICall_t handle = g_Steam.api.SteamAPI_ISteamUserStats_UploadLeaderboardScore(
        g_Steam.userStats, request.board, kKeepBestScore, request.score, nullptr, 0);
    call->Set(handle, [call, request](const void* record, bool ioFailure) {
        OnUploaded(call, request, *static_cast<const LeaderboardScoreUploaded_t*>(record), ioFailure);
    });
}

void Upload(SteamLeaderboard_t board, int32_t score)
{
    // One call object serves the upload and its retries; OnUploaded sets it again and forgets it
    // at the end.
    StartUpload(s_calls.New(kSteamLeaderboardScoreUploaded, sizeof(LeaderboardScoreUploaded_t)), {board, score, 1});
}

void OnDownloaded(CSteamCallResult* call, int32_t requestId, const LeaderboardScoresDownloaded_t& result,
                  bool ioFailure);

void RequestEntries(SteamLeaderboard_t board, int32_t kind, int32_t start, int32_t end, int32_t requestId)
{
    CSteamCallResult* call = s_calls.New(kSteamLeaderboardScoresDownloaded, sizeof(LeaderboardScoresDownloaded_t));
    const SteamAPICall_t handle =
        g_Steam.api.SteamAPI_ISteamUserStats_DownloadLeaderboardEntries(g_Steam.userStats, board, kind, start, end);
    // Captures the request id, not a pointer: the asynchronous pass owns the download record, so
    // it is looked up again when the result comes.
    call->Set(handle, [call, requestId](const void* record, bool ioFailure) {
        OnDownloaded(call, requestId, *static_cast<const LeaderboardScoresDownloaded_t*>(record), ioFailure);
    });
}

// The board's handle when it was found.
bool KnownBoard(const std::string& name, SteamLeaderboard_t* handle)
{
    const Board* board = BoardNamed(name);
    if (board == nullptr || !board->found)
        return false;
    *handle = board->handle;
    return true;
}

// The handle of a board found before; otherwise starts finding it (once) and answers false.
bool LookupBoard(const std::string& name, SteamLeaderboard_t* handle)
{
    // A known name never starts a second find here. Three uploads to a new board make one find and
    // three queued requests.
    if (BoardNamed(name) != nullptr)
        return KnownBoard(name, handle);
    s_boards.push_back(Board{name});
    Find(FindRequest{name});
    return false;
}

void SendQueuedRequest(const QueuedRequest& request, SteamLeaderboard_t board)
{
    const std::string name = Support_ShownText(BoardName(board));
    if (request.upload) {
        DebugConsole.Output("Sending queued LB post: %s, %d \n", name.c_str(), request.score);
        Upload(board, request.score);
    } else {
        DebugConsole.Output("Sending queued LB get: %s, %d, %d, %d, %d \n", name.c_str(), request.requestId,
                            request.kind, request.start, request.end);
        RequestEntries(board, request.kind, request.start, request.end, request.requestId);
    }
}

void SendQueuedRequests()
{
    // Looks at requests for every board, newest first: after uploads of 10 and then 20 to a board
    // still being found, 20 is sent first.
    for (auto request = s_queue.begin(); request != s_queue.end();) {
        SteamLeaderboard_t board = 0;
        if (KnownBoard(request->name, &board)) {
            // Copied before the erase, which destroys the queued element.
            const QueuedRequest sending = *request;
            request = s_queue.erase(request);
            SendQueuedRequest(sending, board);
        } else {
            ++request;
        }
    }
}

// Every queued request for the board goes; a download's event still comes, as a failure.
void DropQueuedRequests(const std::string& name)
{
    for (auto request = s_queue.begin(); request != s_queue.end();) {
        if (request->name != name) {
            ++request;
            continue;
        }
        // An upload has no event to raise and just goes. The download may no longer be waiting,
        // hence the check.
        if (!request->upload)
            if (CSteamDownloadRequest* download = Steam_FindDownload(request->requestId))
                download->Finish(false);
        request = s_queue.erase(request);
    }
}

void OnFound(CSteamCallResult* call, FindRequest request, const LeaderboardFindResult_t& result, bool ioFailure)
{
    Board* board = BoardNamed(request.name);
    const std::string shown = Support_ShownText(request.name);
    // A create and a plain lookup can both be in flight for one name. If the first to end removed
    // the board, the second finds no entry and has nothing to update.
    if (board == nullptr) {
        DebugConsole.Output("ERROR: failed to find entry for leaderboard: %s\n", shown.c_str());
        s_calls.Forget(call);
        return;
    }
    // Tested before the record is read, because after a failure its contents mean nothing; a
    // refused call passes zeros.
    if (ioFailure) {
        if (request.attempt < kMaxAttempts) {
            DebugConsole.Output("IO Error finding leaderboard \"%s\" - retrying\n", shown.c_str());
            ++request.attempt;
            // Sets the same call again, so it must not be forgotten on this path. With attempt now
            // at 2 to 5, the next result comes back here.
            StartFind(call, request);
            return;
        }
        DebugConsole.Output("Giving up on leaderboard \"%s\"\n", shown.c_str());
        // Without this, downloads queued for the board would never raise their event.
        DropQueuedRequests(request.name);
        RemoveBoard(request.name);
        s_calls.Forget(call);
        return;
    }
    if (result.m_bLeaderboardFound != 0) {
        DebugConsole.Output("found leaderboard: %s\n", shown.c_str());
        board->found = true;
        board->finding = false;
        // The handle and `found` must be set before the queue is sent, since KnownBoard reads
        // both.
        board->handle = result.m_hSteamLeaderboard;
        SendQueuedRequests();
    } else {
        DebugConsole.Output("Failed to find leaderboard \"%s\"\n", shown.c_str());
        DropQueuedRequests(request.name);
        RemoveBoard(request.name);
    }
    s_calls.Forget(call);
}

void OnUploaded(CSteamCallResult* call, UploadRequest request, const LeaderboardScoreUploaded_t& result,
                bool ioFailure)
{
    // The request's own board and score: a failed call's record holds nothing.
    const std::string name = Support_ShownText(BoardName(request.board));
    if (!ioFailure && result.m_bSuccess != 0) {
        DebugConsole.Output("uploaded score %d to lb %s\n", result.m_nScore, name.c_str());
        s_calls.Forget(call);
        return;
    }
    // Unlike a find, an upload is tried again both after an IO failure and after the library's own
    // refusal.
    DebugConsole.Output(ioFailure ? "IO Error uploading score %d to \"%s\"\n" : "Failed to upload score %d to \"%s\"\n",
                        request.score, name.c_str());
    if (request.attempt >= kMaxAttempts) {
        DebugConsole.Output("Giving up on leaderboard \"%s\"\n", name.c_str());
        s_calls.Forget(call);
        return;
    }
    DebugConsole.Output("Retrying upload...\n");
    ++request.attempt;
    StartUpload(call, request);
}

void OnDownloaded(CSteamCallResult* call, int32_t requestId, const LeaderboardScoresDownloaded_t& result,
                  bool ioFailure)
{
    // Downloads are not retried, so the call can go at once. `result` stays valid: the record
    // belongs to the code that runs the handler, not to the call.
    s_calls.Forget(call);
    CSteamDownloadRequest* download = Steam_FindDownload(requestId);
    if (download == nullptr) {
        DebugConsole.Output("ERROR: failed to identify context for leaderboard download result\n");
        return;
    }
    if (ioFailure) {
        DebugConsole.Output("Download leaderboard scores: IO Failure\n");
        download->Finish(false);
        return;
    }
    // A count of -1 becomes 0, and 250 becomes 100.
    const int32_t count = std::clamp(result.m_cEntryCount, 0, kSteamMaxLeaderboardEntries);
    download->m_boardName = BoardName(result.m_hSteamLeaderboard);
    DebugConsole.Output("got scores for lb:%s %d entries\n", Support_ShownText(download->m_boardName).c_str(), count);
    download->m_entries.clear();
    for (int32_t i = 0; i < count; ++i) {
        LeaderboardEntry_t entry{};
        // No detail values are asked for, hence null and 0. The first entry that cannot be read
        // ends the list, and the download still succeeds with the entries before it.
        if (!g_Steam.api.SteamAPI_ISteamUserStats_GetDownloadedLeaderboardEntry(
                g_Steam.userStats, result.m_hSteamLeaderboardEntries, i, &entry, nullptr, 0))
            break;
        download->m_entries.push_back(entry);
    }
    download->Finish(true);
}

int32_t Download(const char* name, int32_t kind, int32_t start, int32_t end)
{
    // Refused before a request record exists, so -1 means that no event will follow.
    if (!LoggedOn("Download scores failed: must be logged on\n"))
        return -1;
    // The record joins the request list; the asynchronous pass destroys it after its event.
    auto* download = new CSteamDownloadRequest();
    const int32_t requestId = download->m_id;
    SteamLeaderboard_t board = 0;
    // Queueing after the lookup is in time even for a find refused at once: its handler runs no
    // earlier than the frame's dispatch.
    if (LookupBoard(name, &board)) {
        RequestEntries(board, kind, start, end, requestId);
    } else {
        QueuedRequest request;
        request.name = name;
        request.kind = kind;
        request.start = start;
        request.end = end;
        request.requestId = requestId;
        s_queue.push_front(request);
    }
    return requestId;
}

}  // namespace

// Answers 1 when the request is accepted, not when the board exists. For a board already found or
// being created, the sort method and display type are ignored. The name must not be null, as it
// becomes a std::string.
int32_t Steam_CreateLeaderboard(const char* name, int32_t sortMethod, int32_t displayType)
{
    if (!LoggedOn("Create leaderboard failed: must be logged on\n"))
        return 0;
    Board* board = BoardNamed(name);
    if (board != nullptr && (board->found || board->finding))
        return 1;
    if (board == nullptr) {
        s_boards.push_back(Board{name});
        // Taken after the push, which may have moved every board.
        board = &s_boards.back();
    }
    board->finding = true;
    Find(FindRequest{name, true, sortMethod, displayType});
    return 1;
}

int32_t Steam_UploadScore(const char* name, int32_t score)
{
    if (!LoggedOn("Upload score failed: must be logged on\n"))
        return 0;
    SteamLeaderboard_t board = 0;
    if (LookupBoard(name, &board)) {
        Upload(board, score);
    } else {
        QueuedRequest request;
        request.name = name;
        request.upload = true;
        request.score = score;
        s_queue.push_front(request);
    }
    // Also 1 for a queued score; a later failure shows only on the console.
    return 1;
}

int32_t Steam_DownloadScoresAroundUser(const char* name, int32_t start, int32_t end)
{
    return Download(name, kDownloadAroundUser, start, end);
}

int32_t Steam_DownloadScores(const char* name, int32_t start, int32_t end)
{
    return Download(name, kDownloadGlobal, start, end);
}

int32_t Steam_DownloadFriendsScores(const char* name)
{
    // The library ignores the range for a friends download, so zeros are passed.
    return Download(name, kDownloadFriends, 0, 0);
}

void Steam_FreeLeaderboards()
{
    Steam_FreeUserStatCallbacks();
    s_queue.clear();
    // Destroying a call cancels it, which takes it off the pending and refused lists, so no
    // handler runs later against the emptied boards.
    s_calls.Clear();
    s_boards.clear();
}
