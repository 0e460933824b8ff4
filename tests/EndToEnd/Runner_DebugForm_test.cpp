// "-debug" in a real window (a virtual display): the local debug form opens its own window titled
// "Corvantix Debugger", reads the Debug.ini beside the game at the start and writes the same
// settings into the save folder when the game ends, which still ends well.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "Base/IniFile.h"
#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerProcessSupport.h"
#include "TestPaths.h"

namespace {

class RunnerDebugFormTest : public RunnerRunGameTest {};

TEST_F(RunnerDebugFormTest, TheFormHasItsWindowAndKeepsItsSettings)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1 && command -v xwd > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xvfb-run or xwd";
    const std::string game = PackFixture("debugform", "debugform.win");
    ASSERT_FALSE(game.empty());
    std::filesystem::copy_file(std::string(TestPath_Fixtures()) + "/debugform/Debug.ini", m_dir + "/Debug.ini");
    // While the game runs, the form's window is looked for by its title: as long as the runner
    // runs, since a sanitizer build on a busy machine may take many seconds to open it.
    const std::string inside = "'" + std::string(TestPath_Runner()) + "' -debug -game '" + game +
                               "' -output messages.txt > out.txt 2>&1 & runner=$!; "
                               "while kill -0 $runner 2> /dev/null; do "
                               "if xwd -name 'Corvantix Debugger' -silent > /dev/null 2>&1; then echo shown > shown.txt; break; fi; "
                               "sleep 0.1; done; wait $runner; echo $? > exit.txt";
    const std::string command = "cd '" + m_dir +
                                "' && env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "
                                "ASAN_OPTIONS=detect_leaks=0 TMPDIR='" + m_dir + "' XDG_DATA_HOME='" + m_dir +
                                "/data' timeout 120 " + XvfbRunCommand(m_dir) + "sh -c " + ShellQuote(inside);
    std::system(command.c_str());
    const std::string out = ReadWhole(m_dir + "/out.txt");
    EXPECT_EQ(ReadWhole(m_dir + "/shown.txt"), "shown\n") << out;
    EXPECT_EQ(ReadWhole(m_dir + "/exit.txt"), "0\n") << out;
    EXPECT_NE(ReadWhole(m_dir + "/messages.txt").find("game end\n"), std::string::npos) << out;
    EXPECT_FALSE(HasSanitizerReport(out)) << out;

    std::string saved;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir + "/data")) {
        if (entry.path().filename() == "Debug.ini")
            saved = ReadWhole(entry.path().string());
    }
    ASSERT_FALSE(saved.empty()) << "no Debug.ini in the save folder\n" << out;
    IniFile ini;
    ASSERT_TRUE(ini.OpenFromString(saved.c_str()));
    EXPECT_STREQ(ini.ReadString("DebugForm", "FPSVisible", ""), "false") << saved;
    EXPECT_EQ(ini.ReadInt("DebugForm", "NumWatches", 0), 2) << saved;
    EXPECT_STREQ(ini.ReadString("DebugForm", "Watch0", ""), "1 + 2") << saved;
    EXPECT_STREQ(ini.ReadString("DebugForm", "Watch1", ""), "global.missing + 1") << saved;
    EXPECT_STREQ(ini.ReadString("GlobalsWindow", "Visible", ""), "true") << saved;
    EXPECT_EQ(ini.ReadInt("GlobalsWindow", "left", 0), 20) << saved;
    EXPECT_EQ(ini.ReadInt("GlobalsWindow", "bottom", 0), 300) << saved;
    EXPECT_STREQ(ini.ReadString("InstancesWindow", "Visible", ""), "false") << saved;
}

}  // namespace
