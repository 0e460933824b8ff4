/*
 * Checks File_CreateDirectoryFor on the real disk: the tests hand it paths below a temporary
 * folder, then look at which folders appeared there. The fixture makes that folder before the test
 * body runs and removes it with its contents afterwards, so the tests share nothing.
 */
#include "Function/Function_DataInterface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

class FileCreateDirectoryFor : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "cx_dirfor_XXXXXX").string();
        // mkdtemp replaces the six X's in place, so it needs a writable string, which then holds
        // the real name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    std::string Path(const std::string& relative) const { return m_root.string() + "/" + relative; }

    fs::path m_root;
};

TEST_F(FileCreateDirectoryFor, CreatesTheFolderPartWithItsParents)
{
    File_CreateDirectoryFor(Path("saves/slot1/game.sav").c_str());
    EXPECT_TRUE(fs::is_directory(m_root / "saves/slot1"));
    EXPECT_FALSE(fs::exists(m_root / "saves/slot1/game.sav"));
}

TEST_F(FileCreateDirectoryFor, BackslashesSeparateFoldersToo)
{
    File_CreateDirectoryFor(Path("win\\sub\\file.txt").c_str());
    EXPECT_TRUE(fs::is_directory(m_root / "win/sub"));
}

TEST_F(FileCreateDirectoryFor, RefusesOverlongPathsAndIgnoresBareNames)
{
    // Short folder names, so only the length check can stop a folder from being made.
    std::string deep;
    // 250 names of 9 characters make 2250, while each single name stays short.
    for (int i = 0; i < 250; ++i)
        deep += "abcdefgh/";
    const std::string longName = Path(deep + "f.txt");
    File_CreateDirectoryFor(longName.c_str());
    File_CreateDirectoryFor("plainname.txt");
    File_CreateDirectoryFor(nullptr);
    EXPECT_TRUE(fs::is_empty(m_root));
}
