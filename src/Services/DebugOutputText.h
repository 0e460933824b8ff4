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
