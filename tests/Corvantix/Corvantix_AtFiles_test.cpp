/*
 * Runs the move of files with '@' in their names into folders against real files in a temporary
 * directory, made afresh for each test and removed after it. Some tests sweep the whole directory
 * with Win32_MoveAtFiles; others pass one name to Win32_MoveAtFile, whose result tells whether the
 * file was moved. A refused file must still be there under its old name.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Corvantix/Corvantix_AtFiles.h"

namespace fs = std::filesystem;

namespace {

class AtFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // literal.
        char pattern[] = "/tmp/atfiles_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // The closing slash matters: names are appended to m_dir as they are.
        m_dir = std::string(pattern) + "/";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    void Make(const std::string& name, const std::string& text = "x") { std::ofstream(m_dir + name) << text; }
    bool Exists(const std::string& relative) const { return fs::exists(m_dir + relative); }

    std::string m_dir;
};

TEST_F(AtFilesTest, EachAtBecomesAFolder)
{
    Make("a@b@c.txt", "payload");
    Win32_MoveAtFiles(m_dir);
    EXPECT_FALSE(Exists("a@b@c.txt"));
    ASSERT_TRUE(Exists("a/b/c.txt"));
    std::ifstream in(m_dir + "a/b/c.txt");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "payload");
}

TEST_F(AtFilesTest, ReadOnlyHiddenAndFolderEntriesStay)
{
    Make("r@o.txt");
    chmod((m_dir + "r@o.txt").c_str(), 0444);
    Make(".h@idden.txt");
    fs::create_directory(m_dir + "d@ir");
    Win32_MoveAtFiles(m_dir);
    if (geteuid() != 0) {  // root may write anything, so read-only means nothing to it
        EXPECT_TRUE(Exists("r@o.txt"));
    }
    EXPECT_TRUE(Exists(".h@idden.txt"));
    EXPECT_TRUE(Exists("d@ir"));
    // A folder "d" would mean that the move of "d@ir" had been started.
    EXPECT_FALSE(Exists("d"));
}

TEST_F(AtFilesTest, DotPartsAndEmptyPartsAreRefused)
{
    const char* names[] = {"..@escape.txt", ".@x.txt", "@lead.txt", "a@@b.txt", "trail@", "a@..@b.txt"};
    for (const char* name : names) {
        Make(name);
        EXPECT_FALSE(Win32_MoveAtFile(m_dir, name)) << name;
        EXPECT_TRUE(Exists(name)) << name;
    }
    EXPECT_FALSE(fs::exists(m_dir + "../escape.txt"));
}

TEST_F(AtFilesTest, ExistingDestinationIsNotReplaced)
{
    fs::create_directory(m_dir + "k");
    Make("k/v.txt", "old");
    Make("k@v.txt", "new");
    EXPECT_FALSE(Win32_MoveAtFile(m_dir, "k@v.txt"));
    std::ifstream in(m_dir + "k/v.txt");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "old");
    EXPECT_TRUE(Exists("k@v.txt"));
}

TEST_F(AtFilesTest, NamesWithoutAtAreLeftAlone)
{
    Make("plain.txt");
    EXPECT_FALSE(Win32_MoveAtFile(m_dir, "plain.txt"));
    EXPECT_TRUE(Exists("plain.txt"));
}

}  // namespace
