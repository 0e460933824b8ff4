// The file layer takes the game and save folders and the paths picked in file dialogs from the
// table installed in it; without one (the stand-in) there is no game but the current folder, no
// save folder and no picked path.
#include "LoadSave/LoadSave.h"
#include "LoadSave/LoadSavePaths.h"
#include "LoadSave/LoadSave_Host.h"
#include "Services/SocketTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FolderCalls {
    int gameFolders = 0;
    int saveFolders = 0;
    std::vector<std::string> openAsked;
    std::vector<std::string> saveAsked;
};
FolderCalls s_calls;

const char* FakeGameFolder()
{
    ++s_calls.gameFolders;
    return "/nowhere/game/";
}

const char* FakeSaveFolder()
{
    ++s_calls.saveFolders;
    return "/nowhere/save/";
}

bool FakePickedOpen(const char* path)
{
    s_calls.openAsked.emplace_back(path);
    return std::string(path) == "/picked/in.txt";
}

bool FakePickedSave(const char* path)
{
    s_calls.saveAsked.emplace_back(path);
    return std::string(path) == "/picked/out.txt";
}

constexpr LoadSaveHost kFake{FakeGameFolder, FakeSaveFolder, FakePickedOpen, FakePickedSave};

class LoadSaveHostTest : public ::testing::Test {
protected:
    void SetUp() override { s_calls = FolderCalls{}; }
};

TEST_F(LoadSaveHostTest, FoldersAndPickedPathsComeFromTheInstalledTable)
{
    const LoadSaveHost* installed = &*g_LoadSaveHost;
    {
        CInstalled<LoadSaveHost> fake(g_LoadSaveHost, &kFake);
        EXPECT_EQ(LoadSavePath_GameFolder(), "/nowhere/game");
        EXPECT_EQ(LoadSavePath_SaveFolder(), "/nowhere/save");
        EXPECT_EQ(LoadSave_BundlePath("/nowhere/game/a.txt"), "/nowhere/game/a.txt");
        EXPECT_EQ(LoadSave_SavePath("/nowhere/game/b.txt"), "/nowhere/save/b.txt");
        EXPECT_GE(s_calls.gameFolders, 3);
        EXPECT_GE(s_calls.saveFolders, 2);

        // Outside both folders only the path the user picked is let through, and only for its use.
        EXPECT_EQ(LoadSave_BundlePath("/picked/in.txt"), "/picked/in.txt");
        EXPECT_EQ(LoadSave_BundlePath("/picked/out.txt"), "");
        EXPECT_EQ(LoadSave_SavePath("/picked/out.txt"), "/picked/out.txt");
        EXPECT_EQ(LoadSave_SavePath("/picked/in.txt"), "");
        EXPECT_EQ(s_calls.openAsked, (std::vector<std::string>{"/picked/in.txt", "/picked/out.txt"}));
        EXPECT_EQ(s_calls.saveAsked,
                  (std::vector<std::string>{"/nowhere/game/b.txt", "/picked/out.txt", "/picked/in.txt"}));
    }
    EXPECT_EQ(&*g_LoadSaveHost, installed);
}

TEST_F(LoadSaveHostTest, WithoutTheTableTheGameIsTheCurrentFolderAndNothingCanBeSaved)
{
    CInstalled<LoadSaveHost> none(g_LoadSaveHost, nullptr);
    EXPECT_EQ(&*g_LoadSaveHost, g_LoadSaveHost.StandIn());
    const std::string current = LoadSavePath_CurrentFolder();
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(LoadSavePath_GameFolder(), current);
    EXPECT_EQ(LoadSavePath_SaveFolder(), "");
    EXPECT_EQ(LoadSave_SavePath("score.txt"), "");
    EXPECT_EQ(LoadSave_BundlePath("level.txt"), current + "/level.txt");
    EXPECT_EQ(LoadSave_BundlePath("/picked/in.txt"), "");
}

}  // namespace
