#include "Support/Posix/Support_ModalChildPosix.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Runs a shell line as the modal program.
ModalChildOutcome RunShell(const std::string& line, int* answer, bool (*keepWaiting)() = nullptr)
{
    return Support_RunModalProgram("/bin/sh", {"sh", "-c", line}, answer, keepWaiting);
}

int s_polls = 0;

bool KeepWaitingForThreePolls()
{
    return ++s_polls < 3;
}

TEST(ModalChild, TheProgramsAnswerComesBack)
{
    struct Case {
        const char* line;
        int answer;
    };
    for (const Case& c : {Case{"echo 7 >&3", 7}, Case{"printf -- '-42\\n' >&3", -42},
                          Case{"printf 1 >&3; sleep 0.1; printf '2\\n' >&3", 12}}) {
        SCOPED_TRACE(c.line);
        int answer = -1;
        EXPECT_EQ(RunShell(c.line, &answer), MODAL_CHILD_ANSWERED);
        EXPECT_EQ(answer, c.answer);
    }
}

// No file of the caller's but the standard three reaches the program, and it has the answer's.
TEST(ModalChild, TheProgramGetsOnlyTheAnswerDescriptor)
{
    const int kept = open("/dev/null", O_RDONLY);  // without close-on-exec
    ASSERT_GE(kept, 0);
    int answer = -1;
    const std::string line = "n=0; for f in /proc/self/fd/*; do n=$((n + 1)); done; echo $n >&3";
    EXPECT_EQ(RunShell(line, &answer), MODAL_CHILD_ANSWERED);
    close(kept);
    // 0, 1, 2, the answer's and the one the listing itself opens.
    EXPECT_EQ(answer, 5);
}

TEST(ModalChild, TheCallerEndsAWaitNobodyAnswers)
{
    s_polls = 0;
    int answer = 5;
    EXPECT_EQ(RunShell("exec sleep 1000", &answer, KeepWaitingForThreePolls), MODAL_CHILD_ENDED);
    EXPECT_EQ(s_polls, 3);
    EXPECT_EQ(answer, 5);
}

// A program that outlives SIGTERM is killed, with what it started: the caller's wait still ends.
TEST(ModalChild, AProgramThatIgnoresTheEndIsKilled)
{
    s_polls = 0;
    int answer = 5;
    EXPECT_EQ(RunShell("trap '' TERM INT; while :; do sleep 1; done", &answer, KeepWaitingForThreePolls),
              MODAL_CHILD_ENDED);
    EXPECT_EQ(answer, 5);
}

TEST(ModalChild, AProgramThatEndsWithoutAnAnswerFails)
{
    for (const char* line : {"exit 3", "echo >&3", "echo seven >&3", "printf 7 >&3", "echo 99999999999 >&3"}) {
        SCOPED_TRACE(line);
        int answer = 5;
        EXPECT_EQ(RunShell(line, &answer), MODAL_CHILD_FAILED);
        EXPECT_EQ(answer, 5);
    }
    int answer = 5;
    EXPECT_EQ(Support_RunModalProgram("/nonexistent/program", {"program"}, &answer, nullptr), MODAL_CHILD_FAILED);
    EXPECT_EQ(Support_RunModalProgram(nullptr, {"program"}, &answer, nullptr), MODAL_CHILD_FAILED);
    EXPECT_EQ(Support_RunModalProgram("/bin/sh", {}, &answer, nullptr), MODAL_CHILD_FAILED);
    EXPECT_EQ(answer, 5);
}

}  // namespace
