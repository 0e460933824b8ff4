#include "Base/Base_DebugLog.h"

#include "Base/Base_Console.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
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

// The file is bounded by its part limit (shortened here): a long run's lines move the full file to
// its previous part ("<path>.1") and start it anew, so the two hold the newest lines in order and
// the run's closing lines end the file. A log that stays within the limit keeps every line.
class DebugLogBoundTest : public DebugLogTest {
protected:
    static constexpr size_t kLimit = 16 * 1024;
    void SetUp() override
    {
        DebugLogTest::SetUp();
        DebugLog_SetPartLimit(kLimit);
    }
    void TearDown() override
    {
        DebugLog_SetPartLimit(m_savedLimit);
        DebugLogTest::TearDown();
        std::remove(Previous().c_str());
    }
    std::string Previous() const { return m_path + ".1"; }
    static std::string Line(int i) { return "step " + std::to_string(i) + ": a line of the debug log\n"; }
    // The lines i, i+1, ... that `text` holds from its start, in order; -1 when it holds others.
    static int LinesFrom(const std::string& text, int i, int& next)
    {
        size_t at = 0;
        next = i;
        while (at < text.size() && text.compare(at, Line(next).size(), Line(next)) == 0)
            at += Line(next++).size();
        return at == text.size() ? next - i : -1;
    }
    size_t m_savedLimit = DebugLog_PartLimit();
};

TEST_F(DebugLogBoundTest, ALongRunKeepsItsNewestLinesWithinTwoParts)
{
    EXPECT_EQ(m_savedLimit, size_t{16} << 20);
    ASSERT_TRUE(DebugLog_OpenFile(m_path.c_str()));
    // Within the limit: every line stays, and no previous part is made.
    size_t written = 0;
    int count = 0;
    while (written + Line(count).size() <= kLimit) {
        Write(Line(count));
        written += Line(count++).size();
    }
    Write(std::string(kLimit - written, '.'));
    EXPECT_EQ(ReadAll(m_path).size(), kLimit);
    EXPECT_FALSE(std::ifstream(Previous()).good());

    // Far past it: 64 times the limit, then the run's closing lines.
    while (written < 64 * kLimit) {
        Write(Line(count));
        written += Line(count++).size();
    }
    // The closing lines come through the debug console, as the shutdown writes them.
    const std::string closing = "Fini\nThe run ended: exit code 0\n";
    DebugConsole.Output("Fini\n");
    DebugConsole.Output("The run ended: exit code %d\n", 0);

    const std::string file = ReadAll(m_path);
    const std::string previous = ReadAll(Previous());
    EXPECT_LE(file.size(), kLimit);
    EXPECT_LE(previous.size(), kLimit);
    ASSERT_GE(file.size(), closing.size());
    EXPECT_EQ(file.substr(file.size() - closing.size()), closing);
    // The previous part and the file hold the newest lines, whole and in order, up to the last.
    const std::string kept = previous + file.substr(0, file.size() - closing.size());
    const int first = std::stoi(kept.substr(5));
    int next = 0;
    EXPECT_GT(LinesFrom(kept, first, next), 0);
    EXPECT_EQ(next, count);
    EXPECT_GT(kept.size() + closing.size(), kLimit);
}

// A line longer than the limit keeps its beginning and its length; lines that waited for the file
// longer than the limit keep their newest; the next run's file removes the previous part.
TEST_F(DebugLogBoundTest, LongLinesAndWaitingLinesStayWithinTheLimit)
{
    int count = 0;
    for (size_t waited = 0; waited < 3 * kLimit; waited += Line(count++).size())
        Write(Line(count));
    ASSERT_TRUE(DebugLog_OpenFile(m_path.c_str()));
    std::string file = ReadAll(m_path);
    EXPECT_LE(file.size(), kLimit);
    EXPECT_LE(ReadAll(Previous()).size(), kLimit);
    ASSERT_GE(file.size(), Line(count - 1).size());
    EXPECT_EQ(file.substr(file.size() - Line(count - 1).size()), Line(count - 1));

    const std::string huge = "huge " + std::string(3 * kLimit, 'h');
    Write(huge);
    Write("after\n");
    const std::string previous = ReadAll(Previous());
    file = ReadAll(m_path);
    ASSERT_GE(previous.size(), Line(count - 1).size());
    EXPECT_EQ(previous.substr(previous.size() - Line(count - 1).size()), Line(count - 1));
    const std::string note = "\n(the line was " + std::to_string(huge.size()) + " bytes, cut to its first ";
    EXPECT_LE(file.size(), kLimit);
    EXPECT_EQ(file.substr(0, 10), "huge hhhhh");
    const size_t noted = file.find(note);
    ASSERT_NE(noted, std::string::npos);
    EXPECT_EQ(file.find_first_not_of('h', 5), noted);
    EXPECT_EQ(file.substr(file.size() - 6), "after\n");

    DebugLog_Reset();
    ASSERT_TRUE(DebugLog_OpenFile(m_path.c_str()));
    Write("next run\n");
    EXPECT_FALSE(std::ifstream(Previous()).good());
    EXPECT_EQ(ReadAll(m_path), "next run\n");
}

// Only a plain file is moved aside: a log sent to a pipe (or a device such as /dev/null) holds
// nothing on disk and stays where it is, every line passing through it whole.
TEST_F(DebugLogBoundTest, ALogThatIsNoPlainFileIsNotMoved)
{
    std::remove(m_path.c_str());
    ASSERT_EQ(mkfifo(m_path.c_str(), 0600), 0);
    const int reader = open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(DebugLog_OpenFile(m_path.c_str()));
    std::string written;
    for (int i = 0; written.size() < 3 * kLimit; ++i) {
        Write(Line(i));
        written += Line(i);
    }
    Write("the end\n");
    written += "the end\n";
    DebugLog_Reset();
    struct stat status = {};
    EXPECT_EQ(stat(m_path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_FALSE(std::ifstream(Previous()).good());
    std::string received(written.size() + 1, '\0');
    const ssize_t got = read(reader, received.data(), received.size());
    close(reader);
    ASSERT_EQ(got, static_cast<ssize_t>(written.size()));
    received.resize(static_cast<size_t>(got));
    EXPECT_TRUE(received == written);
}

}  // namespace
