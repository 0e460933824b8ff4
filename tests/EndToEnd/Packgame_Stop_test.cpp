// packgame asked to end (SIGINT, SIGTERM) while it translates a slow shader or compiles a long
// script: it ends promptly with one line and exit code 128 + the signal, and writes no data file
// (an older one stays as it was, and no temporary file is left beside it).
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "EndToEnd/EndToEnd_Run.h"
#include "Graphics_API/Graphics_ShaderTranslate.h"
#include "Graphics_API/ShaderHostileTexts.h"
#include "Support/SupportTestFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kOlderDataFile = "an older data file";

struct SStopped {
    int exitCode = -1;
    std::string errors;
    long long milliseconds = -1;  // from the signal to the end
};

// Whether packgame has a child process (its shader translator).
bool HasChild(pid_t pid)
{
    const std::string children = ReadText("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    return children.find_first_not_of(' ') != std::string::npos;
}

class PackgameStopTest : public ::testing::Test {
protected:
    // Packs the folder into game.win (where an older file is), sends `signal` once `ready` answers
    // true (polled, for at most a minute), and waits for packgame's end.
    template <typename Ready>
    SStopped PackAndStop(int signal, Ready ready)
    {
        CScratchFolder::WriteFile(m_dir / "game.win", kOlderDataFile);
        const std::string errors = m_dir / "errors.txt";
        const pid_t pid = fork();
        if (pid == 0) {
            const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDERR_FILENO);
            const std::string out = m_dir / "game.win";
            execl(TestPath_Packgame(), "packgame", m_dir.Path().c_str(), "-o", out.c_str(), nullptr);
            _exit(127);
        }
        SStopped stopped;
        if (pid < 0)
            return stopped;
        const auto until = Clock::now() + std::chrono::minutes(1);
        while (!ready(pid) && Clock::now() < until && waitpid(pid, nullptr, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto signalled = Clock::now();
        // A packgame that does not end within two minutes is killed, so the test fails rather than hangs.
        const int status = ChildProcess_Stop(pid, signal, std::chrono::minutes(2));
        stopped.milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - signalled).count();
        stopped.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        stopped.errors = ReadText(errors);
        return stopped;
    }

    // The data file is the older one, and nothing else was written beside it.
    void ExpectNothingWritten()
    {
        EXPECT_TRUE(ReadText(m_dir / "game.win") == kOlderDataFile) << "game.win was written";
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "game.win" || name == "errors.txt" || name == "game.json" ||
                        name.find(".hlsl") != std::string::npos || name == "long.txt")
                << name;
        }
    }

    CScratchFolder m_dir;
};

// The first of the slow texts (each keeps the translator busy for longer than its deadline), as
// the fragment stage of one shader, and ordinary shaders after it.
TEST_F(PackgameStopTest, ASignalWhileAShaderTranslatesEndsPackgame)
{
    if (!Graphics_ShaderTranslationAvailable())
        GTEST_SKIP() << "this build translates no shaders";
    CScratchFolder::WriteFile(m_dir / "v.hlsl", shader_hostile_texts::kPassThrough);
    CScratchFolder::WriteFile(m_dir / "slow.hlsl", shader_hostile_texts::Slow()[0].text);
    CScratchFolder::WriteFile(m_dir / "f.hlsl", shader_hostile_texts::kColour);
    CScratchFolder::WriteFile(m_dir / "game.json", R"({"shaders": [
        {"name": "shd_slow", "vertex": "v.hlsl", "fragment": "slow.hlsl"},
        {"name": "shd_a", "vertex": "v.hlsl", "fragment": "f.hlsl"},
        {"name": "shd_b", "vertex": "v.hlsl", "fragment": "f.hlsl"}], "rooms": [{"name": "r0"}]})");
    const struct {
        int signal;
        const char* line;
    } cases[] = {{SIGINT, "packgame: stopped by SIGINT; no data file was written\n"},
                 {SIGTERM, "packgame: stopped by SIGTERM; no data file was written\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Signalled once the translator has had the slow text for a moment.
        std::optional<Clock::time_point> translating;
        const SStopped stopped = PackAndStop(c.signal, [&translating](pid_t pid) {
            if (!translating && HasChild(pid))
                translating = Clock::now();
            return translating && Clock::now() > *translating + std::chrono::milliseconds(300);
        });
        EXPECT_EQ(stopped.exitCode, 128 + c.signal) << stopped.errors;
        EXPECT_EQ(stopped.errors, c.line);
        // Well before the translator's own deadline would end the text.
        EXPECT_LT(stopped.milliseconds, 5000);
        ExpectNothingWritten();
    }
}

// A script of 300,000 lines takes packgame half a minute to check and compile in this build.
TEST_F(PackgameStopTest, ASignalWhileALongScriptCompilesEndsPackgame)
{
    std::string code = "var a;\na = 0;\n";
    for (int i = 0; i < 300000; ++i)
        code += "a = a + " + std::to_string(i) + " * 2 - (a mod 7);\n";
    CScratchFolder::WriteFile(m_dir / "long.txt", code);
    CScratchFolder::WriteFile(m_dir / "game.json", R"({"scripts": [{"name": "scr_long", "file": "long.txt"}],
        "rooms": [{"name": "r0"}]})");
    const auto start = Clock::now();
    const SStopped stopped =
        PackAndStop(SIGINT, [start](pid_t) { return Clock::now() > start + std::chrono::seconds(3); });
    EXPECT_EQ(stopped.exitCode, 130) << stopped.errors;
    EXPECT_EQ(stopped.errors, "packgame: stopped by SIGINT; no data file was written\n");
    EXPECT_LT(stopped.milliseconds, 5000);
    ExpectNothingWritten();
}

}  // namespace
