#include "Support/Posix/Support_ModalChildPosix.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

namespace {

int AnswerSeven(const void*)
{
    return 7;
}

int AnswerTheContext(const void* context)
{
    return *static_cast<const int*>(context);
}

// A box nobody answers.
int NeverAnswer(const void*)
{
    for (;;)
        pause();
}

// A box that takes no notice of being asked to end.
int IgnoreTheEndAndNeverAnswer(const void*)
{
    signal(SIGTERM, SIG_IGN);
    signal(SIGINT, SIG_IGN);
    for (;;)
        pause();
}

int DieWithoutAnswer(const void*)
{
    _exit(3);
}

int s_polls = 0;

bool KeepWaitingForThreePolls()
{
    return ++s_polls < 3;
}

TEST(ModalChild, TheChildsAnswerComesBack)
{
    int answer = -1;
    EXPECT_EQ(Support_RunModalInChild(AnswerSeven, nullptr, &answer, nullptr), MODAL_CHILD_ANSWERED);
    EXPECT_EQ(answer, 7);
    const int given = -42;
    EXPECT_EQ(Support_RunModalInChild(AnswerTheContext, &given, &answer, nullptr), MODAL_CHILD_ANSWERED);
    EXPECT_EQ(answer, -42);
}

TEST(ModalChild, TheCallerEndsAWaitNobodyAnswers)
{
    s_polls = 0;
    int answer = 5;
    EXPECT_EQ(Support_RunModalInChild(NeverAnswer, nullptr, &answer, KeepWaitingForThreePolls), MODAL_CHILD_ENDED);
    EXPECT_EQ(s_polls, 3);
    EXPECT_EQ(answer, 5);
}

// A child that outlives SIGTERM is killed: the caller's wait still ends.
TEST(ModalChild, AChildThatIgnoresTheEndIsKilled)
{
    s_polls = 0;
    int answer = 5;
    EXPECT_EQ(Support_RunModalInChild(IgnoreTheEndAndNeverAnswer, nullptr, &answer, KeepWaitingForThreePolls),
              MODAL_CHILD_ENDED);
    EXPECT_EQ(answer, 5);
}

TEST(ModalChild, AChildThatEndsWithoutAnAnswerFails)
{
    int answer = 5;
    EXPECT_EQ(Support_RunModalInChild(DieWithoutAnswer, nullptr, &answer, nullptr), MODAL_CHILD_FAILED);
    EXPECT_EQ(answer, 5);
    EXPECT_EQ(Support_RunModalInChild(nullptr, nullptr, &answer, nullptr), MODAL_CHILD_FAILED);
}

}  // namespace
