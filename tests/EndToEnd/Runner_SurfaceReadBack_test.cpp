// A packed game that reads a surface back at once after a copy or a drawing while its frame's
// drawing is still queued, run headless and in a real window on a virtual display: every
// read-back gives the new pixels.
#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerProcessSupport.h"
#include "Graphics_API/SavedImageSupport.h"

#include <cstdlib>
#include <string>

namespace {

// The "surfaceread" fixture: in its second frame the canvas gets a colour by each of three
// changes, TRIES times each, and is read back by each of eight kinds of read-back; the two pixel
// reads print how many tries were stale, the six others write read_<change>_<kind>_<try>.png.
constexpr int kChanges = 3;
constexpr int kKinds = 8;
constexpr int kTries = 8;

class RunnerSurfaceReadBackTest : public RunnerRunGameTest {
protected:
    // The pixel that must hold the new colour: kinds 3 and 7 save the whole canvas, the others the
    // 4 x 4 part at (8, 8). -1 without a readable image.
    int64_t SavedPixel(int change, int kind, int attempt) const
    {
        const std::string name =
            "read_" + std::to_string(change) + "_" + std::to_string(kind) + "_" + std::to_string(attempt) + ".png";
        const int32_t at = kind == 3 || kind == 7 ? 10 : 2;
        return SavedImagePixel(m_dir + "/data/surfaceread/" + name, at, at);
    }

    void ExpectNoStaleRead(const std::string& out, const std::string& messages) const
    {
        for (const char* failure : {"Sanitizer", "runtime error"})
            EXPECT_EQ(out.find(failure), std::string::npos) << failure << "\n" << out;
        std::string expected;
        for (int change = 0; change < kChanges; ++change) {
            for (int kind = 0; kind < 2; ++kind)
                expected += "change " + std::to_string(change) + " kind " + std::to_string(kind) + ": 0 stale\n";
        }
        EXPECT_EQ(messages, expected);
        for (int change = 0; change < kChanges; ++change) {
            for (int kind = 2; kind < kKinds; ++kind) {
                int stale = 0;
                for (int attempt = 0; attempt < kTries; ++attempt) {
                    // White and lime, alternately (0xRRGGBB).
                    const int64_t colour = attempt % 2 == 0 ? 0xFFFFFF : 0x00FF00;
                    stale += SavedPixel(change, kind, attempt) != colour ? 1 : 0;
                }
                EXPECT_EQ(stale, 0) << "change " << change << " kind " << kind;
            }
        }
    }
};

TEST_F(RunnerSurfaceReadBackTest, ReadBacksGiveThePixelsJustCopiedHeadless)
{
    const std::string game = PackFixture("surfaceread", "surfaceread.win");
    ASSERT_FALSE(game.empty());
    const pid_t pid = Start(game, {"-output", "messages.txt"});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitForExit(pid), 0);
    ExpectNoStaleRead(ReadWhole(m_dir + "/out.txt"), ReadWhole(m_dir + "/messages.txt"));
}

TEST_F(RunnerSurfaceReadBackTest, ReadBacksGiveThePixelsJustCopiedInAWindow)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xvfb-run";
    const std::string game = PackFixture("surfaceread", "surfaceread.win");
    ASSERT_FALSE(game.empty());
    const std::string command = "cd '" + m_dir +
                                "' && env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "
                                "ASAN_OPTIONS=detect_leaks=0 TMPDIR='" +
                                m_dir + "' XDG_DATA_HOME='" + m_dir + "/data' " + XvfbRunCommand(m_dir) + "'" +
                                TestPath_Runner() + "' -game '" + game + "' -output messages.txt > out.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = ReadWhole(m_dir + "/out.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;
    ExpectNoStaleRead(out, ReadWhole(m_dir + "/messages.txt"));
}

}  // namespace
