// The settings builtins in a packed game run twice by the runner under TZ=UTC and the C locale:
// the game folder's INI read and written back into the save folder, an INI made from a text, the
// registry (names in any case, gone in the second run), the runner's own command line, a variable
// the test sets, and dates. The game folder stays byte for byte as it was, and the INI names that
// point out of the save folder write nothing anywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerProcessSupport.h"
#include "Support/SupportTestFolder.h"
#include "TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Every file under `folder` with its bytes, by path relative to it.
std::map<std::string, std::string> FolderContents(const std::string& folder)
{
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        contents[fs::relative(entry.path(), folder).string()] = entry.is_regular_file() ? ReadWhole(entry.path()) : "/";
    return contents;
}

class RunnerFileSettingsTest : public RunnerRunGameTest {};

TEST_F(RunnerFileSettingsTest, SettingsCommandLineEnvironmentAndDates)
{
    fs::create_directory(m_dir + "/game");
    const std::string game = PackFixture("file_settings", "game/file_settings.win");
    ASSERT_FALSE(game.empty());
    const std::string shipped = ReadWhole(std::string(TestPath_Fixtures()) + "/file_settings/settings.ini");
    fs::copy_file(std::string(TestPath_Fixtures()) + "/file_settings/settings.ini", m_dir + "/game/settings.ini");
    const auto gameFolder = FolderContents(m_dir + "/game");

    CScratchFolder outside;
    m_environment = {
        {"TZ", "UTC"}, {"LC_ALL", "C"}, {"CX_FIXTURE_VALUE", "set by the test"}, {"CX_OUTSIDE", outside.Path()}};
    const std::vector<std::string> commandLine = {TestPath_Runner(), "-verbose",     "-debugoutput",
                                                  "debug.log",       "-game",        game,
                                                  "-output",         "messages.txt", "one argument with blanks"};
    std::string parameters = "parameters " + std::to_string(commandLine.size()) + "\n";
    for (size_t i = 0; i < commandLine.size(); ++i)
        parameters += "parameter " + std::to_string(i) + " [" + commandLine[i] + "]\n";
    parameters += "parameter beyond []\n";
    const std::string rest = "environment [set by the test]\n"
                             "date 42429.55\n"
                             "date fields 2016 2 29 1 60\n"
                             "date text Mon Feb 29 13:05:09 2016 | 02/29/16 | 13:05:09\n"
                             "date step 03/03/15\n"
                             "date 1970 Thu Jan  1 00:00:04 1970\n";

    EXPECT_EQ(RunForMessages(game, {"one argument with blanks"}),
              "ini name Ann\nini level 3\nini runs 1\nini text [a]|c=2|b=1|\n"
              "registry before 0\nregistry once 1\n" +
                  parameters + rest);
    const std::string save = m_dir + "/data/file_settings";
    EXPECT_EQ(ReadWhole(save + "/settings.ini"), "[player]\r\nruns=1.000000\r\nlevel=3\r\nname=Bo\r\n");

    // The second run reads the save folder's copy; the registry starts empty again.
    fs::remove(m_dir + "/messages.txt");
    EXPECT_EQ(RunForMessages(game, {"one argument with blanks"}),
              "ini name Bo\nini level 3\nini runs 2\nini text [a]|c=2|b=1|\n"
              "registry before 0\nregistry once 1\n" +
                  parameters + rest);
    const std::string saved = ReadWhole(save + "/settings.ini");
    EXPECT_NE(saved.find("runs=2.000000\r\n"), std::string::npos) << saved;

    EXPECT_EQ(FolderContents(m_dir + "/game"), gameFolder);
    EXPECT_EQ(ReadWhole(m_dir + "/game/settings.ini"), shipped);
    // Only the INI was written, in the save folder, beside the runner's achievement cache.
    std::vector<std::string> written;
    for (const auto& [path, bytes] : FolderContents(m_dir + "/data"))
        written.push_back(path);
    EXPECT_EQ(written, (std::vector<std::string>{"file_settings", "file_settings/playerachievementcache.dat",
                                                 "file_settings/settings.ini"}));
    EXPECT_TRUE(fs::is_empty(outside.Path()));
    for (const char* stray : {"escape.ini", "back.ini", "..\\back.ini", "abs.ini"})
        EXPECT_FALSE(fs::exists(m_dir + "/" + stray)) << stray;
}

}  // namespace
