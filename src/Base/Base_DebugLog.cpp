#include "Base/Base_DebugLog.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace {

// Lines waiting for the log file are kept up to this many bytes; the rest are counted only.
constexpr size_t kPendingLimit = 1 << 20;

enum class DebugLogTarget { Waiting, File, StandardError, StandardOutput };

struct DebugLogState {
    std::mutex mutex;
    DebugLogTarget target = DebugLogTarget::Waiting;
    FILE* file = nullptr;
    std::string pending;
    size_t droppedBytes = 0;
};

// Never destroyed: lines may still come from handlers that run at exit.
DebugLogState& State()
{
    static DebugLogState* state = new DebugLogState;
    return *state;
}

// Writes the waiting lines to `out` and forgets them. Caller holds the mutex.
void FlushPending(DebugLogState& state, FILE* out)
{
    std::fwrite(state.pending.data(), 1, state.pending.size(), out);
    if (state.droppedBytes > 0)
        std::fprintf(out, "(%zu bytes of the debug log written before it opened were dropped)\n", state.droppedBytes);
    std::fflush(out);
    state.pending.clear();
    state.pending.shrink_to_fit();
    state.droppedBytes = 0;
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
        if (state.pending.size() + length <= kPendingLimit)
            state.pending.append(text, length);
        else
            state.droppedBytes += length;
        break;
    case DebugLogTarget::File:
        std::fwrite(text, 1, length, state.file);
        std::fflush(state.file);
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
    state.file = file;
    state.target = DebugLogTarget::File;
    FlushPending(state, file);
    return true;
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
    state.target = DebugLogTarget::Waiting;
    state.pending.clear();
    state.droppedBytes = 0;
}
