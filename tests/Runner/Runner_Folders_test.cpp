/*
 * Checks how the game, save and program folders are worked out from global state: the path given
 * to Runner_SetGameFilePath, the fields of g_GameInfo and two environment variables. Each folder
 * comes back ending in a slash, so a file name can be appended directly. The fixture clears the
 * path and g_GameInfo after a test, so no test can count on what an earlier one set there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Runner/Runner_Folders.h"
#include "Base/Base_CommandLineOptions.h"
#include "Runner/Runner_GameInfo.h"

namespace {

class FoldersTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Runner_SetGameFilePath(nullptr);
        g_GameInfo = GameInfo{};
    }
};

TEST_F(FoldersTest, GameDirectoryFollowsTheGameFilePath)
{
    struct Case {
        const char* path;
        const char* folder;
    };
    // The folder is what precedes the last separator of either kind, with '/' put in its place:
    // the backslash before data.win in the second case becomes '/', while the one before "two"
    // stays. A path with no separator gives "./".
    const Case cases[] = {
        {"/games/one/data.win", "/games/one/"},
        {"C:\\games\\two\\data.win", "C:\\games\\two/"},
        {"data.win", "./"},
        {"/games/mixed\\sub/x.win", "/games/mixed\\sub/"},
    };
    for (const Case& c : cases) {
        Runner_SetGameFilePath(c.path);
        EXPECT_STREQ(Win32_GetGameDirectory(), c.folder) << c.path;
    }
}

TEST_F(FoldersTest, SaveDirectoryUsesDataHomeAndTheSanitisedName)
{
    setenv("XDG_DATA_HOME", "/tmp/xdgdata", 1);
    setenv("XDG_CONFIG_HOME", "/tmp/xdgconfig", 1);
    g_GameInfo.name = "My Game";
    EXPECT_STREQ(Win32_GetSaveDirectory(), "/tmp/xdgdata/My Game/");

    g_GameInfo.name = "../../etc";
    EXPECT_STREQ(Win32_GetSaveDirectory(), "/tmp/xdgdata/.._.._etc/");

    g_GameInfo.flags |= GAMEINFO_SAVE_IN_ROAMING;
    g_GameInfo.name = "Roam";
    EXPECT_STREQ(Win32_GetSaveDirectory(), "/tmp/xdgconfig/Roam/");
}

TEST_F(FoldersTest, SanitisedNamesNeverLeaveTheirFolder)
{
    struct Case {
        const char* name;
        const char* safe;
    };
    // The literals are split after \x9B because a hex escape would otherwise take in the 2 that
    // follows. C2 A0 lies just past the C1 range 80 to 9F, so it is kept.
    const Case cases[] = {
        {"Game", "Game"}, {"a/b\\c", "a_b_c"},       {"..", "__"},     {".", "_"},
        {"", "_"},        {"tab\there", "tab_here"}, {"v1.0", "v1.0"}, {"J\xC3\xBCrgen", "J\xC3\xBCrgen"},
        // A C1 control character (CSI) is a control character too, and so is its lone byte.
        {"t\xC2\x9B" "2J", "t_2J"}, {"t\x9B" "2J", "t_2J"}, {"\xC2\x80\xC2\x9F", "__"},
        {"nb\xC2\xA0sp", "nb\xC2\xA0sp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Folder_SanitiseName(c.name), c.safe) << c.name;
}

TEST_F(FoldersTest, FullPathOfAMissingFileIsStillAbsolute)
{
    const std::string full = Folder_FullPath("no_such_dir/missing.win");
    ASSERT_FALSE(full.empty());
    EXPECT_EQ(full[0], '/');
    EXPECT_NE(full.find("no_such_dir/missing.win"), std::string::npos);
    EXPECT_EQ(Folder_FullPath("/abs/missing.win"), "/abs/missing.win");
}

TEST_F(FoldersTest, ExecutablePathIsThisProgram)
{
    const std::string path = Win32_GetExecutablePath();
    EXPECT_NE(path.find("corvantix_tests"), std::string::npos);
    EXPECT_EQ(Win32_GetProgramDirectory(), path.substr(0, path.rfind('/') + 1));
}

}  // namespace
