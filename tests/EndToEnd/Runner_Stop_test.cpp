// SIGTERM ends the runner through the ordinary shutdown (Room End, Game End, everything freed,
// exit code 0), as SIGINT and SIGHUP (a closed terminal) do, wherever it comes: inside a builtin that works through a caller's huge size or
// distance, inside an archive's extraction, inside a flood of packets, in a physics game whose
// Collision events bind many fixtures, and during the start sequence; the same request sent again
// at once (to the runner, then to its process group) changes nothing. A game held inside a library
// call that never comes back ends after the grace, or at a later request, and a Game End event
// that never returns after the shutdown's bound, with 128 + the signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <zip.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Corvantix/Corvantix_Signals.h"
#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerProcessSupport.h"
#include "Networking/NetworkTestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long the runner may take from the signal to its end, only so that a runner that never ends
// fails the test: whether the signal was obeyed shows in the exit code, 0 only when the main
// thread reached the ordinary shutdown within the grace (128 + the signal after it).
constexpr auto kStopDeadline = std::chrono::minutes(2);
// How long a network peer of the runner waits for each answer: the runner's frames come late on
// a loaded machine, and what the test asserts is counted in frames.
constexpr int kPeerWaitMs = 120000;
// The frames from the flood under way to a later client's echo: its handshake and message take
// their turn among the flood's within a few passes each; the rest is for the test's own replies on
// a loaded machine.
constexpr int kEchoFrames = 60;

class RunnerStopTest : public RunnerRunGameTest {
protected:
    // Writes and packs a game of one object in a 64 x 64 room whose step event shows "working"
    // and then runs `step`, and whose Game End event shows "game end": the data file's path, ""
    // when packgame failed. (The code holds no double quotes.)
    std::string PackStepGame(const std::string& step)
    {
        return PackEventGame("step", "show_debug_message('working'); " + step);
    }

    // The same game with `code` in its event `event` (a key of game.json's events) instead, and
    // `gameEnd` as its Game End event.
    std::string PackEventGame(const std::string& event, const std::string& code,
                              const std::string& gameEnd = "show_debug_message('game end');")
    {
        const std::string folder = m_dir + "/game";
        std::filesystem::create_directories(folder);
        std::ofstream json(folder + "/game.json");
        json << "{\"name\": \"stopcase\",\n"
             << "\"objects\": [{\"name\": \"obj_work\", \"events\": {\"" << event << "\": \"" << code
             << "\", \"other:3\": \"" << gameEnd << "\"}}],\n"
             << "\"rooms\": [{\"name\": \"rm\", \"width\": 64, \"height\": 64,"
             << " \"instances\": [{\"object\": \"obj_work\", \"x\": 0, \"y\": 0}]}]}\n";
        json.close();
        const std::string game = m_dir + "/stopcase.win";
        const std::string pack = ShellQuote(TestPath_Packgame()) + " " + ShellQuote(folder) + " -o " + ShellQuote(game);
        return std::system(pack.c_str()) == 0 ? game : "";
    }

