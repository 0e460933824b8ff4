// A leaderboard download on the asynchronous request list: made by the download builtin, filled by
// the download's result, turned into asynchronous event 69 by the asynchronous pass.
#pragma once

#include <string>
#include <vector>

#include "LoadSave/LoadSave_Http.h"
#include "Steam/Steam_FlatApi.h"

// Most entries one download delivers.
constexpr int32_t kSteamMaxLeaderboardEntries = 100;
// The asynchronous event of a finished download.
constexpr int32_t kSteamAsyncEvent = 69;

struct CSteamDownloadRequest : HTTP_REQ_CONTEXT {
    CSteamDownloadRequest();

    // Marks the download finished: with its entries when `succeeded`, else as failed.
    void Finish(bool succeeded);

    bool m_succeeded = false;
    std::string m_boardName;
    std::vector<LeaderboardEntry_t> m_entries;
};

// The download of that request id still waiting for its result, or nullptr.
CSteamDownloadRequest* Steam_FindDownload(int32_t requestId);

// The entries text of the event: one line an entry with the persona name escaped.
std::string Steam_LeaderboardEntriesText(const std::vector<LeaderboardEntry_t>& entries);
