// The download's request record and the map of its asynchronous event.
#include <cstdio>
#include <iterator>

#include "Steam/Steam_Internal.h"
#include "Steam/Steam_LeaderboardRequest.h"
#include "Support/Support_DSMap.h"

namespace {

// Builds the event's map (a failed download: status -1 and zeros); the asynchronous pass raises
// event 69 with it.
int32_t LeaderboardDownloadResult(HTTP_REQ_CONTEXT* request, void*, int32_t* mapId)
{
    // A request of another type casts to null and is reported as a failed download.
    const auto* download = dynamic_cast<const CSteamDownloadRequest*>(request);
    const bool succeeded = download != nullptr && download->m_succeeded;
    const std::string entries = succeeded ? Steam_LeaderboardEntriesText(download->m_entries) : std::string();
    // The pairs only borrow the characters of `entries` and the board name, so both must live
    // until the map is built.
    const DsMapPair pairs[] = {
        {"id", static_cast<double>(request->m_id), nullptr},
        {"status", succeeded ? 0.0 : -1.0, nullptr},
        {"lb_name", 0, succeeded ? download->m_boardName.c_str() : nullptr},
        {"num_entries", succeeded ? static_cast<double>(download->m_entries.size()) : 0.0, nullptr},
        {"entries", 0, succeeded ? entries.c_str() : nullptr},
    };
    *mapId = DS_MapCreateFromPairs(pairs, static_cast<int32_t>(std::size(pairs)));
    return kSteamAsyncEvent;
}

// A backslash before every double quote and every backslash.
std::string Escaped(const char* name)
{
    // For example, a"b\c becomes a\"b\\c, so a name cannot end its quoted text early.
    std::string escaped;
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c == '"' || *c == '\\')
            escaped += '\\';
        escaped += *c;
    }
    return escaped;
}

}  // namespace

CSteamDownloadRequest::CSteamDownloadRequest()
    : HTTP_REQ_CONTEXT(nullptr, 0, LeaderboardDownloadResult, nullptr, nullptr)
{
}

void CSteamDownloadRequest::Finish(bool succeeded)
{
    // The status is stored last: whoever sees it finished must find the flag, name and entries
    // already in place.
    m_succeeded = succeeded;
    m_status.store(HTTP_STATUS_FINISHED);
}

CSteamDownloadRequest* Steam_FindDownload(int32_t requestId)
{
    // The list holds other kinds of request too, hence the cast. Finished downloads are hidden so
    // that a late result cannot change them.
    auto* download = dynamic_cast<CSteamDownloadRequest*>(LoadSave_HttpFind(requestId));
    return download != nullptr && download->m_status.load() != HTTP_STATUS_FINISHED ? download : nullptr;
}

std::string Steam_LeaderboardEntriesText(const std::vector<LeaderboardEntry_t>& entries)
{
    std::string text = "{\n\"entries\": [\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        const char* name =
            g_Steam.friends != nullptr
                ? Steam_Text(g_Steam.api.SteamAPI_ISteamFriends_GetFriendPersonaName(g_Steam.friends,
                                                                                       entries[i].m_steamIDUser))
                : "";
        // Enough for two 11-character numbers: 46 characters and the terminator at most. The name
        // has no such limit and is joined as a string.
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, "\" , \"score\":%d , \"rank\":%d }", entries[i].m_nScore,
                      entries[i].m_nGlobalRank);
        text += "{ \"name\":\"" + Escaped(name) + numbers;
        // Every entry but the last gets a comma; an empty list leaves just the frame.
        text += i + 1 < entries.size() ? ",\n" : "\n";
    }
    return text + "]}";
}
