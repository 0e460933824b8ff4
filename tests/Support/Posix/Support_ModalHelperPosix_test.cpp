#include "Support/Posix/Support_ModalHelperPosix.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Runs a shell line as the modal helper.
ModalHelperOutcome RunShell(const std::string& line, int* answer, bool (*keepWaiting)() = nullptr)
{
    return Support_RunModalHelper("/bin/sh", {"sh", "-c", line}, "", answer, keepWaiting);
}

int s_polls = 0;

bool KeepWaitingForThreePolls()
{
    return ++s_polls < 3;
}

TEST(ModalHelper, TheHelpersAnswerComesBack)
{
    struct Case {
        const char* line;
        int answer;
    };
    for (const Case& c : {Case{"echo 7 >&3", 7}, Case{"printf -- '-42\\n' >&3", -42},
                          Case{"printf 1 >&3; sleep 0.1; printf '2\\n' >&3", 12}}) {
        SCOPED_TRACE(c.line);
        int answer = -1;
        EXPECT_EQ(RunShell(c.line, &answer), MODAL_HELPER_ANSWERED);
        EXPECT_EQ(answer, c.answer);
    }
}

// The request reaches the helper whole whatever its size: a message box's text of more than the
// 128 KiB a program's argument may have (its execve failed), and more than the socket holds.
TEST(ModalHelper, TheRequestReachesTheHelperWhole)
{
    for (const size_t size : {size_t{0}, size_t{200} << 10, size_t{4} << 20}) {
        SCOPED_TRACE(size);
        int answer = -1;
        const std::string line = "head -c " + std::to_string(size) + " <&3 | wc -c >&3";
        EXPECT_EQ(Support_RunModalHelper("/bin/sh", {"sh", "-c", line}, std::string(size, 'x'), &answer, nullptr),
                  MODAL_HELPER_ANSWERED);
        EXPECT_EQ(answer, static_cast<int>(size));
    }
    // A helper that reads nothing of a large request: the caller's wait still ends.
    s_polls = 0;
    int answer = 5;
    EXPECT_EQ(Support_RunModalHelper("/bin/sh", {"sh", "-c", "exec sleep 1000"}, std::string(size_t{4} << 20, 'x'),
                                     &answer, KeepWaitingForThreePolls),
              MODAL_HELPER_ENDED);
    EXPECT_EQ(answer, 5);
}

// No file of the caller's but the standard three reaches the helper, and it has its socket.
TEST(ModalHelper, TheHelperGetsOnlyItsDescriptor)
{
    const int kept = open("/dev/null", O_RDONLY);  // without close-on-exec
    ASSERT_GE(kept, 0);
    int answer = -1;
    const std::string line = "n=0; for f in /proc/self/fd/*; do n=$((n + 1)); done; echo $n >&3";
    EXPECT_EQ(RunShell(line, &answer), MODAL_HELPER_ANSWERED);
    close(kept);
    // 0, 1, 2, the socket and the one the listing itself opens.
    EXPECT_EQ(answer, 5);
}

TEST(ModalHelper, TheCallerEndsAWaitNobodyAnswers)
{
    s_polls = 0;
    int answer = 5;
    EXPECT_EQ(RunShell("exec sleep 1000", &answer, KeepWaitingForThreePolls), MODAL_HELPER_ENDED);
    EXPECT_EQ(s_polls, 3);
    EXPECT_EQ(answer, 5);
}

// A helper that outlives SIGTERM is killed, with what it started: the caller's wait still ends.
TEST(ModalHelper, AHelperThatIgnoresTheEndIsKilled)
{
    s_polls = 0;
    int answer = 5;
    EXPECT_EQ(RunShell("trap '' TERM INT; while :; do sleep 1; done", &answer, KeepWaitingForThreePolls),
              MODAL_HELPER_ENDED);
    EXPECT_EQ(answer, 5);
}

TEST(ModalHelper, AHelperThatEndsWithoutAnAnswerFails)
{
    for (const char* line : {"exit 3", "echo >&3", "echo seven >&3", "printf 7 >&3", "echo 99999999999 >&3"}) {
        SCOPED_TRACE(line);
        int answer = 5;
        EXPECT_EQ(RunShell(line, &answer), MODAL_HELPER_FAILED);
        EXPECT_EQ(answer, 5);
    }
    int answer = 5;
    EXPECT_EQ(Support_RunModalHelper("/nonexistent/program", {"program"}, "", &answer, nullptr), MODAL_HELPER_FAILED);
    EXPECT_EQ(Support_RunModalHelper(nullptr, {"program"}, "", &answer, nullptr), MODAL_HELPER_FAILED);
    EXPECT_EQ(Support_RunModalHelper("/bin/sh", {}, "", &answer, nullptr), MODAL_HELPER_FAILED);
    EXPECT_EQ(answer, 5);
}

}  // namespace