    // Sends SIGTERM and waits for the end: the exit code, or -1 when the runner was still there
    // at the deadline (it is killed then).
    static int TerminateWithin(pid_t pid)
    {
        kill(pid, SIGTERM);
        const auto deadline = Clock::now() + kStopDeadline;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Waits (two minutes at most) until the messages file holds `text`.
    bool WaitForMessage(const std::string& text)
    {
        const auto deadline = Clock::now() + std::chrono::minutes(2);
        while (ReadWhole(m_dir + "/messages.txt").find(text) == std::string::npos) {
            if (Clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // Runs the game, sends SIGTERM 300 ms after it showed "working" (well inside the work that
    // follows) and checks that it ended through the ordinary shutdown.
    void ExpectStoppedWhileWorking(const std::string& game)
    {
        std::filesystem::remove(m_dir + "/messages.txt");
        const pid_t pid = Start(game, {"-output", "messages.txt"});
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(WaitForMessage("working"));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(TerminateWithin(pid), 0);
        EXPECT_EQ(Count(ReadWhole(m_dir + "/messages.txt"), "game end\n"), 1u);
        ExpectNoCrash(ReadWhole(m_dir + "/out.txt"));
    }

    // Code that calls a native library routine that never comes back (the test library's ext_hold).
    static constexpr const char* kHoldCode =
        "var hold; hold = external_define('extcalc.dll', 'ext_hold', dll_cdecl, ty_real, 1, ty_string);"
        " external_call(hold, 'held.txt');";

    // Starts a game whose event `event` runs kHoldCode; true once the call is under way.
    bool StartHeldGame(const std::string& event, pid_t* pid)
    {
        return StartUntilHeld(PackEventGame(event, kHoldCode), pid);
    }

    // Starts the game, one of whose events runs kHoldCode; true once the call is under way.
    bool StartUntilHeld(const std::string& game, pid_t* pid)
    {
        if (game.empty())
            return false;
        std::filesystem::copy_file(TestPath_ExtensionLibrary(), m_dir + "/extcalc.so",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(m_dir + "/held.txt");
        *pid = Start(game, {"-output", "messages.txt"});
        if (*pid <= 0)
            return false;
        const auto deadline = Clock::now() + std::chrono::minutes(2);
        int status = 0;
        while (!std::filesystem::exists(m_dir + "/held.txt")) {
            if (Clock::now() > deadline || waitpid(*pid, &status, WNOHANG) == *pid)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // Waits until the signal sent to the process is no longer pending: a handler has taken it.
    static bool WaitUntilTaken(pid_t pid, int sig)
    {
        const uint64_t bit = uint64_t{1} << (sig - 1);
        const auto deadline = Clock::now() + std::chrono::minutes(2);
        while (Clock::now() < deadline) {
            std::ifstream status("/proc/" + std::to_string(pid) + "/status");
            bool pending = false;
            for (std::string line; std::getline(status, line);) {
                if (line.rfind("ShdPnd:", 0) == 0 || line.rfind("SigPnd:", 0) == 0)
                    pending = pending || (std::stoull(line.substr(7), nullptr, 16) & bit) != 0;
            }
            if (!pending)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // The runner's line when it ends at once: why, and the phase it was held in.
    static std::string EndLine(const char* signalName, int sig, const std::string& why, const std::string& phase)
    {
        return std::string("runner: ") + signalName + ": " + why + ", held in \"" + phase + "\"; exit code " +
               std::to_string(128 + sig) + "\n";
    }

    // The runner's temporary folder (made in the test folder, its TMPDIR) is gone however it ended.
    void ExpectNoTemporaryFolderLeft()
    {
        for (const auto& entry : std::filesystem::directory_iterator(m_dir))
            EXPECT_NE(entry.path().filename().string().rfind("cx_ttt_", 0), 0u) << entry.path();
    }

    void ExpectNoCrash(const std::string& out)
    {
        for (const char* failure : {"Unhandled Exception", "Sanitizer", "runtime error"})
            EXPECT_EQ(out.find(failure), std::string::npos) << failure << "\n" << out;
        EXPECT_FALSE(std::filesystem::exists(m_dir + "/MidiDump.dmp"));
    }
};

// Each builtin would go on for far more than a minute: a signal in the middle of it ends it.
TEST_F(RunnerStopTest, ASignalEndsALongBuiltinThroughTheOrdinaryShutdown)
{
    const struct {
        const char* name;
        const char* step;
    } cases[] = {
        // Wrap buffers (kind 2) of a byte or two go round as often as the size asks; type 1 is u8.
        {"buffer_fill", "var b; b = buffer_create(16, 2, 1); buffer_fill(b, 0, 1, 7, 2000000000);"},
        {"buffer_md5", "var b; b = buffer_create(1, 2, 1); buffer_md5(b, 0, 2000000000);"},
        {"buffer_copy", "var s, d; s = buffer_create(1, 2, 1); d = buffer_create(1, 2, 1);"
                        " buffer_copy(s, 0, 2000000000, d, 0);"},
        {"move_contact_all", "move_contact_all(0, 1000000000);"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string game = PackStepGame(c.step);
        ASSERT_FALSE(game.empty());
        std::filesystem::remove(m_dir + "/messages.txt");
        const pid_t pid = Start(game, {"-output", "messages.txt"});
        ASSERT_GT(pid, 0);
        const auto deadline = Clock::now() + std::chrono::minutes(2);
        while (ReadWhole(m_dir + "/messages.txt").find("working") == std::string::npos && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Well inside the builtin.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(TerminateWithin(pid), 0);
        const std::string messages = ReadWhole(m_dir + "/messages.txt");
        EXPECT_EQ(Count(messages, "working\n"), 1u) << messages;
        EXPECT_EQ(Count(messages, "game end\n"), 1u) << messages;
        ExpectNoCrash(ReadWhole(m_dir + "/out.txt"));
    }
}

// An archive of eight entries of 120 MB of zeros each (under the bounds of zip_unzip): the signal
// ends the extraction between two of its pieces, so the later entries are never written.
TEST_F(RunnerStopTest, ASignalEndsAnArchivesExtraction)
{
    const std::string game = PackStepGame("if (!variable_global_exists('unzipped')) { global.unzipped = zip_unzip('bomb.zip', 'out'); }");
    ASSERT_FALSE(game.empty());
    const std::string save = m_dir + "/data/stopcase";
    std::filesystem::create_directories(save);
    // One entry compressed once, then copied raw into the archive eight times.
    const std::string single = m_dir + "/single.zip";
    constexpr int kEntries = 8;
    {
        const std::vector<char> zeros(120u << 20, 0);
        int error = 0;
        zip_t* archive = zip_open(single.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr);
        ASSERT_GE(zip_file_add(archive, "zeros", zip_source_buffer(archive, zeros.data(), zeros.size(), 0), 0), 0);
        ASSERT_EQ(zip_close(archive), 0);
    }
    int error = 0;
    zip_t* source = zip_open(single.c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(source, nullptr);
    zip_t* bomb = zip_open((save + "/bomb.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(bomb, nullptr);
    for (int i = 0; i < kEntries; ++i) {
        const std::string name = "zeros" + std::to_string(i);
        ASSERT_GE(zip_file_add(bomb, name.c_str(), zip_source_zip(bomb, source, 0, 0, 0, -1), 0), 0);
    }
    ASSERT_EQ(zip_close(bomb), 0);
    zip_close(source);

    ExpectStoppedWhileWorking(game);
    int written = 0;
    for (int i = 0; i < kEntries; ++i)
        written += std::filesystem::exists(save + "/out/zeros" + std::to_string(i)) ? 1 : 0;
    EXPECT_LT(written, kEntries);
}

// 62 clients send small packets as fast as the runner takes them. A client that comes later is
// still greeted and gets its echo within a few frames of the flood (as the game counts them),
// and the signal ends the runner through the ordinary shutdown.
TEST_F(RunnerStopTest, AFloodOfPacketsNeitherStarvesAClientNorHoldsTheSignalBack)
{
    const std::string game = PackFixture("net_flood", "net_flood.win");
    ASSERT_FALSE(game.empty());
    const int port = FreePort();
    ASSERT_GT(port, 0);
    std::filesystem::create_directories(m_dir + "/data/net_flood");
    std::ofstream(m_dir + "/data/net_flood/port.txt") << port;
    const pid_t pid = Start(game, {"-output", "messages.txt"});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForMessage("server 0\n")) << ReadWhole(m_dir + "/out.txt");

    constexpr int kFlooders = 62;
    std::vector<std::unique_ptr<TestPeer>> flooders;
    for (int i = 0; i < kFlooders; ++i) {
        flooders.push_back(std::make_unique<TestPeer>());
        flooders.back()->SetPump([] {});
        ASSERT_TRUE(flooders.back()->Handshake(port, kPeerWaitMs)) << i;
        fcntl(flooders.back()->Handle(), F_SETFL, fcntl(flooders.back()->Handle(), F_GETFL) | O_NONBLOCK);
    }
    // Each sends the same block of framed 12-byte packets over and over, from where it stopped.
    Bytes block;
    for (int i = 0; i < 2730; ++i) {
        const Bytes packet = Framed(Text("flood-packet"));
        block.insert(block.end(), packet.begin(), packet.end());
    }
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        std::vector<size_t> at(kFlooders, 0);
        while (flooding) {
            for (int i = 0; i < kFlooders; ++i) {
                const ssize_t sent = send(flooders[i]->Handle(), block.data() + at[i], block.size() - at[i], MSG_NOSIGNAL);
                if (sent > 0)
                    at[i] = (at[i] + static_cast<size_t>(sent)) % block.size();
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    EXPECT_TRUE(WaitForMessage("flooded at frame "));
    TestPeer good;
    good.SetPump([] {});
    EXPECT_TRUE(good.Handshake(port, kPeerWaitMs));
    good.Send(Framed(Text("Echo me")));
    EXPECT_EQ(good.Receive(19, kPeerWaitMs), Framed(Text("Echo me")));
    EXPECT_EQ(TerminateWithin(pid), 0);
    flooding = false;
    flood.join();
    const std::string messages = ReadWhole(m_dir + "/messages.txt");
    EXPECT_EQ(Count(messages, "game end\n"), 1u);
    // The later client is the last one connected, and the only one echoed.
    EXPECT_EQ(Count(messages, "connected at frame "), static_cast<size_t>(kFlooders + 1)) << messages;
    EXPECT_EQ(Count(messages, "echo at frame "), 1u) << messages;
    // The frame the last line beginning with `text` names; -1 when there is none.
    const auto frameOf = [&messages](const std::string& text) {
        const size_t at = messages.rfind(text);
        return at == std::string::npos ? -1 : std::stoi(messages.substr(at + text.size()));
    };
    const int floodedFrame = frameOf("flooded at frame ");
    const int connectedFrame = frameOf("connected at frame ");
    const int echoFrame = frameOf("echo at frame ");
    EXPECT_GE(floodedFrame, 0) << messages;
    EXPECT_GE(connectedFrame, floodedFrame) << messages;
    EXPECT_GE(echoFrame, connectedFrame) << messages;
    EXPECT_LE(echoFrame - floodedFrame, kEchoFrames) << messages;
    ExpectNoCrash(ReadWhole(m_dir + "/out.txt"));
}

// network_connect to a server that never answers the connection, or never greets after it, would
// wait 5 s (as long as the grace): a signal during the wait ends it at once, and the runner
// through the ordinary shutdown.
TEST_F(RunnerStopTest, ASignalEndsTheWaitOfANetworkConnect)
{
    for (const bool silent : {true, false}) {
        SCOPED_TRACE(silent ? "the connection unanswered" : "no greeting");
        TestListener server(silent);
        const std::string game = PackEventGame(
            "create", "show_debug_message('working'); sock = network_create_socket(0);"
                      " network_connect(sock, '127.0.0.1', " + std::to_string(server.Port()) + ");");
        ASSERT_FALSE(game.empty());
        ExpectStoppedWhileWorking(game);
    }
}

// Three balls whose first Collision events bind 200 large circles each, all overlapping: the step
// after them would pair the fixtures for minutes. The frame's events get 128 of them (the rest are
// refused with a debug console line), the game steps on, and a signal then ends it as usual.
TEST_F(RunnerStopTest, ASignalEndsAGameWhoseCollisionEventsBindManyFixtures)
{
    const std::string game = PackFixture("physics_binds", "binds.win");
    ASSERT_FALSE(game.empty());
    const pid_t pid = Start(game, {"-output", "messages.txt"});
    ASSERT_GT(pid, 0);
    const auto deadline = Clock::now() + std::chrono::minutes(2);
    const auto bound = [&] { return Count(ReadWhole(m_dir + "/messages.txt"), "bound "); };
    while (bound() < 3 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Inside the step that follows the binds.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(TerminateWithin(pid), 0);
    const std::string messages = ReadWhole(m_dir + "/messages.txt");
    const std::string debug = ReadWhole(m_dir + "/debug.log");
    EXPECT_EQ(Count(debug, "physics: the Collision events of one frame may bind at most 128 fixtures\n"), 1u)
        << debug;
    EXPECT_EQ(Count(messages, "bound 128\n") + Count(messages, "bound 0\n"), 3u) << messages;
    EXPECT_EQ(Count(messages, "game end\n"), 1u) << messages;
    ExpectNoCrash(ReadWhole(m_dir + "/out.txt"));
}

// A signal while the start sequence runs (here once the window is being made) ends the start
// before its next step: the game is neither loaded on nor started, and the runner ends as usual.
TEST_F(RunnerStopTest, ASignalDuringTheStartEndsItBeforeItsNextStep)
{
    const std::string game = PackFixture("minimal", "minimal.win");
    ASSERT_FALSE(game.empty());
    const pid_t pid = Start(game);
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_TRUE(WaitForLine(pid, "Create Window\n", &status)) << ReadWhole(m_dir + "/out.txt");
    EXPECT_EQ(TerminateWithin(pid), 0);
    const std::string log = ReadWhole(m_dir + "/debug.log");
    EXPECT_EQ(Count(log, "The start ends: a signal asked the runner to end\n"), 1u) << log;
    EXPECT_EQ(log.find("LoadGameData()"), std::string::npos) << log;
    EXPECT_EQ(log.find("StartGame() - DONE"), std::string::npos) << log;
    ExpectNoCrash(ReadWhole(m_dir + "/out.txt"));
}

// `timeout` sends its signal to the runner and then to the runner's process group, and so does a
// supervisor that kills a group while a parent passes the signal on: a request within the window
// of the first is that request again. The game ends through its shutdown, whose Game End writes
// its save, and the runner ends with 0 and no line.
TEST_F(RunnerStopTest, ARequestSentAgainAtOnceIsTheSameRequest)
{
    const std::string game = PackEventGame(
        "step", "show_debug_message('working');",
        "var f; f = file_text_open_write('save.txt'); file_text_write_string(f, 'saved'); file_text_close(f);"
        " show_debug_message('game end');");
    ASSERT_FALSE(game.empty());
    const std::string save = m_dir + "/data/stopcase/save.txt";
    const struct {
        const char* what;
        int first;
        int again;
        bool toTheGroup;  // the second goes to the runner's process group
    } cases[] = {
        {"SIGTERM twice", SIGTERM, SIGTERM, false},
        {"SIGTERM, then SIGINT", SIGTERM, SIGINT, false},
        {"the runner, then its process group", SIGTERM, SIGTERM, true},
        // A closed terminal: the shell's SIGHUP to its job, then SIGTERM from whoever cleans up.
        {"SIGHUP, then SIGTERM", SIGHUP, SIGTERM, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(m_dir + "/messages.txt");
        std::filesystem::remove(save);
        m_ownProcessGroup = c.toTheGroup;
        const pid_t pid = Start(game, {"-output", "messages.txt"});
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(WaitForMessage("working")) << ReadWhole(m_dir + "/out.txt");
        // The second once the first is taken: two signals of one kind pending at once are one.
        kill(pid, c.first);
        ASSERT_TRUE(WaitUntilTaken(pid, c.first));
        kill(c.toTheGroup ? -pid : pid, c.again);
        const int exitCode = WaitForExit(pid);
        const std::string out = ReadWhole(m_dir + "/out.txt");
        EXPECT_EQ(exitCode, 0) << out;
        EXPECT_EQ(Count(ReadWhole(m_dir + "/messages.txt"), "game end\n"), 1u);
        EXPECT_EQ(ReadWhole(save), "saved");
        EXPECT_EQ(Count(out, "runner: SIG"), 0u) << out;
        ExpectNoCrash(out);
        ExpectNoTemporaryFolderLeft();
    }
}

// A game held inside a library call that never comes back never reaches its shutdown: once the
// grace has passed the runner ends with 128 + the signal and one line on the standard error that
// names the frame's phase it was held in. The request sent again at once changes nothing.
TEST_F(RunnerStopTest, AGameHeldInALibraryCallEndsAfterTheGraceNamingWhereItWasHeld)
{
    const std::string grace =
        "the game did not reach its shutdown within " + std::to_string(CORVANTIX_STOP_GRACE_SECONDS) + " s";
    const struct {
        const char* event;
        const char* phase;
        int sig;
        const char* signalName;
        bool sentTwice;
    } cases[] = {
        {"step", "step", SIGTERM, "SIGTERM", false},
        {"draw", "draw", SIGINT, "SIGINT", false},
        {"step", "step", SIGTERM, "SIGTERM", true},
        {"step", "step", SIGHUP, "SIGHUP", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event) + ", " + c.signalName + (c.sentTwice ? ", sent twice" : ""));
        pid_t pid = 0;
        ASSERT_TRUE(StartHeldGame(c.event, &pid)) << ReadWhole(m_dir + "/out.txt");
        const auto sent = Clock::now();
        kill(pid, c.sig);
        if (c.sentTwice) {
            ASSERT_TRUE(WaitUntilTaken(pid, c.sig));
            kill(pid, c.sig);
        }
        EXPECT_EQ(WaitForExit(pid), 128 + c.sig);
        EXPECT_GE(Clock::now() - sent, std::chrono::seconds(CORVANTIX_STOP_GRACE_SECONDS));
        const std::string out = ReadWhole(m_dir + "/out.txt");
        EXPECT_EQ(Count(out, EndLine(c.signalName, c.sig, grace, c.phase)), 1u) << out;
        EXPECT_EQ(Count(out, "runner: SIG"), 1u) << out;
        EXPECT_EQ(Count(ReadWhole(m_dir + "/messages.txt"), "game end\n"), 0u);
        ExpectNoCrash(out);
        ExpectNoTemporaryFolderLeft();
    }
}

// A second request after the window of the first ends a held game at once, without waiting for the
// grace: here one held in the Create event the start sequence runs.
TEST_F(RunnerStopTest, ASecondRequestEndsAHeldGameAtOnce)
{
    pid_t pid = 0;
    ASSERT_TRUE(StartHeldGame("create", &pid)) << ReadWhole(m_dir + "/out.txt");
    kill(pid, SIGTERM);
    ASSERT_TRUE(WaitUntilTaken(pid, SIGTERM));
    // Past the window, well inside the grace.
    std::this_thread::sleep_for(std::chrono::milliseconds(CORVANTIX_STOP_REPEAT_MILLISECONDS + 500));
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid), 128 + SIGTERM);
    const std::string out = ReadWhole(m_dir + "/out.txt");
    EXPECT_EQ(Count(out, EndLine("SIGTERM", SIGTERM, "a second request to end, obeyed at once", "game start")), 1u)
        << out;
    EXPECT_EQ(Count(out, "runner: SIG"), 1u) << out;
    ExpectNoCrash(out);
    ExpectNoTemporaryFolderLeft();
}

// A Game End event that never returns holds the shutdown: the runner ends by itself after the
// shutdown's bound, counted from the request, with 128 + the signal and one line naming the
// shutdown. So too when the game ended by itself and the request comes while its Game End is held
// in a library call. Two requests sent back to back are the first one: its signal is named.
TEST_F(RunnerStopTest, AGameEndThatNeverReturnsEndsAfterTheShutdownsBound)
{
    const std::string bound =
        "the game's shutdown did not end within " + std::to_string(CORVANTIX_STOP_SHUTDOWN_SECONDS) + " s";
    const struct {
        const char* what;
        const char* step;
        std::string gameEnd;
        bool ended;  // the game ended by itself and its Game End is held before the signal
        int sig;
        const char* signalName;
        int then;  // a signal sent right after the first, 0 for none
    } cases[] = {
        {"a request while the game runs", "show_debug_message('working');",
         "show_debug_message('game end'); while (true) {}", false, SIGTERM, "SIGTERM", 0},
        {"a request while the Game End of a game that ended is held", "game_end();",
         std::string("show_debug_message('game end'); ") + kHoldCode, true, SIGINT, "SIGINT", 0},
        {"SIGINT, then SIGTERM back to back", "show_debug_message('working');",
         "show_debug_message('game end'); while (true) {}", false, SIGINT, "SIGINT", SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(m_dir + "/messages.txt");
        const std::string game = PackEventGame("step", c.step, c.gameEnd);
        pid_t pid = 0;
        if (c.ended) {
            ASSERT_TRUE(StartUntilHeld(game, &pid)) << ReadWhole(m_dir + "/out.txt");
        } else {
            ASSERT_FALSE(game.empty());
            pid = Start(game, {"-output", "messages.txt"});
            ASSERT_GT(pid, 0);
            ASSERT_TRUE(WaitForMessage("working")) << ReadWhole(m_dir + "/out.txt");
        }
        kill(pid, c.sig);
        if (c.then != 0)
            kill(pid, c.then);
        EXPECT_EQ(WaitForExit(pid), 128 + c.sig);
        const std::string out = ReadWhole(m_dir + "/out.txt");
        EXPECT_EQ(Count(out, EndLine(c.signalName, c.sig, bound, "shutdown")), 1u) << out;
        EXPECT_EQ(Count(out, "runner: SIG"), 1u) << out;
        EXPECT_EQ(Count(ReadWhole(m_dir + "/messages.txt"), "game end\n"), 1u);
        ExpectNoCrash(out);
        ExpectNoTemporaryFolderLeft();
    }
}

}  // namespace
