// The built veldora as a user starts it: copied alone into an empty folder it starts from the data
// file inside it; "-game" reads a file instead, and a missing file, one that carries bytecode or
// source code, or one whose code ids are not its own ends it with an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerProcessSupport.h"
#include "Veldora/VeldoraDataFile.h"
#include "Veldora_CodeTable.h"

namespace {

class VeldoraStartTest : public RunnerRunGameTest {
protected:
    void SetUp() override
    {
        RunnerRunGameTest::SetUp();
        m_program = m_dir + "/veldora";
        std::filesystem::copy_file(TestPath_Veldora(), m_program);
    }

    // Runs veldora until it ends by itself; its exit code, its output in *out.
    int RunToExit(const std::string& game, std::string* out)
    {
        const pid_t pid = Start(game);
        const int exitCode = pid > 0 ? WaitForExit(pid) : -1;
        *out = ReadWhole(m_dir + "/out.txt");
        return exitCode;
    }
};

TEST_F(VeldoraStartTest, AloneInAnEmptyFolderItStartsFromTheDataInside)
{
    int exitCode = -1;
    const bool started = RunUntilStarted("", &exitCode);
    const std::string out = ReadWhole(m_dir + "/out.txt");
    ASSERT_TRUE(started) << out;
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_NE(out.find("IFF wad found"), std::string::npos) << out;
    EXPECT_NE(out.find("Copied the game data of the program"), std::string::npos) << out;
    EXPECT_FALSE(HasSanitizerReport(out)) << out;
}

TEST_F(VeldoraStartTest, GameOptionReadsThatFileInstead)
{
    const std::string copy = m_dir + "/copy.win";
    std::filesystem::copy_file(Veldora_BuildFile("veldora.win"), copy);
    int exitCode = -1;
    const bool started = RunUntilStarted("copy.win", &exitCode);
    const std::string out = ReadWhole(m_dir + "/out.txt");
    ASSERT_TRUE(started) << out;
    EXPECT_NE(out.find("Loaded File " + copy), std::string::npos) << out;
    EXPECT_EQ(out.find("Copied the game data of the program"), std::string::npos) << out;
    EXPECT_NE(out.find("IFF wad found"), std::string::npos) << out;
}

TEST_F(VeldoraStartTest, MissingOrBytecodeGameFileEndsWithAnError)
{
    std::string out;
    EXPECT_NE(RunToExit("missing.win", &out), 0) << out;
    EXPECT_NE(out.find("FAILED to load File " + m_dir + "/missing.win"), std::string::npos) << out;
    EXPECT_FALSE(HasSanitizerReport(out)) << out;

    const std::string bytecode = PackFixture("minimal", "bytecode.win");
    ASSERT_FALSE(bytecode.empty());
    EXPECT_EQ(RunToExit(bytecode, &out), 1) << out;
    EXPECT_NE(out.find(bytecode + " holds bytecode"), std::string::npos) << out;
    EXPECT_EQ(out.find("StartGame() - DONE"), std::string::npos) << out;
    EXPECT_FALSE(HasSanitizerReport(out)) << out;
}

// veldora runs its own functions for the code ids of a file: a file packed from another game, by
// code id or as source text, is refused with the line naming why, before any of its code runs.
TEST_F(VeldoraStartTest, AFileNotMadeForItIsRefusedWithTheDifference)
{
    const struct {
        const char* fixture;
        const char* options;
        std::string line;
    } cases[] = {
        {"foreignids", "",
         std::string("was not made for this program: code entry 60 is \"cvl_Object_x_Create_0\", veldora expects \"") +
             g_VeldoraCodeTable[60].name + "\"\n"},
        {"minimal", " --source", "holds source code: this program runs only its own compiled code\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string game = PackFixture(c.fixture, "other.win", c.options);
        ASSERT_FALSE(game.empty());
        std::string out;
        EXPECT_EQ(RunToExit(game, &out), 1) << out.substr(0, 4000);
        EXPECT_EQ(Count(out, game + " " + c.line), 1u) << out.substr(0, 4000);
        EXPECT_EQ(out.find("StartGame() - DONE"), std::string::npos) << out.substr(0, 4000);
        EXPECT_FALSE(HasSanitizerReport(out)) << out;
    }
}

}  // namespace
