// The response-header map of a request: built from its raw header lines on the main thread when the
// request is reaped, destroyed with the request.
#pragma once

#include <cstdint>
#include <string_view>

struct HTTP_REQ_CONTEXT;

// Calls visit(key, value) for every line of `text` (cut at CR and LF, empty lines skipped) that holds
// ": ", the key being the text before its first ": " and the value the text after it. Other lines
// (the status line) are skipped.
template <typename Visit> void Http_ForEachHeader(std::string_view text, Visit visit)
{
    while (!text.empty()) {
        const size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const size_t colon = line.find(": ");
        if (colon != std::string_view::npos)
            visit(line.substr(0, colon), line.substr(colon + 2));
    }
}

// Makes a ds_map of the request's response headers (string keys and values; a repeated name keeps
// its first value) and answers its id; -1 when the request holds no header lines or no map can be
// made. Main thread only.
int32_t Http_BuildHeaderMap(const HTTP_REQ_CONTEXT& request);
// Destroys the map of that id and empties its slot; nothing for -1 or an empty slot.
void Http_FreeHeaderMap(int32_t id);
