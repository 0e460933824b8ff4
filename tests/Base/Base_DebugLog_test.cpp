#include "Base/Base_DebugLog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Each test starts from a debug log with nothing waiting and leaves it so.
class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DebugLog_Reset();
        char pattern[] = "/tmp/cx_debuglog_XXXXXX";
        const int fd = mkstemp(pattern);
        ASSERT_GE(fd, 0);
        close(fd);
        m_path = pattern;
    }
    void TearDown() override
    {
        DebugLog_Reset();
        std::remove(m_path.c_str());
    }
    void Write(const std::string& text) { DebugLog_Write(text.data(), text.size()); }
    std::string m_path;
};

// Lines written before the file is known open it, in order; the file is emptied first.
TEST_F(DebugLogTest, WaitingLinesOpenTheFileAndLaterLinesFollow)
{
    std::ofstream(m_path) << "an older run\n";
    Write("first\n");
    Write("second\n");
    ASSERT_TRUE(DebugLog_OpenFile(m_path.c_str()));
    Write("third\n");
    EXPECT_EQ(ReadAll(m_path), "first\nsecond\nthird\n");
    // A second file does not take over.
    EXPECT_TRUE(DebugLog_OpenFile("/nonexistent_cx_dir/other.log"));
    Write("fourth\n");
    EXPECT_EQ(ReadAll(m_path), "first\nsecond\nthird\nfourth\n");
}

TEST_F(DebugLogTest, AFileThatCannotBeMadeKeepsTheLinesWaiting)
{
    Write("kept\n");
    EXPECT_FALSE(DebugLog_OpenFile("/nonexistent_cx_dir/debug.log"));
    EXPECT_FALSE(DebugLog_OpenFile(""));
    EXPECT_FALSE(DebugLog_OpenFile(nullptr));
    ASSERT_TRUE(DebugLog_OpenFile(m_path.c_str()));
    EXPECT_EQ(ReadAll(m_path), "kept\n");
}

// Verbose: the waiting lines and every later one go to the standard error, and no file opens.
TEST_F(DebugLogTest, VerboseWritesToStandardError)
{
    Write("early\n");
    testing::internal::CaptureStderr();
    DebugLog_SetVerbose();
    Write("late\n");
    DebugLog_OpenFile(m_path.c_str());
    Write("after\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "early\nlate\nafter\n");
    EXPECT_EQ(ReadAll(m_path), "");
}

// A run that never learnt its file ends with the waiting lines on the standard error; once a
// file is open nothing goes there.
TEST_F(DebugLogTest, FlushWaitingWritesOnlyLinesThatNeverFoundTheirFile)
{
    Write("why it failed\n");
    testing::internal::CaptureStderr();
    DebugLog_FlushWaiting();
    DebugLog_FlushWaiting();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "why it failed\n");

    Write("in the file\n");
    ASSERT_TRUE(DebugLog_OpenFile(m_path.c_str()));
    testing::internal::CaptureStderr();
    DebugLog_FlushWaiting();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ReadAll(m_path), "in the file\n");
}

// Waiting lines are bounded; what does not fit is counted and said when the log opens.
TEST_F(DebugLogTest, WaitingLinesBeyondTheBoundAreCounted)
{
    const std::string chunk(64 * 1024, 'x');
    for (int i = 0; i < 17; ++i)
        Write(chunk);
    ASSERT_TRUE(DebugLog_OpenFile(m_path.c_str()));
    const std::string text = ReadAll(m_path);
    EXPECT_EQ(text.substr(0, 16 * chunk.size()), std::string(16 * chunk.size(), 'x'));
    EXPECT_EQ(text.substr(16 * chunk.size()), "(65536 bytes of the debug log written before it opened were dropped)\n");
}

}  // namespace
