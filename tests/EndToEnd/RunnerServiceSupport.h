// The fixture of the service builtins' end-to-end tests: runs a packed game until it ends by
// itself, with errors that are not fatal letting it go on, and reads back what it printed.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "EndToEnd/RunnerProcessSupport.h"

class RunnerServiceTest : public RunnerRunGameTest {
protected:
    // Runs the game with "-output messages.txt", "-noerrors" (errors that are not fatal let the
    // game go on) and the switches given until it ends by itself; its exit code. No run may crash
    // or draw a sanitizer report.
    int RunToEnd(const std::string& game, std::vector<std::string> switches)
    {
        return WaitForEnd(StartRun(game, std::move(switches)));
    }

    // RunToEnd in two halves: the start, answering the runner's process id ...
    pid_t StartRun(const std::string& game, std::vector<std::string> switches)
    {
        std::filesystem::remove(m_dir + "/messages.txt");
        std::filesystem::remove(m_dir + "/debug.log");
        switches.insert(switches.end(), {"-noerrors", "-output", "messages.txt"});
        const pid_t pid = Start(game, switches);
        EXPECT_GT(pid, 0);
        return pid;
    }

    // ... and the wait for its end: its exit code.
    int WaitForEnd(pid_t pid)
    {
        const int exitCode = pid > 0 ? WaitForExit(pid) : -1;
        const std::string out = ReadWhole(m_dir + "/out.txt");
        for (const char* failure : {"Sanitizer", "runtime error", "Unhandled Exception"})
            EXPECT_EQ(out.find(failure), std::string::npos) << failure << "\n" << out;
        return exitCode;
    }

    std::string Messages() const { return ReadWhole(m_dir + "/messages.txt"); }
    std::string DebugLog() const { return ReadWhole(m_dir + "/debug.log"); }
};
