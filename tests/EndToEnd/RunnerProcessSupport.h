// Runs the built programs as child processes: packs a fixture game, starts the runner in a test
// folder of its own with headless drivers, follows its debug log and waits for its end.
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "IO/IO_Record.h"
#include "TestPaths.h"

inline std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// How many times `text` stands in `whole`.
inline size_t Count(const std::string& whole, const std::string& text)
{
    size_t count = 0;
    for (size_t at = whole.find(text); at != std::string::npos; at = whole.find(text, at + text.size()))
        ++count;
    return count;
}

// The lines of a text, in order, without their line ends.
inline std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The machine (bytecode) and the tree interpreter (source text, "-oldexec"): the packing option
// and the runner's switches of each.
struct CodePathRun {
    const char* name;
    const char* packing;
    std::vector<std::string> switches;
};
inline const CodePathRun kCodePathRuns[] = {{"machine", "", {}}, {"tree interpreter", " --source", {"-oldexec"}}};
// The same with the machine running source text too, which the runner compiles when it loads the
// game (packgame compiles the bytecode): the three ways a name in the code is resolved.
inline const CodePathRun kCodeCompileRuns[] = {
    {"bytecode", "", {}}, {"source text", " --source", {}}, {"source text, tree interpreter", " --source", {"-oldexec"}}};

// A port no one listens on now, for TCP and UDP alike, as the system hands one out.
inline int FreePort()
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof where;
    const bool bound = bind(probe, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0 &&
                       getsockname(probe, reinterpret_cast<sockaddr*>(&where), &length) == 0;
    close(probe);
    return bound ? ntohs(where.sin_port) : -1;
}

class RunnerRunGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/runner_run_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Starts the program (the runner unless m_program names another) with its output in a file,
    // "-game" and the game unless it is "", and any extra switches; the debug console's log shows
    // progress line by line, and with "-verbose" its lines are in the output file too, beside the
    // game's.
    pid_t Start(const std::string& game, const std::vector<std::string>& extra = {})
    {
        const std::string program = m_program.empty() ? TestPath_Runner() : m_program;
        std::vector<std::string> words = {program, "-verbose", "-debugoutput", "debug.log"};
        if (!game.empty())
            words.insert(words.end(), {"-game", game});
        words.insert(words.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(m_dir.c_str()) != 0)
                _exit(120);
            if (m_ownProcessGroup)
                setpgid(0, 0);
            // As started from a terminal, also when the tests run under nohup.
            signal(SIGHUP, SIG_DFL);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("ALSOFT_DRIVERS", "null", 1);
            setenv("XDG_DATA_HOME", (m_dir + "/data").c_str(), 1);
            setenv("TMPDIR", m_dir.c_str(), 1);
            for (const auto& [name, value] : m_environment)
                setenv(name.c_str(), value.c_str(), 1);
            // The runner's memory is leak-checked by the in-process tests; at its exit the leak
            // checker's stop-the-world pass can crash while the graphics driver's threads wind
            // down, which would fail a run for nothing. Address and undefined-behaviour checks stay.
            setenv("ASAN_OPTIONS",
                   m_checkLeaks ? "detect_leaks=1:abort_on_error=0" : "detect_leaks=0:abort_on_error=0", 1);
            const std::string suppressions =
                "suppressions=" + std::string(TestPath_Fixtures()) + "/../lsan.supp:print_suppressions=0";
            setenv("LSAN_OPTIONS", suppressions.c_str(), 1);
            FILE* out = freopen((m_dir + "/out.txt").c_str(), "w", stdout);
            if (out == nullptr || dup2(fileno(stdout), STDERR_FILENO) < 0)
                _exit(121);
            execv(program.c_str(), argv.data());
            _exit(122);
        }
        return pid;
    }

    // Waits until the debug log (or the log file `log` of the test folder) holds `text` while the
    // runner lives; false when it ended first or never wrote it.
    bool WaitForLine(pid_t pid, const std::string& text, int* status, const char* log = "debug.log")
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < deadline) {
            if (ReadWhole(m_dir + "/" + log).find(text) != std::string::npos)
                return true;
            if (waitpid(pid, status, WNOHANG) == pid)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Waits for the end of the runner; kills it when it does not end. Its peak memory goes to
    // m_peakKilobytes.
    int WaitForExit(pid_t pid)
    {
        int status = 0;
        rusage usage{};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (wait4(pid, &status, WNOHANG, &usage) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                wait4(pid, &status, 0, &usage);
                m_peakKilobytes = usage.ru_maxrss;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        m_peakKilobytes = usage.ru_maxrss;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Packs a fixture game folder into the test folder: the data file's path, "" when packgame failed.
    std::string PackFixture(const char* fixture, const char* file, const char* options = "")
    {
        const std::string game = m_dir + "/" + file;
        const std::string pack = std::string("'") + TestPath_Packgame() + "' '" + TestPath_Fixtures() + "/" + fixture +
                                 "' -o '" + game + "'" + options;
        return std::system(pack.c_str()) == 0 ? game : "";
    }

    // Runs the game until its start sequence is done, then asks it to close. False when it ended
    // by itself before; its exit code in *exitCode either way.
    bool RunUntilStarted(const std::string& game, int* exitCode, const std::vector<std::string>& extra = {})
    {
        *exitCode = -1;
        const pid_t pid = Start(game, extra);
        if (pid <= 0)
            return false;
        int status = 0;
        const bool running = WaitForLine(pid, "StartGame() - DONE\n", &status);
        if (running)
            kill(pid, SIGTERM);
        *exitCode = running ? WaitForExit(pid) : (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return running;
    }

    // Writes a playback file of one frame record per step into the test folder.
    void WritePlayback(const char* name, const std::vector<IO_LiveState>& steps)
    {
        std::ofstream file(m_dir + "/" + name, std::ios::binary);
        for (const IO_LiveState& step : steps) {
            uint8_t frame[IO_FRAME_BYTES];
            IO_EncodeFrame(step, frame);
            file.write(reinterpret_cast<const char*>(frame), sizeof frame);
        }
    }

    // Runs the game with "-output messages.txt" and the arguments given; the messages it wrote,
    // after checking that it ended well with no error or sanitizer report on its console.
    std::string RunForMessages(const std::string& game, std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), {"-output", "messages.txt"});
        const pid_t pid = Start(game, arguments);
        EXPECT_GT(pid, 0);
        if (pid <= 0)
            return "";
        ExpectCleanEnd(pid);
        return ReadWhole(m_dir + "/messages.txt");
    }

    // Waits for the end of the runner and checks that it ended well (exit code 0) with no error
    // or sanitizer report on its console.
    void ExpectCleanEnd(pid_t pid)
    {
        const int exitCode = WaitForExit(pid);
        const std::string out = ReadWhole(m_dir + "/out.txt");
        EXPECT_EQ(exitCode, 0) << out;
        for (const char* failure : {"ERROR", "Sanitizer", "runtime error"})
            EXPECT_EQ(out.find(failure), std::string::npos) << failure << "\n" << out;
    }

    std::string m_dir;
    std::string m_program;  // the program Start runs; "" for the runner
    bool m_checkLeaks = false;  // the leak checker runs at the runner's exit
    bool m_ownProcessGroup = false;  // the program leads a process group of its own (its pid)
    long m_peakKilobytes = 0;   // the highest resident memory of the last run WaitForExit saw end
    // Variables the runner gets on top of the headless ones (name, value).
    std::vector<std::pair<std::string, std::string>> m_environment;
};

