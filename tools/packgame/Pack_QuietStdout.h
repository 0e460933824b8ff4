// The builtin library prints its progress on the standard output while it registers, which is no
// place for it in a tool whose output is its own: while one of these lives, the standard output
// goes to /dev/null.
#pragma once

namespace packgame {

class CQuietStdout {
public:
    CQuietStdout();
    ~CQuietStdout();
    CQuietStdout(const CQuietStdout&) = delete;
    CQuietStdout& operator=(const CQuietStdout&) = delete;

private:
    int m_saved = -1;
};

}  // namespace packgame
