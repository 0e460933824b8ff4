// The runs that the remote debugger's table in docs/programs.md lists open the local debug form and
// the debugger server as its rows say, for a game packed to wait for a debugger: each row's command
// line as written, with each options.ini setting the row names in a run of its own.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EndToEnd/DocPages.h"
#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerProcessSupport.h"

namespace {

struct DebuggerRun {
    std::vector<std::string> words;  // the runner's arguments
    std::vector<std::string> ini;    // the options.ini settings to try, one a run ("" for none)
    bool form = false;
    bool server = false;
};

// The backquoted texts of a table cell, in order.
std::vector<std::string> Quoted(const std::string& cell)
{
    std::vector<std::string> texts;
    for (size_t at = cell.find('`'); at != std::string::npos; at = cell.find('`', cell.find('`', at + 1) + 1))
        texts.push_back(cell.substr(at + 1, cell.find('`', at + 1) - at - 1));
    return texts;
}

// The rows of the table under "### The remote debugger".
std::vector<DebuggerRun> DocumentedRuns()
{
    const std::string page = DocPage("programs.md");
    const size_t section = page.find("### The remote debugger\n");
    std::istringstream in(section == std::string::npos ? "" : page.substr(section, page.find("\n### ", section + 1) - section));
    std::vector<DebuggerRun> runs;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("| `runner ", 0) != 0)
            continue;
        std::vector<std::string> cells;
        for (size_t at = 1; at < line.size();) {
            const size_t end = line.find(" |", at);
            cells.push_back(line.substr(at + 1, end - at - 1));
            at = end == std::string::npos ? line.size() : end + 2;
        }
        if (cells.size() < 3)
            continue;
        DebuggerRun run;
        for (const std::string& text : Quoted(cells[0])) {
            if (text.rfind("runner ", 0) == 0) {
                std::istringstream words(text.substr(7));
                for (std::string word; words >> word;)
                    run.words.push_back(word);
            } else if (text.find('=') != std::string::npos) {
                run.ini.push_back(text);
            }
        }
        if (run.ini.empty())
            run.ini.push_back("");
        run.form = cells[1] == "yes";
        run.server = cells[2] == "yes";
        runs.push_back(run);
    }
    return runs;
}

class RemoteDebuggerDocTest : public RunnerRunGameTest {};

TEST_F(RemoteDebuggerDocTest, EachRunOfTheTableOpensTheFormAndTheServerAsItsRowSays)
{
    const std::string folder = m_dir + "/waits";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/game.json") << R"({"name": "waits", "debugger": true,
        "objects": [{"name": "obj_end", "events": {"step": "game_end();"}}],
        "rooms": [{"name": "room0", "instances": [{"object": "obj_end", "x": 0, "y": 0}]}]})";
    ASSERT_EQ(RunCommand(ShellQuote(TestPath_Packgame()) + " " + ShellQuote(folder) + " -o " +
                         ShellQuote(m_dir + "/game.win"))
                  .exitCode,
              0);
    const std::vector<DebuggerRun> runs = DocumentedRuns();
    ASSERT_GE(runs.size(), 4u);
    for (const DebuggerRun& run : runs) {
        for (std::string setting : run.ini) {
            // A debugger named on another machine is announced to; this one is on this machine.
            if (setting.rfind("debugIP=", 0) == 0)
                setting = "debugIP=127.0.0.1" + setting.substr(setting.rfind(':'));
            std::string words;
            for (const std::string& word : run.words)
                words += " " + word;
            SCOPED_TRACE("runner" + words + ", options.ini " + setting);
            std::ofstream(m_dir + "/options.ini") << "[DEFAULT]\nDebugPort=0\n" << setting << "\n";
            // No line of the run before may be taken for one of this run.
            std::filesystem::remove(m_dir + "/debug.log");
            std::filesystem::remove(m_dir + "/out.txt");
            const pid_t pid = Start("", run.words);
            ASSERT_GT(pid, 0);
            int status = 0;
            const bool waits = WaitForLine(pid, "...Waiting for debugger to connect...\n", &status, "out.txt");
            EXPECT_EQ(waits, run.server) << ReadWhole(m_dir + "/out.txt");
            if (waits) {
                // The game runs to its end once a debugger lets it.
                const std::string out = ReadWhole(m_dir + "/out.txt");
                const std::string marker = "Debug server listening on ";
                const size_t at = out.find(':', out.find(marker));
                const std::string port = at == std::string::npos ? "0" : std::to_string(std::atoi(out.c_str() + at + 1));
                const RunResult session = RunCommand("printf 'attach\\nrun\\n' | " + ShellQuote(TestPath_DebugClient()) +
                                                     " --port " + port + " --timeout 30");
                EXPECT_EQ(session.exitCode, 0) << session.output;
                EXPECT_EQ(WaitForExit(pid), 0);
            } else if (kill(pid, 0) == 0) {
                ADD_FAILURE() << "neither waited nor ended: " << ReadWhole(m_dir + "/out.txt");
                kill(pid, SIGKILL);
                WaitForExit(pid);
            } else {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadWhole(m_dir + "/out.txt");
            }
            EXPECT_EQ(ReadWhole(m_dir + "/debug.log").find("Create Debug Form") != std::string::npos, run.form);
            EXPECT_FALSE(HasSanitizerReport(ReadWhole(m_dir + "/out.txt")));
        }
    }
}

}  // namespace
