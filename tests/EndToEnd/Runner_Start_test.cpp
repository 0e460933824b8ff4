// Starts the built runner as a user would and checks what it says and how it ends.
#include "TestPaths.h"
#include <gtest/gtest.h>

#include "EndToEnd/EndToEnd_Run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

RunResult RunRunner(const std::string& arguments, const std::string& workDir, const std::string& env = "")
{
    return RunCommand("cd '" + workDir + "' && " + env + " '" + std::string(TestPath_Runner()) + "' " + arguments);
}

class RunnerStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/runner_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string m_dir;
};

TEST_F(RunnerStartTest, WithoutAGameItSaysSoAndFails)
{
    ASSERT_FALSE(std::filesystem::exists(std::filesystem::path(TestPath_Runner()).parent_path() / "data.win"));
    const RunResult r = RunRunner("", m_dir);
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("no game file chosen"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Unable to find game!!"), std::string::npos) << r.output;
    EXPECT_FALSE(HasSanitizerReport(r.output)) << r.output;
}

TEST_F(RunnerStartTest, MissingGameFileIsReported)
{
    const RunResult r = RunRunner("-game missing.win", m_dir);
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("FAILED to load File " + m_dir + "/missing.win"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Unable to find game!!"), std::string::npos) << r.output;
    EXPECT_FALSE(HasSanitizerReport(r.output)) << r.output;
}

TEST_F(RunnerStartTest, DebugOutputGoesToItsLogFile)
{
    const RunResult r = RunRunner("-debugoutput dbg.log -game missing.win", m_dir);
    EXPECT_NE(r.exitCode, 0);
    std::FILE* log = std::fopen((m_dir + "/dbg.log").c_str(), "r");
    ASSERT_NE(log, nullptr) << r.output;
    std::string text(8192, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), log));
    std::fclose(log);
    EXPECT_NE(text.find("FAILED to load File"), std::string::npos) << text;
}

TEST_F(RunnerStartTest, TempFolderIsRemovedWhenTheRunnerEnds)
{
    const std::string tmp = m_dir + "/tmp";
    std::filesystem::create_directory(tmp);
    const RunResult r = RunRunner("-game missing.win", m_dir, "TMPDIR='" + tmp + "'");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_empty(tmp)) << r.output;
}

}  // namespace
