/*
 * Points the standard output's descriptor at /dev/null and back again, flushing first each time so
 * that buffered text goes where it was meant to go.
 */
#include "packgame/Pack_QuietStdout.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace packgame {

CQuietStdout::CQuietStdout()
{
    std::fflush(stdout);
    m_saved = dup(STDOUT_FILENO);
    const int sink = open("/dev/null", O_WRONLY);
    if (sink >= 0) {
        dup2(sink, STDOUT_FILENO);
        close(sink);
    }
}

CQuietStdout::~CQuietStdout()
{
    std::fflush(stdout);
    if (m_saved >= 0) {
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
    }
}

}  // namespace packgame
