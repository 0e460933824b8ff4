// The console text collected for the remote debugger until it asks for it: lines are appended
// while the text stays within its limit; a line that would pass the limit is dropped whole.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

class CDebugOutputText {
public:
    explicit CDebugOutputText(size_t limit) : m_limit(limit) {}

    // Appends the line unless that would take the text past the limit; nullptr is ignored.
    void Append(const char* line);
    // Hands the text over and empties it.
    std::string Take();
    size_t Length() const;

private:
    const size_t m_limit;
    mutable std::mutex m_lock;
    std::string m_text;
};

// Console lines collected for the debugger: at most kDebugOutputLimit characters; a line that
// would take the text past that is dropped.
constexpr size_t kDebugOutputLimit = 32766;
void Debug_AppendOutput(const char* line);
// Hands the collected text over and empties it ("" when nothing was collected).
std::string Debug_TakeOutput();
// The text of an error waiting to be sent while the error handler waits in the paused loop;
// nullptr clears it.
void Debug_SetLastError(const char* text);

class IBuffer;
// Writes the collected text as a string into the packet (through the debugger) and empties it.
void Debug_WriteOutput(IBuffer* packet);
// Writes the pending error text as a string ("" when none) and clears it.
void Debug_WriteLastError(IBuffer* packet);
