// Dialogs in a real window (a virtual display), answered by nobody: a system box that cannot be
// shown answers at once and leaves the runner's display connection whole; a form drawn in the
// window gives way to the system's request to end the runner, which ends as usual.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerProcessSupport.h"
#include "TestPaths.h"

namespace {

class RunnerDialogsInWindowTest : public RunnerRunGameTest {
protected:
    void SetUp() override
    {
        RunnerRunGameTest::SetUp();
        if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "no xvfb-run";
    }

    // Runs the shell line `inside` under a virtual display in the test folder, with the runner's
    // path in $RUNNER. The display has only its built-in fonts, which are not enough for a system
    // box, and the runner finds no box program on its PATH: no box can be shown to anybody.
    void RunInWindow(const std::string& inside)
    {
        const std::string command = "cd '" + m_dir +
                                    "' && env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "
                                    "ASAN_OPTIONS=detect_leaks=0 TMPDIR='" + m_dir + "' XDG_DATA_HOME='" + m_dir +
                                    "/data' RUNNER='" + TestPath_Runner() + "' timeout 120 xvfb-run -a -f " +
                                    ShellQuote(m_dir + "/xvfb.auth") + " -s '-fp built-ins' sh -c " +
                                    ShellQuote(inside);
        std::system(command.c_str());
    }
};

TEST_F(RunnerDialogsInWindowTest, BoxesThatCannotBeShownAnswerAndTheWindowGoesOn)
{
    const std::string game = PackFixture("boxes", "boxes.win");
    ASSERT_FALSE(game.empty());
    RunInWindow("PATH=/nonexistent \"$RUNNER\" -game '" + game +
                "' -output messages.txt -debugoutput debug.txt > out.txt 2>&1; echo $? > exit.txt");
    const std::string out = ReadWhole(m_dir + "/out.txt");
    const std::string debug = ReadWhole(m_dir + "/debug.txt");
    EXPECT_EQ(ReadWhole(m_dir + "/exit.txt"), "0\n") << out;
    EXPECT_EQ(out.find("X connection"), std::string::npos) << out;
    EXPECT_EQ(ReadWhole(m_dir + "/messages.txt"), "answer 0\nsteps done\ngame end\n") << out;
    EXPECT_NE(debug.find(": Hello -> ok (the box cannot be shown)\n"), std::string::npos) << debug;
    EXPECT_NE(debug.find(": Quit? -> no (the box cannot be shown)\n"), std::string::npos) << debug;
    EXPECT_FALSE(HasSanitizerReport(out)) << out;
}

// SIGTERM and SIGINT while an input form waits in the window: the form closes, the game's code
// stops and the game ends through the ordinary shutdown (Game End runs), with exit code 0.
TEST_F(RunnerDialogsInWindowTest, TheRequestToEndClosesAFormOnScreen)
{
    const std::string game = PackFixture("formwait", "formwait.win");
    ASSERT_FALSE(game.empty());
    for (const char* signal : {"TERM", "INT"}) {
        SCOPED_TRACE(signal);
        // The form is on screen a moment after the game says it asks; a runner alive 10 s after
        // the signal is killed.
        RunInWindow(std::string("rm -f messages.txt exit.txt; \"$RUNNER\" -game '") + game +
                    "' -output messages.txt > out.txt 2>&1 & runner=$!; tries=0; "
                    "while [ $tries -lt 600 ] && ! grep -q asking messages.txt 2>/dev/null; do "
                    "tries=$((tries + 1)); sleep 0.1; done; sleep 1; kill -" + signal + " $runner; tries=0; "
                    "while [ $tries -lt 100 ] && kill -0 $runner 2>/dev/null; do tries=$((tries + 1)); sleep 0.1; done; "
                    "kill -KILL $runner 2>/dev/null; wait $runner; echo $? > exit.txt");
        const std::string out = ReadWhole(m_dir + "/out.txt");
        EXPECT_EQ(ReadWhole(m_dir + "/exit.txt"), "0\n") << out;
        EXPECT_EQ(ReadWhole(m_dir + "/messages.txt"), "asking\ngame end\n") << out;
        EXPECT_FALSE(HasSanitizerReport(out)) << out;
    }
}

}  // namespace
