// Starts the built runner on a small hand-made game data file, lets it reach its frame loop and
// ends it as the system would (SIGTERM), expecting an orderly shutdown.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/PackedChunks.h"
#include "EndToEnd/RunnerProcessSupport.h"
#include "IO/IO_Record.h"
#include "TestPaths.h"

namespace {

// A little-endian image built chunk by chunk; strings go to a "STRG" chunk at the end.
class GameFileBuilder {
public:
    void BeginChunk(const char* id)
    {
        m_bytes.insert(m_bytes.end(), id, id + 4);
        m_sizeAt = m_bytes.size();
        Word(0);
    }
    void EndChunk()
    {
        const auto size = static_cast<uint32_t>(m_bytes.size() - m_sizeAt - 4);
        std::memcpy(m_bytes.data() + m_sizeAt, &size, 4);
    }
    void Word(uint32_t value)
    {
        const size_t at = m_bytes.size();
        m_bytes.resize(at + 4);
        std::memcpy(m_bytes.data() + at, &value, 4);
    }
    void Byte(uint8_t value) { m_bytes.push_back(value); }
    void Zeros(size_t count) { m_bytes.resize(m_bytes.size() + count, 0); }
    // A word that will hold the image offset of `text` once the strings are written.
    void StringRef(const std::string& text)
    {
        m_fixups.push_back({m_bytes.size(), text});
        Word(0);
    }
    // Writes "STRG" and the container header; answers the whole file.
    std::string Finish()
    {
        BeginChunk("STRG");
        Word(static_cast<uint32_t>(m_fixups.size()));
        const size_t table = m_bytes.size();
        Zeros(4 * m_fixups.size());
        for (size_t i = 0; i < m_fixups.size(); ++i) {
            // The table names the length word; references name the text after it.
            const std::string& text = m_fixups[i].text;
            const auto entry = static_cast<uint32_t>(m_bytes.size() + 8);  // counted from "FORM"
            const uint32_t offset = entry + 4;
            Word(static_cast<uint32_t>(text.size()));
            m_bytes.insert(m_bytes.end(), text.begin(), text.end());
            Byte(0);
            std::memcpy(m_bytes.data() + table + 4 * i, &entry, 4);
            std::memcpy(m_bytes.data() + m_fixups[i].at, &offset, 4);
        }
        EndChunk();
        std::string file = "FORM";
        const auto size = static_cast<uint32_t>(m_bytes.size());
        file.append(reinterpret_cast<const char*>(&size), 4);
        file.append(m_bytes.begin(), m_bytes.end());
        return file;
    }

private:
    struct Fixup {
        size_t at;  // in m_bytes, which start 8 bytes into the file
        std::string text;
    };
    std::vector<uint8_t> m_bytes;
    std::vector<Fixup> m_fixups;
    size_t m_sizeAt = 0;
};

// General information of version 13 (the room order at 124, empty), then the options with one
// constant.
std::string MinimalGame()
{
    GameFileBuilder b;
    b.BeginChunk("GEN8");
    b.Byte(1);   // no debugger server
    b.Byte(13);  // layout version
    b.Zeros(2);
    b.StringRef("Smoke Test");  // display name
    b.StringRef("Default");     // configuration
    b.Word(100000);             // next instance id
    b.Word(10000000);           // next tile id
    b.Word(42);                 // game id
    b.Zeros(16);
    b.StringRef("SmokeTest");  // game name
    b.Zeros(16);
    b.Word(320);  // window
    b.Word(240);
    b.Word(0);  // flags
    b.Zeros(32);
    b.Zeros(8);  // 64-bit value
    b.Zeros(8);  // option bits
    b.Word(0);   // Steam application id
    b.Word(0);   // room order: no rooms
    b.EndChunk();

    b.BeginChunk("OPTN");
    for (uint32_t offset = 0; offset < 140; offset += 4)
        b.Word(offset == 16 || offset == 60 ? 1 : 0);
    b.Word(1);
    b.StringRef("VersionMajor");
    b.StringRef("3");
    b.EndChunk();
    return b.Finish();
}


TEST_F(RunnerRunGameTest, LoadedGameRunsUntilTerminatedAndShutsDown)
{
    const std::string game = m_dir + "/game.win";
    std::ofstream(game, std::ios::binary) << MinimalGame();

    const pid_t pid = Start(game);
    ASSERT_GT(pid, 0);
    int status = 0;
    const bool running = WaitForLine(pid, "Run_Start\n", &status);
    if (running)
        kill(pid, SIGTERM);
    const int exitCode = running ? WaitForExit(pid) : (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    const std::string out = ReadWhole(m_dir + "/out.txt");
    ASSERT_TRUE(running) << out;

    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_NE(out.find("IFF wad found\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Process Chunk: GEN8   128\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Process Chunk: OPTN   152\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Process Chunk: STRG"), std::string::npos) << out;
    EXPECT_NE(out.find("StartGame()\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Failed to load the game"), std::string::npos) << out;
    EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
    EXPECT_EQ(out.find("runtime error"), std::string::npos) << out;
}

// Errors that end the game: the code that raised one stops there, the game ends through the
// ordinary shutdown (its Game End event runs, every graphics object is freed while its context
// exists, no crash report) and the runner exits with code 1; every error's message is shown.
class RunnerErrorEndTest : public RunnerRunGameTest {
protected:
    // Runs the game with "-output messages.txt" and the switches given until it ends by itself;
    // its exit code. The console is in out.txt, the messages in messages.txt.
    int RunToEnd(const std::string& game, std::vector<std::string> arguments)
    {
        std::filesystem::remove(m_dir + "/messages.txt");
        arguments.insert(arguments.begin(), {"-output", "messages.txt"});
        const pid_t pid = Start(game, arguments);
        EXPECT_GT(pid, 0);
        return pid > 0 ? WaitForExit(pid) : -1;
    }

    // What no run may show: a crash, a failed graphics call or a sanitizer report.
    void ExpectNoCrash(const std::string& out)
    {
        for (const char* failure : {"Unhandled Exception", "epoxy", "Assertion", "Sanitizer", "runtime error"})
            EXPECT_EQ(out.find(failure), std::string::npos) << failure << "\n" << out;
        EXPECT_FALSE(std::filesystem::exists(m_dir + "/MidiDump.dmp"));
    }

    // Starts the game with "-output messages.txt" and the switches given, sends the signal once its
    // code printed "looping", and waits for its end: its exit code.
    int SignalWhileLooping(const std::string& game, int sig, std::vector<std::string> arguments = {})
    {
        std::filesystem::remove(m_dir + "/messages.txt");
        arguments.insert(arguments.begin(), {"-output", "messages.txt"});
        const pid_t pid = Start(game, arguments);
        EXPECT_GT(pid, 0);
        if (pid <= 0)
            return -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (ReadWhole(m_dir + "/messages.txt").find("looping") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        kill(pid, sig);
        return WaitForExit(pid);
    }

    static size_t Count(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }
};

TEST_F(RunnerErrorEndTest, ALateFatalErrorEndsTheGameInOrderWithExitCodeOne)
{
    const std::string game = PackFixture("latefatal", "latefatal.win");
    ASSERT_FALSE(game.empty());
    for (const std::vector<std::string>& errors : {std::vector<std::string>{}, {"-noerrors"}}) {
        SCOPED_TRACE(errors.empty() ? "errors shown" : "-noerrors");
        EXPECT_EQ(RunToEnd(game, errors), 1);
        const std::string out = ReadWhole(m_dir + "/out.txt");
        const std::string messages = ReadWhole(m_dir + "/messages.txt");
        EXPECT_NE(messages.find("DoDiv :: Divide by zero"), std::string::npos) << messages;
        EXPECT_EQ(messages.find("\nafter the error\n"), std::string::npos) << messages;
        EXPECT_NE(messages.find("game end\n"), std::string::npos) << messages;
        ExpectNoCrash(out);
    }
}

// The same in a real window (a virtual display), where the game draws through a window context.
TEST_F(RunnerErrorEndTest, ALateFatalErrorInAWindowEndsWithExitCodeOne)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xvfb-run";
    const std::string game = PackFixture("latefatal", "latefatal.win");
    ASSERT_FALSE(game.empty());
    const std::string command = "cd '" + m_dir +
                                "' && env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "
                                "ASAN_OPTIONS=detect_leaks=0 TMPDIR='" + m_dir + "' XDG_DATA_HOME='" + m_dir +
                                "/data' " + XvfbRunCommand(m_dir) + "'" + TestPath_Runner() + "' -game '" + game +
                                "' -noerrors -output messages.txt > out.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = ReadWhole(m_dir + "/out.txt");
    const std::string messages = ReadWhole(m_dir + "/messages.txt");
    ASSERT_NE(messages.find("DoDiv :: Divide by zero"), std::string::npos) << out;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << "\n" << out;
    EXPECT_NE(messages.find("game end\n"), std::string::npos) << messages;
    ExpectNoCrash(out);
}

// room_goto(-1) is a fatal builtin error: with or without the error dialog, its event stops and
// the runner exits non-zero.
TEST_F(RunnerErrorEndTest, AFatalBuiltinErrorStopsItsEventAndTheRunnerExitsNonZero)
{
    const std::string game = PackFixture("errorstop", "errorstop.win");
    ASSERT_FALSE(game.empty());
    for (const std::vector<std::string>& errors : {std::vector<std::string>{}, {"-noerrors"}}) {
        SCOPED_TRACE(errors.empty() ? "errors shown" : "-noerrors");
        EXPECT_EQ(RunToEnd(game, errors), 1);
        const std::string messages = ReadWhole(m_dir + "/messages.txt");
        EXPECT_EQ(Count(messages, "before\n"), 1u) << messages;
        EXPECT_NE(messages.find("Unexisting room number: -1"), std::string::npos) << messages;
        EXPECT_EQ(messages.find("\nafter the error\n"), std::string::npos) << messages;
        EXPECT_NE(messages.find("game end\n"), std::string::npos) << messages;
        ExpectNoCrash(ReadWhole(m_dir + "/out.txt"));
    }
}

// Headless, the error dialog answers Abort: a non-fatal error then ends the game like a fatal one,
// and an error raised while the game ends is still shown. With "-noerrors" the game goes on.
TEST_F(RunnerErrorEndTest, AnErrorAbortedInTheDialogEndsTheGameAndLaterErrorsAreShown)
{
    const std::string game = PackFixture("softerror", "softerror.win");
    ASSERT_FALSE(game.empty());
    const struct {
        std::vector<std::string> errors;
        int exitCode;
        bool goesOn;
    } cases[] = {{{}, 1, false}, {{"-noerrors"}, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exitCode);
        EXPECT_EQ(RunToEnd(game, c.errors), c.exitCode);
        const std::string messages = ReadWhole(m_dir + "/messages.txt");
        EXPECT_EQ(messages.find("\nafter the error\n") != std::string::npos, c.goesOn) << messages;
        EXPECT_NE(messages.find("game end\n"), std::string::npos) << messages;
        // The step's error and the one of the Game End event.
        EXPECT_EQ(Count(messages, "Cannot apply sqrt to negative number."), 2u) << messages;
        ExpectNoCrash(ReadWhole(m_dir + "/out.txt"));
    }
}

// Two texts doubled to 36 MiB each and joined pass the bound on built texts (64 MiB): the join
// is refused instead of exhausting memory. The tree interpreter ("-oldexec") reports a script
// error that stops the event and, with "-noerrors", the game goes on to its next step; the
// machine's run-time errors are fatal, so there the game ends in order with exit code 1. (The big
// texts are never held by a variable, so the error's variable dump stays short.)
TEST_F(RunnerErrorEndTest, ATextDoubledPastTheBoundIsAScriptErrorNotTheEndOfTheProcess)
{
    const std::string game = PackFixture("longtext", "longtext.win", " --source");
    ASSERT_FALSE(game.empty());
    const struct {
        std::vector<std::string> switches;
        int exitCode;
        const char* error;
        bool goesOn;
    } cases[] = {{{"-oldexec", "-noerrors"}, 0, "The resulting string is too long.", true},
                 {{"-noerrors"}, 1, "DoAdd :: Execution Error - the joined string would be too long", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.switches.size() == 2 ? "tree interpreter" : "machine");
        EXPECT_EQ(RunToEnd(game, c.switches), c.exitCode);
        const std::string messages = ReadWhole(m_dir + "/messages.txt");
        EXPECT_EQ(Count(messages, c.error), 1u) << messages.substr(0, 2000);
        EXPECT_EQ(messages.find("joined 7"), std::string::npos) << messages.substr(0, 2000);  // the event stopped
        EXPECT_EQ(messages.find("went on after 44 doublings\n") != std::string::npos, c.goesOn)
            << messages.substr(0, 2000);
        EXPECT_NE(messages.find("game end\n"), std::string::npos) << messages.substr(0, 2000);
        ExpectNoCrash(ReadWhole(m_dir + "/out.txt"));
    }
}

// SIGTERM and SIGINT end a game stuck in a script loop through the ordinary shutdown.
TEST_F(RunnerErrorEndTest, ASignalEndsAGameInsideAnEndlessScriptLoop)
{
    const std::string game = PackFixture("scriptloop", "scriptloop.win");
    ASSERT_FALSE(game.empty());
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        EXPECT_EQ(SignalWhileLooping(game, sig), 0);
        const std::string messages = ReadWhole(m_dir + "/messages.txt");
        EXPECT_EQ(Count(messages, "looping\n"), 1u) << messages;
        EXPECT_NE(messages.find("game end\n"), std::string::npos) << messages;
        ExpectNoCrash(ReadWhole(m_dir + "/out.txt"));
    }
}

// SIGTERM inside a script loop while the code below it holds a 60 MB text of an array element
// twice (the switched value and an operand below the call): the leak checker finds nothing when
// the runner exits.
TEST_F(RunnerErrorEndTest, ASignalInsideALoopFreesWhatTheStoppedCodeHeld)
{
    m_checkLeaks = true;
    for (const CodePathRun& path : kCodePathRuns) {
        SCOPED_TRACE(path.name);
        const std::string game = PackFixture("stopleak", "stopleak.win", path.packing);
        ASSERT_FALSE(game.empty());
        EXPECT_EQ(SignalWhileLooping(game, SIGTERM, path.switches), 0);
        EXPECT_NE(ReadWhole(m_dir + "/messages.txt").find("game end\n"), std::string::npos);
        ExpectNoCrash(ReadWhole(m_dir + "/out.txt"));
    }
}

// string_set_byte_at beyond the end of a 60 MB text makes its result, then raises the error that
// ends the game (headless, the dialog answers Abort): the result and the text the code held below
// the call are freed, and the leak checker finds nothing when the runner exits.
TEST_F(RunnerErrorEndTest, AResultMadeBeforeAnErrorThatEndsTheGameIsFreed)
{
    m_checkLeaks = true;
    for (const CodePathRun& path : kCodePathRuns) {
        SCOPED_TRACE(path.name);
        const std::string game = PackFixture("resultleak", "resultleak.win", path.packing);
        ASSERT_FALSE(game.empty());
        EXPECT_EQ(RunToEnd(game, path.switches), 1);
        const std::string messages = ReadWhole(m_dir + "/messages.txt");
        EXPECT_NE(messages.find("index beyond end of string"), std::string::npos) << messages.substr(0, 2000);
        EXPECT_EQ(messages.find("\nafter the error\n"), std::string::npos) << messages.substr(0, 2000);
        EXPECT_NE(messages.find("game end\n"), std::string::npos) << messages.substr(0, 2000);
        ExpectNoCrash(ReadWhole(m_dir + "/out.txt"));
    }
}

// A fixture game folder packed by packgame runs through the whole start sequence in order and
// ends cleanly when the system asks it to close.
TEST_F(RunnerRunGameTest, PackedFixtureStartsInOrderAndEndsCleanly)
{
    const std::string game = PackFixture("minimal", "minimal.win");
    ASSERT_FALSE(game.empty());

    int exitCode = -1;
    const bool running = RunUntilStarted(game, &exitCode);
    const std::string out = ReadWhole(m_dir + "/out.txt");
    ASSERT_TRUE(running) << out;
    EXPECT_EQ(exitCode, 0) << out;

    const char* inOrder[] = {"IFF wad found\n",     "Get Resolution\n",    "Create Window\n",     "Init Graphics\n",
                             "Do The Work\n",       "Process Chunk: GEN8", "Process Chunk: OPTN", "Process Chunk: OBJT",
                             "Process Chunk: ROOM", "Process Chunk: STRG", "PrepareGame()\n",     "Run_Start\n",
                             "StartGame()\n"};
    size_t at = 0;
    for (const char* line : inOrder) {
        const size_t found = out.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << out;
        at = found;
    }
    EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
    EXPECT_EQ(out.find("runtime error"), std::string::npos) << out;
}

// A game with scripts, packed with its code compiled to bytecode and packed as source text: the
// runner loads either (name fix-ups and code checks, or compiling at load), prepares the scripts
// and starts the game the same way.
TEST_F(RunnerRunGameTest, ScriptedGameStartsFromBytecodeAndFromSource)
{
    for (const bool sourceText : {false, true}) {
        SCOPED_TRACE(sourceText ? "source text" : "bytecode");
        const std::string game =
            sourceText ? PackFixture("scripted", "source.win", " --source") : PackFixture("scripted", "bytecode.win");
        ASSERT_FALSE(game.empty());
        // Each run starts with logs of its own.
        std::filesystem::remove(m_dir + "/debug.log");
        std::filesystem::remove(m_dir + "/out.txt");

        int exitCode = -1;
        const bool running = RunUntilStarted(game, &exitCode);
        const std::string out = ReadWhole(m_dir + "/out.txt");
        ASSERT_TRUE(running) << out;
        EXPECT_EQ(exitCode, 0) << out;
        EXPECT_EQ(out.find("Process Chunk: CODE") != std::string::npos, !sourceText) << out;
        EXPECT_EQ(out.find("Process Chunk: VARI") != std::string::npos, !sourceText) << out;
        EXPECT_NE(out.find("Script_Prepare() \n"), std::string::npos) << out;
        for (const char* failure :
             {"COMPILATION ERROR", "Unable to find", "fails its check", "Failed", "Sanitizer", "runtime error"})
            EXPECT_EQ(out.find(failure), std::string::npos) << failure << "\n" << out;
    }
}

// Game code that writes debug messages, from the instance's events, a script and the room's
// creation code: with "-output" the output console's lines land in that file in order.
TEST_F(RunnerRunGameTest, DebugMessagesOfGameCodeReachTheOutputFile)
{
    const std::string game = PackFixture("debugmessage", "debugmessage.win");
    ASSERT_FALSE(game.empty());

    int exitCode = -1;
    const bool running = RunUntilStarted(game, &exitCode, {"-output", "messages.txt"});
    const std::string out = ReadWhole(m_dir + "/out.txt");
    ASSERT_TRUE(running) << out;
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_EQ(ReadWhole(m_dir + "/messages.txt"), "create\n2.50\nuser 0\n7\nroom 3\n") << out;
    for (const char* failure : {"ERROR", "Sanitizer", "runtime error"})
        EXPECT_EQ(out.find(failure), std::string::npos) << failure << "\n" << out;
}

// A game that saves, changes its variables and room, loads and ends: what its code prints shows
// the saved values, instances and room back after the load, and the runner ends by itself. A data
// structure is no part of a saved game: the global keeps its id, and the grid its later value.
TEST_F(RunnerRunGameTest, SavedGameLoadsBackTheSavedRoomAndValues)
{
    const std::string game = PackFixture("saveload", "saveload.win");
    ASSERT_FALSE(game.empty());

    EXPECT_EQ(RunForMessages(game, {}), "saved\n"
                                        "away: g 99, score 77, things 0\n"
                                        "loaded in room 0: hp 3, g 5, score 10, lives 2\n"
                                        "things 2, tag saved\n"
                                        "board 8\n");
    const std::string out = ReadWhole(m_dir + "/out.txt");
    EXPECT_NE(out.find("WARNING: Game load failed, "), std::string::npos) << out;
    EXPECT_NE(out.find("missing.sav not found\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("damaged"), std::string::npos) << out;
}

// A two-room game that uses data structures, strings, seeded random numbers, instances with
// "with", placement tests and potential-field steps around a wall, goes to its second room and
// ends itself: its "-output" file holds exactly what its code printed.
TEST_F(RunnerRunGameTest, WorldTourGameRunsThroughBothRoomsAndEnds)
{
    const std::string game = PackFixture("worldtour", "worldtour.win");
    ASSERT_FALSE(game.empty());

    EXPECT_EQ(RunForMessages(game, {}), "map hp: 15\n"
                                        "list: 10,30 of 3\n"
                                        "grid: 23\n"
                                        "strings: WALK-van-4-abc\n"
                                        "same draws: 1\n"
                                        "coins: 4\n"
                                        "coin 60 gone\n"
                                        "coin 40 gone\n"
                                        "coins kept: 2\n"
                                        "meets wall ahead: 1\n"
                                        "meets wall here: 0\n"
                                        "arrived at: 120,40\n"
                                        "under 100 steps: 1\n"
                                        "second room: 1\n"
                                        "walkers left: 0\n");
}

// A game that drives the particle builtins from its scripts: particles made at a point and burst
// from an ellipse, a stream, a drawn square read back with draw_getpixel, a type that spawns itself
// held at the system's limit, and bad ids that print only the two creation messages.
TEST_F(RunnerRunGameTest, ParticleGameDrivesTheParticleBuiltins)
{
    const std::string game = PackFixture("particles", "particles.win");
    ASSERT_FALSE(game.empty());

    EXPECT_EQ(RunForMessages(game, {}), "made: 3\n"
                                        "after burst: 8\n"
                                        "type exists: 1\n"
                                        "bad emitter: -1\n"
                                        "centre: 255\n"
                                        "corner: 0\n"
                                        "after 3 steps: 12\n"
                                        "grown within the limit: 1\n");
    const std::string out = ReadWhole(m_dir + "/out.txt");
    const std::string systemMissing = "part_particles_create :: particle system does not exist!\n";
    const std::string typeMissing = "part_particles_create :: particle type does not exist!\n";
    EXPECT_EQ(Count(out, systemMissing), 1u);
    EXPECT_EQ(Count(out, typeMissing), 1u);
    EXPECT_EQ(Count(out, "does not exist"), 2u);
}

// A game that builds a vertex buffer whose vertices give their colour before their position and
// draws it from the batch, and a frozen one drawn from the device; draw_getpixel reads both back
// (colours as 0xBBGGRR) and nothing between them.
TEST_F(RunnerRunGameTest, VertexBuffersDrawTheirColoursFromTheBatchAndFrozen)
{
    const std::string game = PackFixture("vertexbuffers", "vertexbuffers.win");
    ASSERT_FALSE(game.empty());
    m_checkLeaks = true;
    EXPECT_EQ(RunForMessages(game, {}), "format id above 2^24: 1\n"
                                        "batch: 255\n"
                                        "frozen: 65280\n"
                                        "between: 0\n"
                                        "lowest id again: 0\n");
}

// A game that leaves data structures of every kind, a buffer and a surface alive, restarts and
// ends: the restart and the end free them (the second round gets the lowest ids again and no
// longer finds the first round's surface), and the leak checker finds nothing when the runner
// exits.
TEST_F(RunnerRunGameTest, DataStructuresLeftAliveAreFreedAtRestartAndEnd)
{
    const std::string game = PackFixture("leftovers", "leftovers.win");
    ASSERT_FALSE(game.empty());
    m_checkLeaks = true;
    EXPECT_EQ(RunForMessages(game, {}), "round 1: list 0, map 0, first surface 1\n"
                                        "round 2: list 0, map 0, first surface 0\n");
    EXPECT_EQ(ReadWhole(m_dir + "/out.txt").find("leak"), std::string::npos);
}

// A recording played back drives the game: keys and a mouse click of the file reach the game's
// Keyboard, Key Press, Key Release and mouse events in the steps the file puts them in.
TEST_F(RunnerRunGameTest, PlaybackFileDrivesKeyAndMouseEventsStepByStep)
{
    const std::string game = PackFixture("input", "input.win");
    ASSERT_FALSE(game.empty());

    // One frame record per step: nothing; A pressed with "a" typed; A held; A released and the
    // left button pressed; the left button released. The file then ends.
    std::vector<IO_LiveState> steps(5);
    steps[1].keyPressed['A'] = steps[1].keyDown['A'] = 1;
    steps[1].text[0] = u'a';
    steps[1].lastKey = steps[1].currentKey = 'A';
    steps[2] = steps[1];
    steps[2].keyPressed['A'] = 0;
    steps[3] = steps[2];
    steps[3].keyDown['A'] = 0;
    steps[3].keyReleased['A'] = 1;
    steps[3].currentKey = 0;
    steps[3].buttonPressed[0][0] = steps[3].buttonDown[0][0] = 1;
    steps[3].lastButton[0] = steps[3].heldButton[0] = 1;
    steps[4] = steps[3];
    steps[4].keyReleased['A'] = 0;
    steps[4].buttonPressed[0][0] = steps[4].buttonDown[0][0] = 0;
    steps[4].buttonReleased[0][0] = 1;
    steps[4].lastButton[0] = steps[4].heldButton[0] = 0;
    WritePlayback("input.rec", steps);
    EXPECT_EQ(RunForMessages(game, {"-playback", "input.rec"}), "held A 2\n"
                                                                "press A 2 a 65\n"
                                                                "held A 3\n"
                                                                "release A 4\n"
                                                                "mouse held 4\n"
                                                                "click 4 1\n"
                                                                "unclick 5\n");

    // Recording the same game writes one frame record for each of its six steps.
    const pid_t recorder = Start(game, {"-record", "steps.rec"});
    ASSERT_GT(recorder, 0);
    EXPECT_EQ(WaitForExit(recorder), 0) << ReadWhole(m_dir + "/out.txt");
    EXPECT_EQ(ReadWhole(m_dir + "/steps.rec").size(), 6u * IO_FRAME_BYTES);
}

// The keyboard and mouse builtins read what a played-back recording puts in each step, and the
// clearing builtins empty it midway through a step; the game writes what it sees, line by line.
TEST_F(RunnerRunGameTest, PlaybackFileDrivesTheKeyboardAndMouseBuiltins)
{
    const std::string fixture = std::string(TestPath_Fixtures()) + "/interaction";
    const std::string game = PackFixture("interaction", "interaction.win");
    ASSERT_FALSE(game.empty());

    // Steps 1..7: nothing; A and the left button go down, "a" typed, wheel up; both held, the right
    // button pressed, wheel down; B held too and the right button released (the step clears A and
    // the buttons); all held again with "ab" typed and wheel up (the step clears everything); A and
    // the left button released; nothing.
    std::vector<IO_LiveState> steps(7);
    IO_LiveState& down = steps[1];
    down.keyDown['A'] = down.keyPressed['A'] = 1;
    down.lastKey = 'A';
    down.text[0] = u'a';
    down.textCount = 1;
    down.buttonDown[0][0] = down.buttonPressed[0][0] = 1;
    down.wheelUp[0] = 1;
    IO_LiveState& right = steps[2];
    right.keyDown['A'] = right.buttonDown[0][0] = 1;
    right.buttonDown[0][1] = right.buttonPressed[0][1] = 1;
    right.wheelDown[0] = 1;
    IO_LiveState& cleared = steps[3];
    cleared.keyDown['A'] = cleared.keyDown['B'] = cleared.buttonDown[0][0] = 1;
    cleared.buttonReleased[0][1] = 1;
    IO_LiveState& all = steps[4];
    all.keyDown['A'] = all.keyDown['B'] = all.buttonDown[0][0] = all.wheelUp[0] = 1;
    all.text[0] = u'a';
    all.text[1] = u'b';
    all.textCount = 2;
    IO_LiveState& up = steps[5];
    up.keyReleased['A'] = up.buttonReleased[0][0] = 1;
    WritePlayback("interaction.rec", steps);
    EXPECT_EQ(RunForMessages(game, {"-playback", "interaction.rec"}), ReadWhole(fixture + "/expected_output.txt"));
}

// A played-back mouse moves mouse_x and mouse_y and reaches the instance under it: Mouse Enter
// when it moves onto the instance, Left Pressed and Left Released there, Mouse Leave when it moves
// off, and no instance press away from it. Keys above 128 (left Shift, full stop) raise their
// Keyboard, Key Press and Key Release events.
TEST_F(RunnerRunGameTest, PlaybackFileDrivesInstanceMouseEventsAndKeysAbove128)
{
    const std::string game = PackFixture("pointer", "pointer.win");
    ASSERT_FALSE(game.empty());

    // Steps 1..9; the instance's box covers 16..23 on both axes.
    std::vector<IO_LiveState> steps(9);
    for (size_t i = 1; i < 4; ++i)
        steps[i].windowMouseX = steps[i].windowMouseY = 20;
    for (size_t i = 4; i < 9; ++i)
        steps[i].windowMouseX = steps[i].windowMouseY = 40;
    steps[2].buttonPressed[0][0] = steps[2].buttonDown[0][0] = 1;
    steps[3].buttonReleased[0][0] = 1;
    steps[5].buttonPressed[0][0] = steps[5].buttonDown[0][0] = 1;
    steps[6].keyPressed[160] = steps[6].keyDown[160] = 1;
    steps[7].keyReleased[160] = 1;
    steps[7].keyPressed[190] = steps[7].keyDown[190] = 1;
    steps[8].keyReleased[190] = 1;
    WritePlayback("pointer.rec", steps);
    EXPECT_EQ(RunForMessages(game, {"-playback", "pointer.rec"}), "step 1 at 0,0\n"
                                                                  "enter 2\n"
                                                                  "step 2 at 20,20\n"
                                                                  "left pressed 3\n"
                                                                  "global left pressed 3\n"
                                                                  "step 3 at 20,20\n"
                                                                  "left released 4\n"
                                                                  "step 4 at 20,20\n"
                                                                  "leave 5\n"
                                                                  "step 5 at 40,40\n"
                                                                  "global left pressed 6\n"
                                                                  "step 6 at 40,40\n"
                                                                  "held 160 7\n"
                                                                  "press 160 7\n"
                                                                  "step 7 at 40,40\n"
                                                                  "release 160 8\n"
                                                                  "press 190 8\n"
                                                                  "step 8 at 40,40\n"
                                                                  "release 190 9\n"
                                                                  "step 9 at 40,40\n");
}

// Eight visible views: the Draw event runs once in each with view_current 0 to 7, and
// view_current reads 0 outside the drawing.
TEST_F(RunnerRunGameTest, DrawEventsSeeTheViewBeingDrawn)
{
    const std::string game = PackFixture("views", "views.win");
    ASSERT_FALSE(game.empty());

    std::string expected;
    for (int step = 1; step <= 2; ++step) {
        expected += "step " + std::to_string(step) + " view 0\n";
        for (int view = 0; view < 8; ++view)
            expected += "draw " + std::to_string(step) + " view " + std::to_string(view) + "\n";
    }
    EXPECT_EQ(RunForMessages(game, {}), expected);
}

// A game whose never-called script calls every media, resource, gamepad and virtual-key builtin
// with its registered argument count packs; its probe prints what those builtins answer.
TEST_F(RunnerRunGameTest, MediaAndResourceBuiltinsAnswerFromScripts)
{
    const std::string fixture = std::string(TestPath_Fixtures()) + "/media";
    const std::string game = PackFixture("media", "media.win");
    ASSERT_FALSE(game.empty());
    EXPECT_EQ(RunForMessages(game, {}), ReadWhole(fixture + "/expected_output.txt"));
}

// In the step of an activation and of an object change, instance_number, instance_find,
// instance_exists and with agree, and the loop of instance_find's example reaches every counted
// instance (none is noone) in that step and the next.
TEST_F(RunnerRunGameTest, InstanceCountsAgreeWithWithInTheStepOfAChange)
{
    const std::string fixture = std::string(TestPath_Fixtures()) + "/instancecounts";
    const std::string game = PackFixture("instancecounts", "instancecounts.win");
    ASSERT_FALSE(game.empty());
    EXPECT_EQ(RunForMessages(game, {}), ReadWhole(fixture + "/expected_output.txt"));
}

// A pause menu over enemies that share a parent, resumed by instance_activate_all,
// instance_activate_object of the parent and instance_activate_region, then a rock changed into an
// enemy: in each of those steps the parent, the child and all count, visit and find every instance,
// on the machine and on the tree interpreter alike.
TEST_F(RunnerRunGameTest, ParentsAndAllCountActivatedAndChangedInstancesAtOnce)
{
    const std::string fixture = std::string(TestPath_Fixtures()) + "/parentcounts";
    const std::string game = PackFixture("parentcounts", "parentcounts.win", " --source");
    ASSERT_FALSE(game.empty());
    const std::string expected = ReadWhole(fixture + "/expected_output.txt");
    EXPECT_EQ(RunForMessages(game, {}), expected);
    std::remove((m_dir + "/messages.txt").c_str());  // the output file is appended to
    EXPECT_EQ(RunForMessages(game, {"-oldexec"}), expected) << "-oldexec";
}

// Instances changed in the step that activated them again, seven and then 200 of them churned by
// region deactivation and activation for 600 steps: instance_count equals what with (all) visits
// after every step, and the run ends well.
TEST_F(RunnerRunGameTest, InstanceCountStaysExactThroughActivationsAndChanges)
{
    const std::string fixture = std::string(TestPath_Fixtures()) + "/activationchurn";
    const std::string game = PackFixture("activationchurn", "activationchurn.win");
    ASSERT_FALSE(game.empty());
    EXPECT_EQ(RunForMessages(game, {}), ReadWhole(fixture + "/expected_output.txt"));
}

// A damaged container is refused: the game does not start and the runner ends with a failure.
TEST_F(RunnerRunGameTest, DamagedContainerDoesNotStart)
{
    std::string bytes = MinimalGame();
    bytes[4] = static_cast<char>(bytes[4] + 1);  // the size field no longer matches
    const std::string game = m_dir + "/game.win";
    std::ofstream(game, std::ios::binary) << bytes;

    const pid_t pid = Start(game);
    ASSERT_GT(pid, 0);
    const int exitCode = WaitForExit(pid);
    const std::string out = ReadWhole(m_dir + "/out.txt");
    EXPECT_EQ(exitCode, 1) << out;
    EXPECT_NE(out.find("IFF wad found\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Failed to load the game\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Run_Start\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
}

// A damaged word of the shader or the sound chunks refuses the file, as damage in the other chunks
// does: the game used to start without the shaders or sounds behind it (a sound's AUDO index
// outside the AUDO list too).
TEST_F(RunnerRunGameTest, DamagedShaderAndSoundChunksDoNotStart)
{
    const std::string shaders = ReadWhole(PackFixture("shaders", "shaders.win"));
    const std::string sounds = ReadWhole(PackFixture("audio", "audio.win"));
    ASSERT_FALSE(shaders.empty());
    ASSERT_FALSE(sounds.empty());
    // Where a damaged word lies, from the chunk's payload: the count, the first entry's offset, or a
    // word of the first entry.
    enum class At { Count, Entry, InEntry };
    const struct {
        const std::string* packed;
        const char* chunk;
        At at;
        uint32_t word;  // the entry's word, for InEntry
        uint32_t value;
        const char* line;
    } cases[] = {
        {&shaders, "SHDR", At::Count, 0, 0x7FFFFFF0u, "shader list: count 2147483632 does not fit the"},
        {&shaders, "SHDR", At::Entry, 0, 0xFFFFFFFFu, "shader entry at 4294967295"},
        {&shaders, "SHDR", At::InEntry, 0, 0xFFFFFFFFu, "shader name: text offset 4294967295 lies outside the file"},
        {&shaders, "SHDR", At::InEntry, 7, 0xFFFFFFFFu, "shader text: text offset 4294967295 lies outside the file"},
        {&shaders, "SHDR", At::InEntry, 10, 0x7FFFFFF0u, "shader attributes at"},
        {&sounds, "SOND", At::Count, 0, 0x7FFFFFF0u, "sound list: count 2147483632 does not fit the"},
        {&sounds, "SOND", At::Entry, 0, 0xFFFFFFFFu, "sound entry at 4294967295"},
        {&sounds, "SOND", At::InEntry, 3, 0xFFFFFFFFu, "sound file name: text offset 4294967295 lies outside"},
        {&sounds, "AUDO", At::Entry, 0, 0xFFFFFFFFu, "sound file size at 4294967295"},
        {&sounds, "AUDO", At::InEntry, 0, 0x7FFFFFF0u, "sound file at"},
        // The first sound's index into AUDO, whose list holds one slot per sound (two).
        {&sounds, "SOND", At::InEntry, 8, 2, "SOND, entry 0: AUDO index 2 lies outside the AUDO list"},
        {&sounds, "SOND", At::InEntry, 8, 0xFFFFFFFEu, "SOND, entry 0: AUDO index -2 lies outside the AUDO list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string damaged = *c.packed;
        uint32_t size = 0;
        const size_t payload = PackedChunk(damaged, c.chunk, &size);
        ASSERT_NE(payload, 0u);
        const size_t entry = PackedWord(damaged, payload + 4);
        const size_t at = c.at == At::Count ? payload : c.at == At::Entry ? payload + 4 : entry + 4 * c.word;
        SetPackedWord(damaged, at, c.value);
        const std::string game = m_dir + "/damaged.win";
        std::ofstream(game, std::ios::binary | std::ios::trunc) << damaged;
        const pid_t pid = Start(game);
        ASSERT_GT(pid, 0);
        const int exitCode = WaitForExit(pid);
        const std::string out = ReadWhole(m_dir + "/out.txt");
        EXPECT_EQ(exitCode, 1) << out;
        EXPECT_NE(out.find(std::string("Bad game data in chunk ") + c.chunk), std::string::npos) << out;
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        EXPECT_NE(out.find("Failed to load the game\n"), std::string::npos) << out;
        EXPECT_EQ(out.find("Run_Start\n"), std::string::npos) << out;
        EXPECT_FALSE(HasSanitizerReport(out)) << out;
    }
}

}  // namespace
