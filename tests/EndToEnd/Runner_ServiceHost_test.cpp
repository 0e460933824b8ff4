// The host's services in packed games run by the runner: url_open starts the desktop's opener
// for web and mail addresses only; the language and region come from the locale variables; the
// clipboard gives back a UTF-8 text in a window and a low program priority raises the main
// thread's nice. (The achievement cache and the game switch: Runner_ServiceRuns_test.cpp.)
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerServiceSupport.h"
#include "TestPaths.h"

namespace {

// The children of a running process that ended and were not reaped (zombies).
int ZombieChildren(pid_t pid)
{
    int zombies = 0;
    const std::string process = "/proc/" + std::to_string(pid);
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(process + "/task", error)) {
        std::istringstream children(ReadWhole(task.path().string() + "/children"));
        for (pid_t child = 0; children >> child;) {
            const std::string stat = ReadWhole("/proc/" + std::to_string(child) + "/stat");
            const size_t name = stat.rfind(')');
            zombies += name != std::string::npos && stat.compare(name, 3, ") Z") == 0 ? 1 : 0;
        }
    }
    return zombies;
}

// url_open and its ext and full forms hand a web or mail address, unchanged and as the one
// argument, to the first xdg-open on PATH (here a recorder writing a file a call), never through a
// shell (an "id" on PATH would record its run); a local file, a program, a script address, a
// Windows path and an option start nothing and are named on the debug console; a number is an
// error the game goes on after. The runner reaps each opener once it ends.
TEST_F(RunnerServiceTest, UrlOpenStartsTheOpenerForWebAndMailAddressesOnly)
{
    const std::string bin = m_dir + "/bin";
    const std::string calls = m_dir + "/opened";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(calls);
    const auto writeProgram = [&](const char* name, const std::string& body) {
        std::ofstream(bin + "/" + name) << "#!/bin/sh\n" << body;
        std::filesystem::permissions(bin + "/" + name, std::filesystem::perms::owner_all);
    };
    const std::string call = ShellQuote(calls) + "/call.$$";
    writeProgram("xdg-open", "printf '%s\\n' \"$#\" > " + call + ".part\n"
                             "for argument in \"$@\"; do printf '%s\\n' \"$argument\" >> " + call + ".part; done\n"
                             "mv " + call + ".part " + call + "\n");
    writeProgram("id", "touch " + ShellQuote(m_dir + "/id-ran") + "\n");
    const char* path = std::getenv("PATH");
    m_environment.push_back({"PATH", bin + ":" + (path != nullptr ? path : "/usr/bin:/bin")});

    const std::string game = PackFixture("service_url", "url.win");
    ASSERT_FALSE(game.empty());
    const pid_t pid = StartRun(game, {});
    int status = 0;
    const bool running = WaitForLine(pid, "url_open(5): ", &status, "messages.txt");

    // The openers run on their own: wait for the three calls, then a little for any other.
    const auto recorded = [&] {
        std::multiset<std::string> texts;
        for (const auto& entry : std::filesystem::directory_iterator(calls))
            if (entry.path().extension() != ".part")
                texts.insert(ReadWhole(entry.path().string()));
        return texts;
    };
    // Bounds generous enough for a loaded machine: the counts are what the test asserts.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (running && recorded().size() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The runner reaps its ended openers while the game goes on.
    deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (running && ZombieChildren(pid) > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int zombies = running ? ZombieChildren(pid) : -1;
    std::filesystem::create_directories(m_dir + "/data/service_url");
    std::ofstream(m_dir + "/data/service_url/stop.txt") << "";
    EXPECT_EQ(running ? WaitForEnd(pid) : -1, 0) << ReadWhole(m_dir + "/out.txt");
    ASSERT_TRUE(running) << ReadWhole(m_dir + "/out.txt");
    EXPECT_EQ(zombies, 0);
    EXPECT_EQ(recorded(), (std::multiset<std::string>{"1\nhttps://example.com/a b?q=1&r=$(id)\n",
                                                      "1\nmailto:player@example.com\n", "1\nHTTP://EXAMPLE.ORG/\n"}));
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/id-ran"));
    const std::string messages = Messages();
    EXPECT_NE(messages.find("url_open(5): 1 1\n"), std::string::npos) << messages;
    EXPECT_NE(messages.find("done\n"), std::string::npos) << messages;

    const std::string console = DebugLog();
    for (const char* refused : {"file:///etc/passwd", "FILE:/x", "/bin/sh", "javascript:alert(1)", "C:\\x.exe", "-h"})
        EXPECT_EQ(Count(console, std::string("url_open: refused ") + refused + "\n"), 1u) << refused << "\n" << console;
    EXPECT_EQ(Count(console, "url_open: refused"), 6u) << console;
    EXPECT_EQ(console.find("could not be started"), std::string::npos) << console;
}

// The language and region come from the first set one of LC_ALL, LC_MESSAGES and LANG, whether
// or not that locale is installed.
TEST_F(RunnerServiceTest, LanguageAndRegionComeFromTheLocaleVariables)
{
    const std::string game = PackFixture("service_locale", "locale.win");
    ASSERT_FALSE(game.empty());
    const struct {
        const char* all;
        const char* messages;
        const char* lang;
        const char* answer;
    } cases[] = {
        {"da_DK.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "language [da] region [DK]"},
        {"C", "fr_FR.UTF-8", "de_DE.UTF-8", "language [--] region []"},
        {"", "pt_br@latin", "de_DE.UTF-8", "language [pt] region [BR]"},
        {"", "", "xx_YY.UTF-8", "language [--] region [YY]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        m_environment = {{"LC_ALL", c.all}, {"LC_MESSAGES", c.messages}, {"LANG", c.lang}};
        EXPECT_EQ(RunToEnd(game, {}), 0) << ReadWhole(m_dir + "/out.txt");
        EXPECT_EQ(Messages(), std::string(c.answer) + "\n");
    }
}

// In a real window (a virtual display) the clipboard gives back a UTF-8 text; a number sets
// nothing; the empty text leaves no text.
TEST_F(RunnerServiceTest, TheClipboardGivesBackAUtf8TextInAWindow)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xvfb-run";
    const std::string game = PackFixture("service_host", "host.win");
    ASSERT_FALSE(game.empty());
    // The stop file is there from the start: the game ends at its first step.
    std::filesystem::create_directories(m_dir + "/data/service_host");
    std::ofstream(m_dir + "/data/service_host/stop.txt") << "";
    const RunResult run = RunCommand("cd " + ShellQuote(m_dir) +
                                     " && env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "
                                     "ASAN_OPTIONS=detect_leaks=0 TMPDIR=" + ShellQuote(m_dir) + " XDG_DATA_HOME=" +
                                     ShellQuote(m_dir + "/data") + " timeout 120 " + XvfbRunCommand(m_dir) +
                                     ShellQuote(TestPath_Runner()) + " -game host.win -output messages.txt");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(HasSanitizerReport(run.output)) << run.output;
    EXPECT_EQ(Messages(), "clipboard [Gr\xc3\xbc\xc3\x9f" "e, \xf0\x9f\x98\x80 and <tags>] 1\n"
                          "after a number [Gr\xc3\xbc\xc3\x9f" "e, \xf0\x9f\x98\x80 and <tags>]\n"
                          "after the empty text [] 0\n"
                          "priority set\n");
}

// The nice value of a running process's main thread (its own task), -100 when unreadable.
int NiceOfMainThread(pid_t pid)
{
    const std::string stat = ReadWhole("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
    const size_t name = stat.rfind(')');
    if (name == std::string::npos)
        return -100;
    // After the command's name come the fields from the state (third) on; the nice is the 19th.
    std::istringstream fields(stat.substr(name + 1));
    std::string field;
    for (int i = 3; i <= 19 && fields >> field; ++i) {
        if (i == 19)
            return std::stoi(field);
    }
    return -100;
}

// set_program_priority(-2) makes the nice of the runner's main thread 10 while the game runs.
TEST_F(RunnerServiceTest, ALowProgramPriorityMakesTheMainThreadsNiceTen)
{
    errno = 0;
    const int own = getpriority(PRIO_PROCESS, 0);
    if (own > 10 && errno == 0)
        GTEST_SKIP() << "the tests run with the nice " << own << ", which cannot be lowered";
    const std::string game = PackFixture("service_host", "host.win");
    ASSERT_FALSE(game.empty());
    const pid_t pid = Start(game, {"-output", "messages.txt"});
    ASSERT_GT(pid, 0);
    int status = 0;
    const bool running = WaitForLine(pid, "priority set\n", &status, "messages.txt");
    const int nice = running ? NiceOfMainThread(pid) : -100;
    std::filesystem::create_directories(m_dir + "/data/service_host");
    std::ofstream(m_dir + "/data/service_host/stop.txt") << "";
    EXPECT_EQ(running ? WaitForExit(pid) : -1, 0) << ReadWhole(m_dir + "/out.txt");
    ASSERT_TRUE(running) << ReadWhole(m_dir + "/out.txt");
    EXPECT_EQ(nice, 10);
}

}  // namespace
