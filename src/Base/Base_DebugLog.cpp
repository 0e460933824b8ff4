#include "Base/Base_DebugLog.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

namespace {

// Lines waiting for the log file are kept up to this many bytes; the rest are counted only.
constexpr size_t kPendingLimit = 1 << 20;
// The log file's bytes before it moves to its previous part, unless a test sets another limit.
constexpr size_t kDefaultPartLimit = size_t{16} << 20;
constexpr size_t kSmallestPartLimit = 1024;
// Room a cut line keeps for the note that says so.
constexpr size_t kCutNoteRoom = 128;

enum class DebugLogTarget { Waiting, File, StandardError, StandardOutput };

struct DebugLogState {
    std::mutex mutex;
    DebugLogTarget target = DebugLogTarget::Waiting;
    FILE* file = nullptr;
    std::string path;        // of the log file
    bool bounded = false;    // a plain file (a device or pipe such as /dev/null is left as it is)
    size_t fileBytes = 0;    // written to it since it was started
    size_t partLimit = kDefaultPartLimit;
    std::string pending;
    size_t droppedBytes = 0;
};

// Never destroyed: lines may still come from handlers that run at exit.
DebugLogState& State()
{
    static DebugLogState* state = new DebugLogState;
    return *state;
}

void Wait(DebugLogState& state, const char* text, size_t length)
{
    if (state.pending.size() + length <= kPendingLimit)
        state.pending.append(text, length);
    else
        state.droppedBytes += length;
}

// The waiting lines and the count of those dropped, as they are written once the log has a place.
std::string TakePending(DebugLogState& state)
{
    std::string text = std::move(state.pending);
    if (state.droppedBytes > 0)
        text += "(" + std::to_string(state.droppedBytes) + " bytes of the debug log written before it opened were dropped)\n";
    state.pending = std::string();
    state.droppedBytes = 0;
    return text;
}

// Writes the waiting lines to `out` and forgets them. Caller holds the mutex.
void FlushPending(DebugLogState& state, FILE* out)
{
    const std::string text = TakePending(state);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
}

// Moves the log file to its previous part and starts it anew; when it cannot be made again, the
// lines wait as before it opened. Caller holds the mutex.
void StartNextPart(DebugLogState& state)
{
    std::fclose(state.file);
    state.fileBytes = 0;
    // Should the move fail, the file is only emptied: still bounded, the newest lines still kept.
    std::rename(state.path.c_str(), (state.path + ".1").c_str());
    state.file = std::fopen(state.path.c_str(), "w");
    if (state.file == nullptr)
        state.target = DebugLogTarget::Waiting;
}

// Appends text to the log file within its part limit. Caller holds the mutex.
void WriteToFile(DebugLogState& state, const char* text, size_t length)
{
    if (state.bounded && state.fileBytes > 0 && state.fileBytes + length > state.partLimit) {
        StartNextPart(state);
        if (state.file == nullptr) {
            Wait(state, text, length);
            return;
        }
    }
    if (!state.bounded || length <= state.partLimit) {
        std::fwrite(text, 1, length, state.file);
        state.fileBytes += length;
    } else {
        const size_t kept = state.partLimit - kCutNoteRoom;
        std::fwrite(text, 1, kept, state.file);
        const int noted = std::fprintf(state.file, "\n(the line was %zu bytes, cut to its first %zu)\n", length, kept);
        state.fileBytes += kept + static_cast<size_t>(noted > 0 ? noted : 0);
    }
    std::fflush(state.file);
}

// Closes the log file, if any, and sends the waiting lines and all later ones to `stream`.
void SendToStream(DebugLogTarget target, FILE* stream)
{
    DebugLogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.file != nullptr) {
        std::fclose(state.file);
        state.file = nullptr;
    }
    state.target = target;
    FlushPending(state, stream);
}

}  // namespace

void DebugLog_Write(const char* text, size_t length)
{
    if (text == nullptr || length == 0)
        return;
    DebugLogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    switch (state.target) {
    case DebugLogTarget::Waiting:
        Wait(state, text, length);
        break;
    case DebugLogTarget::File:
        WriteToFile(state, text, length);
        break;
    case DebugLogTarget::StandardError:
        std::fwrite(text, 1, length, stderr);
        std::fflush(stderr);
        break;
    case DebugLogTarget::StandardOutput:
        std::fwrite(text, 1, length, stdout);
        std::fflush(stdout);
        break;
    }
}

void DebugLog_SetVerbose()
{
    SendToStream(DebugLogTarget::StandardError, stderr);
}

void DebugLog_UseStandardOutput()
{
    SendToStream(DebugLogTarget::StandardOutput, stdout);
}

bool DebugLog_OpenFile(const char* path)
{
    DebugLogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.target != DebugLogTarget::Waiting)
        return true;
    if (path == nullptr || path[0] == '\0')
        return false;
    FILE* file = std::fopen(path, "w");
    if (file == nullptr)
        return false;
    state.path = path;
    std::error_code error;
    state.bounded = std::filesystem::is_regular_file(state.path, error);
    if (state.bounded)
        std::remove((state.path + ".1").c_str());
    state.file = file;
    state.fileBytes = 0;
    state.target = DebugLogTarget::File;
    // The waiting lines go in line by line, so that a limit below their size keeps the newest.
    const std::string waiting = TakePending(state);
    for (size_t start = 0; start < waiting.size();) {
        const size_t end = waiting.find('\n', start);
        const size_t next = end == std::string::npos ? waiting.size() : end + 1;
        if (state.target == DebugLogTarget::File)
            WriteToFile(state, waiting.data() + start, next - start);
        else
            Wait(state, waiting.data() + start, next - start);
        start = next;
    }
    return true;
}

size_t DebugLog_PartLimit()
{
    DebugLogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.partLimit;
}

void DebugLog_SetPartLimit(size_t bytes)
{
    DebugLogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.partLimit = bytes < kSmallestPartLimit ? kSmallestPartLimit : bytes;
}

bool DebugLog_HasFile()
{
    DebugLogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.target == DebugLogTarget::File;
}

void DebugLog_FlushWaiting()
{
    DebugLogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.target == DebugLogTarget::Waiting && (!state.pending.empty() || state.droppedBytes > 0))
        FlushPending(state, stderr);
}

void DebugLog_Reset()
{
    DebugLogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.file != nullptr)
        std::fclose(state.file);
    state.file = nullptr;
    state.path.clear();
    state.bounded = false;
    state.fileBytes = 0;
    state.partLimit = kDefaultPartLimit;
    state.target = DebugLogTarget::Waiting;
    state.pending.clear();
    state.droppedBytes = 0;
}
