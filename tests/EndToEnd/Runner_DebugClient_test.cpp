// A game packed to wait for a debugger, driven by debugclient on its standard input: the game
// waits before its first room until "run", stops at a breakpoint, answers watches of an instance
// variable, locals, an expression and a script call, steps over and into, lists its instance,
// profiles, and runs to its end once the debugger leaves. The code units go by the names the runner gives the units
// it compiles from source, listed by "units"; what the game cannot answer leaves the session on.
// A step onto a breakpoint stops once; step over and out run through the events builtins raise; a
// watch outside code says where it read; without the debug-information file a line says what it
// needs.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerProcessSupport.h"
#include "TestPaths.h"

namespace {

class RunnerDebugClientTest : public RunnerRunGameTest {
protected:
    // Starts the packed game with DebugPort=0 and answers the port it listens on (0 when none).
    int StartWaiting(pid_t* pid, const char* fixture = "debuggee")
    {
        const std::string game = PackFixture(fixture, (std::string(fixture) + ".win").c_str());
        if (game.empty())
            return 0;
        std::ofstream(m_dir + "/options.ini") << "[DEFAULT]\nDebugPort=0\n";
        // A game started before in this test left its output, which the new one empties only once
        // it runs: its waiting line and port must not be taken for the new game's.
        std::remove((m_dir + "/out.txt").c_str());
        *pid = Start(game);
        int status = 0;
        if (!WaitForLine(*pid, "...Waiting for debugger to connect...\n", &status, "out.txt"))
            return 0;
        const std::string out = ReadWhole(m_dir + "/out.txt");
        const std::string marker = "Debug server listening on 127.0.0.1:";
        const size_t at = out.find(marker);
        return at == std::string::npos ? 0 : std::atoi(out.c_str() + at + marker.size());
    }
    RunResult Session(int port, const std::string& commands, const char* fixture = "debuggee", bool debugInfo = true,
                      const char* timeout = "30")
    {
        std::ofstream(m_dir + "/commands.txt") << commands;
        const std::string info = debugInfo ? " --debuginfo '" + m_dir + "/" + fixture + ".zkdebug'" : "";
        return RunCommand("'" + std::string(TestPath_DebugClient()) + "' --port " + std::to_string(port) + info +
                          " --timeout " + timeout + " < '" + m_dir + "/commands.txt'");
    }
    // A session that ends well with the counter game (or another fixture that runs until it is
    // asked to close), which runs on after it (it would end by itself only after minutes) until it
    // is asked to close; what the session printed.
    std::string CounterSession(const std::string& commands, bool debugInfo = true,
                               const char* fixture = "debugcounter")
    {
        pid_t pid = -1;
        const int port = StartWaiting(&pid, fixture);
        EXPECT_GT(port, 0) << ReadWhole(m_dir + "/out.txt");
        const RunResult session = port > 0 ? Session(port, commands, fixture, debugInfo) : RunResult();
        EXPECT_EQ(session.exitCode, 0) << session.output;
        if (pid > 0) {
            kill(pid, SIGTERM);
            EXPECT_EQ(WaitForExit(pid), 0);
        }
        EXPECT_FALSE(HasSanitizerReport(ReadWhole(m_dir + "/out.txt")));
        return session.output;
    }
};

TEST_F(RunnerDebugClientTest, ASessionStopsStepsWatchesProfilesAndLetsTheGameEnd)
{
    pid_t pid = -1;
    const int port = StartWaiting(&pid);
    ASSERT_GT(port, 0) << ReadWhole(m_dir + "/out.txt");
    // No Create event before the debugger lets the game run.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ReadWhole(m_dir + "/out.txt").find("created"), std::string::npos);

    const RunResult session = Session(port,
                                      "attach\n"
                                      "break Script.scr_add:4\n"
                                      "run\n"
                                      "wait\n"
                                      "watch count\n"
                                      "watch a\n"
                                      "watch b\n"
                                      "watch a + b * 10\n"
                                      "watch \"sum \" + string(a + b)\n"
                                      "watch scr_twice(a + b) + 1\n"

                                      "step over\n"
                                      "step into\n"
                                      "instances\n"
                                      "vars obj_counter\n"
                                      "clear Script.scr_add:4\n"
                                      // The first frame, which sets up drawing, has ended before
                                      // the profile is read (the stop in the next frame's step):
                                      // slow under load, it could take the whole sleep, and the
                                      // profile would hold no frame.
                                      "profile on\n"
                                      "break Script.scr_add:4\n"
                                      "run\n"
                                      "wait\n"
                                      "clear Script.scr_add:4\n"
                                      "run\n"
                                      "sleep 400\n"
                                      "profile\n"
                                      "status\n"
                                      "detach\n");
    const std::string out = session.output;
    EXPECT_EQ(session.exitCode, 0) << out;
    EXPECT_NE(out.find("attached: "), std::string::npos) << out;
    EXPECT_NE(out.find("breakpoint Script.scr_add:4 at +0x"), std::string::npos) << out;
    EXPECT_NE(out.find("running\nstopped Script.scr_add:4\n"), std::string::npos) << out;
    EXPECT_NE(out.find("count = 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("a = 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("b = 4\n"), std::string::npos) << out;
    EXPECT_NE(out.find("a + b * 10 = 41\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\"sum \" + string(a + b) = \"sum 5\"\n"), std::string::npos) << out;
    // A watch calls the game's scripts by name.
    EXPECT_NE(out.find("scr_twice(a + b) + 1 = 11\n"), std::string::npos) << out;
    EXPECT_NE(out.find("stopped Script.scr_add:5\n"), std::string::npos) << out;
    EXPECT_NE(out.find("stopped Script.scr_twice:2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("instance 100001 obj_counter\n"), std::string::npos) << out;
    EXPECT_NE(out.find("x = 16\ny = 8\n"), std::string::npos) << out;
    EXPECT_NE(out.find("cleared Script.scr_add:4\n"), std::string::npos) << out;
    EXPECT_NE(out.find("running\nstopped Script.scr_add:4\ncleared Script.scr_add:4\n"), std::string::npos) << out;
    EXPECT_NE(out.find("profile: "), std::string::npos) << out;
    EXPECT_NE(out.find("Script.scr_add calls "), std::string::npos) << out;
    EXPECT_NE(out.find("Object.obj_counter.Step.0 calls "), std::string::npos) << out;
    EXPECT_NE(out.find("detached\n"), std::string::npos) << out;

    EXPECT_EQ(WaitForExit(pid), 0);
    const std::string game = ReadWhole(m_dir + "/out.txt");
    EXPECT_NE(game.find("Debugger connected\n"), std::string::npos) << game;
    EXPECT_NE(game.find("Debugger disconnected\n"), std::string::npos) << game;
    EXPECT_NE(game.find("result 188\n"), std::string::npos) << game;
    EXPECT_FALSE(HasSanitizerReport(game)) << game;
}

// The largest "time N us" of a profile's lines.
long LongestProfiledTime(const std::string& out)
{
    long longest = -1;
    const std::string marker = " time ";
    for (size_t at = out.find(marker); at != std::string::npos; at = out.find(marker, at + 1))
        longest = std::max(longest, std::atol(out.c_str() + at + marker.size()));
    return longest;
}

// The number after `marker` in `out`, -1 when it is not there.
long NumberAfter(const std::string& out, const std::string& marker)
{
    const size_t at = out.find(marker);
    return at == std::string::npos ? -1 : std::atol(out.c_str() + at + marker.size());
}

// The names of the code units, a break at one the game lacks or a watch that does not compile
// (the session goes on), an array's elements, the frame rate, and a profile that neither counts
// the time stopped at a breakpoint nor loses the frames a status reply carried.
TEST_F(RunnerDebugClientTest, UnitsArraysRefusalsFrameRateAndProfile)
{
    pid_t pid = -1;
    const int port = StartWaiting(&pid, "debugunits");
    ASSERT_GT(port, 0) << ReadWhole(m_dir + "/out.txt");
    const RunResult session = Session(port,
                                      "attach\n"
                                      "units\n"
                                      "break Object.obj_nowhere.Step.0:1\n"
                                      "break Object.obj_box.Room_Start.0:9\n"
                                      "watch (\n"
                                      "break Object.obj_box.Room_Start.0:2\n"
                                      "run\n"
                                      "wait\n"
                                      "watch arr\n"
                                      "clear Object.obj_box.Room_Start.0:2\n"
                                      "profile on\n"
                                      "break Object.obj_box.Step.0:1\n"
                                      "run\n"
                                      "wait\n"
                                      "sleep 1500\n"
                                      "clear Object.obj_box.Step.0:1\n"
                                      "run\n"
                                      "sleep 1000\n"
                                      "status\n"
                                      "pause\n"
                                      "profile\n"
                                      "profile off\n"
                                      "detach\n",
                                      "debugunits");
    const std::string out = session.output;
    EXPECT_EQ(session.exitCode, 0) << out;
    EXPECT_NE(out.find("unit Object.obj_box.Create.0 lines 1-1\n"
                       "unit Object.obj_box.Room_Start.0 lines 1-2\n"
                       "unit Object.obj_box.Step.0 lines 1-2\n"
                       "unit Object.obj_box.obj_ground.0 lines 1-2\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("no such code unit Object.obj_nowhere.Step.0"), std::string::npos) << out;
    EXPECT_NE(out.find("no code on line 9 of Object.obj_box.Room_Start.0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("( = Unable to evaluate (position 2: Unexpected symbol in expression.)\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("stopped Object.obj_box.Room_Start.0:2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("arr = array[3] { 5, \"two\", 7.5 }\n"), std::string::npos) << out;
    EXPECT_EQ(out.find(" 0x"), std::string::npos) << out;  // no address; code offsets read "+0x"
    EXPECT_NE(out.find("profiling on\n"), std::string::npos) << out;
    EXPECT_NE(out.find("stopped Object.obj_box.Step.0:1\n"), std::string::npos) << out;
    // A second of frames at 60 a second, each one's rate from its own time: not 0.
    EXPECT_GT(NumberAfter(out, " fps "), 0) << out;
    // The frames the status reply carried are in the profile asked for after the pause.
    EXPECT_GE(NumberAfter(out, "profile: "), 10) << out;
    EXPECT_NE(out.find("Object.obj_box.Step.0 calls "), std::string::npos) << out;
    // The 1.5 s stopped at the breakpoint is in no scope.
    EXPECT_LT(LongestProfiledTime(out), 1000000) << out;
    EXPECT_NE(out.find("profiling off\n"), std::string::npos) << out;
    EXPECT_NE(out.find("detached\n"), std::string::npos) << out;
    EXPECT_EQ(WaitForExit(pid), 0);
    EXPECT_FALSE(HasSanitizerReport(ReadWhole(m_dir + "/out.txt")));

    const RunResult help = RunCommand("'" + std::string(TestPath_DebugClient()) + "' --help");
    EXPECT_EQ(help.exitCode, 0) << help.output;
    for (const char* command : {"units", "break NAME:LINE", "watch EXPR", "profile on|off", "output"})
        EXPECT_NE(help.output.find(command), std::string::npos) << command << "\n" << help.output;
}

// A game's code units have one name whether it was packed as bytecode or as source: a run-time
// error names the Room Start event's unit alike.
TEST_F(RunnerDebugClientTest, CodeUnitsAreNamedAlikePackedOrFromSource)
{
    for (const char* options : {"", " --source"}) {
        const std::string game = PackFixture("unitnames", "unitnames.win", options);
        ASSERT_FALSE(game.empty()) << options;
        const pid_t pid = Start(game);
        EXPECT_EQ(WaitForExit(pid), 1) << options;
        const std::string out = ReadWhole(m_dir + "/out.txt");
        EXPECT_NE(out.find("Divide by zero\n at Object.obj_box.Room_Start.0 (line 3) - x = 1 / d;"), std::string::npos)
            << options << "\n" << out;
    }
}

}  // namespace

namespace {

// A run-time error while a debugger is attached holds the game in the failing code and reaches
// the debugger instead of a dialog; the fatal error then ends the game as it would without one.
TEST_F(RunnerDebugClientTest, ARunTimeErrorStopsTheGameForTheDebugger)
{
    const std::string game = PackFixture("debugerror", "debugerror.win");
    ASSERT_FALSE(game.empty());
    std::ofstream(m_dir + "/options.ini") << "[DEFAULT]\nDebugPort=0\n";
    const pid_t pid = Start(game);
    int status = 0;
    ASSERT_TRUE(WaitForLine(pid, "...Waiting for debugger to connect...\n", &status, "out.txt"));
    const std::string listening = ReadWhole(m_dir + "/out.txt");
    const std::string marker = "Debug server listening on 127.0.0.1:";
    const int port = std::atoi(listening.c_str() + listening.find(marker) + marker.size());
    std::ofstream(m_dir + "/commands.txt") << "attach\nrun\nwait\nwatch count\nrun\ndetach\n";
    const RunResult session = RunCommand("'" + std::string(TestPath_DebugClient()) + "' --port " +
                                         std::to_string(port) + " --debuginfo '" + m_dir +
                                         "/debugerror.zkdebug' --timeout 30 < '" + m_dir + "/commands.txt'");
    EXPECT_EQ(session.exitCode, 0) << session.output;
    EXPECT_NE(session.output.find("stopped Object.obj_fault.Step.0:2\nerror: FATAL ERROR in\ncount = 3\n"), std::string::npos)
        << session.output;
    WaitForExit(pid);
    const std::string out = ReadWhole(m_dir + "/out.txt");
    EXPECT_NE(out.find("out of range"), std::string::npos) << out;
    EXPECT_FALSE(HasSanitizerReport(out)) << out;
}

}  // namespace

namespace {

// The counter game: obj_counter's Step event (lines 1 and 2 hold no code) adds one to counter a
// frame; obj_unplaced, the first object, has no instance.
const std::string kCounterStep = "Object.obj_counter.Step.0";

// Without the debug-information file no line is known: a break or clear by line says what it
// needs, rather than that the line holds no code, and the session goes on.
TEST_F(RunnerDebugClientTest, WithoutTheDebugInformationALineSaysWhatItNeeds)
{
    const std::string out = CounterSession("attach\n"
                                           "break " + kCounterStep + ":4\n"
                                           "clear " + kCounterStep + ":4\n"
                                           "break Object.obj_nowhere.Step.0:4\n"
                                           "run\n"
                                           "detach\n",
                                           false);
    const std::string needed =
        "lines need the debug-information file: --debuginfo FILE.zkdebug, written by packgame beside the data file\n";
    EXPECT_EQ(out, "attached: 3 code units, 2 objects, 0 scripts\n" + needed + needed +
                       "no such code unit Object.obj_nowhere.Step.0 (units lists them)\nrunning\ndetached\n");
}

// A step that reaches a breakpoint's line stops there once: the next step goes on to the next
// line, stepping into or over alike.
TEST_F(RunnerDebugClientTest, AStepThatReachesABreakpointStopsOnceThere)
{
    const std::string& unit = kCounterStep;
    const std::string out = CounterSession("attach\n"
                                           "break " + unit + ":4\n"
                                           "run\n"
                                           "wait\n"
                                           "step into\nstep into\nstep into\nstep into\nstep into\n"
                                           "watch counter\n"
                                           "step over\nstep over\nstep over\nstep over\n"
                                           "watch counter\n"
                                           "detach\n");
    const std::string stops = "running\n"
                              "stopped " + unit + ":4\n"
                              "stopped " + unit + ":5\n"
                              "stopped " + unit + ":6\n"
                              "stopped " + unit + ":3\n"
                              "stopped " + unit + ":4\n"  // the breakpoint's line, reached by a step
                              "stopped " + unit + ":5\n"
                              "counter = 2\n"
                              "stopped " + unit + ":6\n"
                              "stopped " + unit + ":3\n"
                              "stopped " + unit + ":4\n"
                              "stopped " + unit + ":5\n"
                              "counter = 3\n"
                              "detached\n";
    EXPECT_NE(out.find(stops), std::string::npos) << out;
}

// Step over and step out run the events a builtin raises on the way (instance_create's Create,
// instance_destroy's Destroy, event_user's user event, instance_change's Destroy and Create) as
// they run a script's call, and stop in the code stepped from or in its caller; step into enters
// such an event, step out of it stops in the code that raised it, and a breakpoint in one stops a
// step over there.
TEST_F(RunnerDebugClientTest, StepOverAndOutRunTheEventsABuiltinRaisesAndStayInTheCode)
{
    const std::string spawn = "Script.scr_spawn";
    const std::string change = "Script.scr_change";
    const std::string destroy = "Object.obj_b.Destroy.0";
    const std::string caller = "Object.obj_a.Step.0";
    // From the breakpoint's stop at line 2 eight steps over: lines 3 to 9, then the caller's line.
    std::string overs;
    std::string overStops = "stopped " + spawn + ":2\n";
    for (int line = 3; line <= 9; ++line) {
        overs += "step over\n";
        overStops += "stopped " + spawn + ":" + std::to_string(line) + "\n";
    }
    const struct {
        const char* what;
        std::string commands;
        std::string stops;
    } cases[] = {
        {"step over through a script's lines, then into its caller",
         "break " + spawn + ":2\nrun\nwait\nclear " + spawn + ":2\n" + overs + "step over\n",
         overStops + "stopped " + caller + ":1\n"},
        {"step out over instance_change's Destroy and Create",
         "break " + change + ":2\nrun\nwait\nclear " + change + ":2\nstep out\n",
         "stopped " + change + ":2\nstopped " + caller + ":2\n"},
        {"step into the Create event, and out of it into the line that raised it",
         "break " + spawn + ":3\nrun\nwait\nclear " + spawn + ":3\nstep into\nstep out\n",
         "stopped " + spawn + ":3\nstopped Object.obj_b.Create.0:1\nstopped " + spawn + ":3\n"},
        {"a breakpoint in a raised event stops a step over there",
         "break " + spawn + ":5\nrun\nwait\nclear " + spawn + ":5\nbreak " + destroy + ":1\nstep over\nclear " +
             destroy + ":1\nstep over\nstep over\n",
         "stopped " + spawn + ":5\nstopped " + destroy + ":1\nstopped " + spawn + ":5\nstopped " + spawn + ":6\n"},
    };
    for (const auto& c : cases) {
        const std::string out = CounterSession("attach\n" + c.commands + "detach\n", true, "debugnested");
        std::string stops;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("stopped ", 0) == 0)
                stops += line + "\n";
        }
        EXPECT_EQ(stops, c.stops) << c.what << "\n" << out;
    }
}

// A watch while the game is paused between frames reads the instance's variables in a scratch
// instance: its line says so and names what reads a real instance's (the object that has the
// variable; that no instance has it when none has), and that does read it. A variable of the game, or a
// watch in the code stopped in, reads what it reads and says nothing more.
TEST_F(RunnerDebugClientTest, AWatchOutsideCodeSaysWhereItRead)
{
    const std::string& unit = kCounterStep;
    const std::string out = CounterSession("attach\n"
                                           // At least one frame has run when the game is paused,
                                           // and the game has left the code it stopped in: a pause
                                           // that comes with the run keeps it there.
                                           "break " + unit + ":5\n"
                                           "run\n"
                                           "wait\n"
                                           "clear " + unit + ":5\n"
                                           "run\n"
                                           "sleep 1000\n"
                                           "pause\n"
                                           "watch counter\n"
                                           "watch x\n"
                                           "watch lonely\n"
                                           "watch room_speed\n"
                                           "watch obj_counter.counter\n"
                                           "vars obj_counter\n"
                                           "break " + unit + ":5\n"
                                           "run\n"
                                           "wait\n"
                                           "watch counter\n"
                                           "detach\n");
    const std::string scratch = " (no instance is running code: read in a scratch instance; write ";
    EXPECT_NE(out.find("paused\n"
                       "counter = 0" + scratch + "obj_counter.counter)\n"
                       "x = 0" + scratch + "obj_counter.x)\n"
                       "lonely = 0 (no instance is running code: read in a scratch instance; no instance has a "
                       "variable lonely)\n"
                       "room_speed = 60\n"
                       "obj_counter.counter = "),
              std::string::npos)
        << out;
    // The hint reads the instance the debugger shows, by its object's name.
    const long counted = NumberAfter(out, "obj_counter.counter = ");
    EXPECT_GT(counted, 0) << out;
    EXPECT_NE(out.find("x = 16\ny = 8\ncounter = " + std::to_string(counted) + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("stopped " + unit + ":5\ncounter = " + std::to_string(counted + 1) + "\ndetached\n"),
              std::string::npos)
        << out;
}

}  // namespace

namespace {

// What a session without the debug-information file prints for what it cannot know or what is not
// there: a stop names no line, a watch while the game runs names the object that has the variable,
// a variable that neither the instance stopped in nor any instance has is said to be missing, and
// the console text names the debugger's connection as what it is.
TEST_F(RunnerDebugClientTest, WhatASessionCannotKnowOrDoesNotFindIsSaid)
{
    const std::string out = CounterSession("attach\n"
                                           "run\n"
                                           "sleep 300\n"
                                           "watch counter\n"
                                           "watch cnuter\n"
                                           "output\n"
                                           "pause\n"
                                           "watch cnuter\n"
                                           "step into\n"
                                           "watch cnuter\n"
                                           "watch counter + cnuter\n"
                                           "watch shown\n"
                                           "detach\n",
                                           false);
    const std::string scratch = " (no instance is running code: read in a scratch instance; ";
    const struct {
        const char* what;
        std::string line;
    } cases[] = {
        {"a watch while running", "\ncounter = 0" + scratch + "write obj_counter.counter)\n"},
        {"a missing variable while running", "\ncnuter = 0" + scratch + "no instance has a variable cnuter)\n"},
        {"the debugger's connection", "\nDebugger connecting from 127.0.0.1\n"},
        {"a missing variable while paused", "paused\ncnuter = 0" + scratch + "no instance has a variable cnuter)\n"},
        {"a stop without lines", "\nstopped " + kCounterStep + "\n"},
        {"a missing variable in code", "\ncnuter = 0 (instance 100001 of obj_counter has no variable cnuter)\n"},
    };
    for (const auto& c : cases)
        EXPECT_NE(out.find(c.line), std::string::npos) << c.what << "\n" << out;
    for (const char* wrong : {"OBJECT", ":-1", "Client(-1)"})
        EXPECT_EQ(out.find(wrong), std::string::npos) << wrong << "\n" << out;
    // An expression over a missing variable says so too; a variable the instance has, nothing more.
    const size_t expression = out.find("\ncounter + cnuter = ");
    ASSERT_NE(expression, std::string::npos) << out;
    const std::string line = out.substr(expression + 1, out.find('\n', expression + 1) - expression - 1);
    EXPECT_THAT(line, testing::EndsWith(" (instance 100001 of obj_counter has no variable cnuter)"));
    EXPECT_NE(out.find("\nshown = "), std::string::npos) << out;
    EXPECT_EQ(out.find("variable shown"), std::string::npos) << out;
}

// A watch that does not compile says why, as the compiler words it; one that reads a global
// variable the game does not have says so (while the game runs and in code alike), and one the
// game has, nothing more.
TEST_F(RunnerDebugClientTest, AWatchSaysWhyItFailsAndWhichGlobalIsMissing)
{
    const std::string out = CounterSession("attach\n"
                                           "run\n"
                                           "sleep 300\n"
                                           "watch global.lives\n"
                                           "watch global.lives_lft\n"
                                           "watch nosuch(1)\n"
                                           "watch 1 +\n"
                                           "pause\n"
                                           "step into\n"
                                           "watch global.lives_lft * 2\n"
                                           "watch global.lives + cnuter\n"
                                           "detach\n",
                                           false);
    const std::string missing = " (the game has no global variable lives_lft)\n";
    const struct {
        const char* what;
        std::string line;
    } cases[] = {
        {"a global the game has", "\nglobal.lives = 3\n"},
        {"a missing global while running", "\nglobal.lives_lft = 0" + missing},
        {"an unknown function", "\nnosuch(1) = Unable to evaluate (position 1: Unknown function or script: nosuch)\n"},
        {"a syntax error", "\n1 + = Unable to evaluate (position 4: Unexpected symbol in expression.)\n"},
        {"a missing global in code", "\nstopped " + kCounterStep + "\nglobal.lives_lft * 2 = 0" + missing},
        {"a missing instance variable beside a global the game has",
         "\nglobal.lives + cnuter = 3 (instance 100001 of obj_counter has no variable cnuter)\n"},
    };
    for (const auto& c : cases)
        EXPECT_NE(out.find(c.line), std::string::npos) << c.what << "\n" << out;
}

// What the user typed or the game sent shows in an answer with its control characters escaped and,
// when long, cut short with its whole length: an unknown command, a string the game made, a name
// the game does not have. No control character reaches the terminal.
TEST_F(RunnerDebugClientTest, AnswersShowTypedAndSentTextEscapedAndCutShort)
{
    const std::string longName(300, 'q');
    const std::string out = CounterSession("attach\n"
                                           "foo\x1b[31m\n"
                                           "watch \"a\x1b\" + chr(7)\n"
                                           "watch string_repeat(\"ab\", 300)\n"
                                           "watch \x1b]0;t\n"
                                           "vars " + longName + "\n"
                                           "break \x1b[2J:3\n"
                                           "sleep soon\n"
                                           "detach\n");
    std::string repeated;
    for (int i = 0; i < 100; ++i)
        repeated += "ab";
    const struct {
        const char* what;
        std::string line;
    } cases[] = {
        {"an unknown command", "\nunknown command \"foo\\x1b[31m\" (debugclient --help lists them)\n"},
        {"a string the game made", "\n\"a\\x1b\" + chr(7) = \"a\\x1b\\x07\"\n"},
        {"a long string the game made", "\nstring_repeat(\"ab\", 300) = \"" + repeated + "... (600 bytes in all)\"\n"},
        {"an expression that does not compile",
         "\n\\x1b]0;t = Unable to evaluate (position 2: Unexpected symbol in expression.)\n"},
        {"a long object name", "\nno instance of " + std::string(200, 'q') + "... (300 bytes in all)\n"},
        {"a code unit name", "\nno such code unit \\x1b[2J (units lists them)\n"},
        {"a sleep that is no number", "\nsleep takes milliseconds from 0 to 86400000, not \"soon\"\n"},
    };
    for (const auto& c : cases)
        EXPECT_NE(out.find(c.line), std::string::npos) << c.what << "\n" << out;
    for (const char control : {'\x1b', '\x07'})
        EXPECT_EQ(out.find(control), std::string::npos) << static_cast<int>(control) << "\n" << out;
}

// A reply the runner ends early (here at the link's 16 MiB: two arrays of 9 MB strings) shows the
// arrays that came and says the others were not sent; the session goes on.
TEST_F(RunnerDebugClientTest, ACutArraysReplyShowsWhatCameAndTheSessionGoesOn)
{
    const std::string out = CounterSession("attach\n"
                                           "run\n"
                                           "sleep 300\n"
                                           "pause\n"
                                           "vars obj_box\n"
                                           "detach\n",
                                           true, "debugbigarrays");
    // Which of the two came first is the runner's order of the instance's variables.
    const bool firstCame = out.find("\nfirst = array[1] { \"xxxx") != std::string::npos;
    const bool secondCame = out.find("\nsecond = array[1] { \"yyyy") != std::string::npos;
    EXPECT_NE(firstCame, secondCame) << out;
    const std::string notSent = " = (not sent: the runner's reply ended before this array)\n";
    EXPECT_NE(out.find(std::string(firstCame ? "\nsecond" : "\nfirst") + notSent), std::string::npos) << out;
    EXPECT_NE(out.find("detached\n"), std::string::npos) << out;
}

// A wait that runs out while the game runs on ends the session saying that the game did not stop
// in code within the time-out, not that the runner, which answers all along, failed to reply. The
// time-out bounds the attach too, which a sanitizer build's runner on a busy machine may take more
// than a second to answer.
TEST_F(RunnerDebugClientTest, AWaitThatRunsOutSaysTheGameDidNotStop)
{
    pid_t pid = -1;
    const int port = StartWaiting(&pid, "debugcounter");
    ASSERT_GT(port, 0) << ReadWhole(m_dir + "/out.txt");
    const RunResult session = Session(port, "attach\nrun\nwait\n", "debugcounter", false, "5");
    EXPECT_EQ(session.exitCode, 1) << session.output;
    EXPECT_NE(session.output.find("debugclient: wait: the game did not stop in code within 5 s (--timeout)\n"),
              std::string::npos)
        << session.output;
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid), 0);
}

// A debug-information file that cannot be read ends the session naming it as messages show what
// the user gave: escaped, and cut short with its length.
TEST_F(RunnerDebugClientTest, AnUnreadableDebugInformationFileIsNamedEscaped)
{
    pid_t pid = -1;
    const int port = StartWaiting(&pid, "debugcounter");
    ASSERT_GT(port, 0) << ReadWhole(m_dir + "/out.txt");
    const std::string path = m_dir + "/\x1b" + std::string(300, 'n');
    std::ofstream(m_dir + "/commands.txt") << "attach\n";
    const RunResult session = RunCommand("'" + std::string(TestPath_DebugClient()) + "' --port " +
                                         std::to_string(port) + " --debuginfo '" + path + "' < '" + m_dir +
                                         "/commands.txt'");
    EXPECT_EQ(session.exitCode, 1) << session.output;
    EXPECT_NE(session.output.find("debugclient: attach: cannot read " + m_dir + "/\\x1bnnnn"), std::string::npos)
        << session.output;
    EXPECT_NE(session.output.find("n... (" + std::to_string(path.size()) + " bytes in all)\n"), std::string::npos)
        << session.output;
    EXPECT_EQ(session.output.find('\x1b'), std::string::npos) << session.output;
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid), 0);
}

}  // namespace

namespace {

// Stopped in a script that declares a local hp (5) and a local array, called by an instance whose own hp is 100,
// with a global hp of 7: a watch of a qualified name reads the scope it names, an unqualified one
// the local first. Variables made by name while the game runs list by their names, and a watch that
// fails as it runs says which error stopped it.
TEST_F(RunnerDebugClientTest, AWatchReadsTheScopeItNamesAndSaysWhyItFailed)
{
    pid_t pid = -1;
    const int port = StartWaiting(&pid, "debugscopes");
    ASSERT_GT(port, 0) << ReadWhole(m_dir + "/out.txt");
    const RunResult session = Session(port,
                                      "attach\n"
                                      "break Script.scr_heal:4\n"
                                      "run\n"
                                      "wait\n"
                                      "watch hp\n"
                                      "watch bag[1]\n"
                                      "watch global.hp\n"
                                      "watch self.hp\n"
                                      "watch obj_hero.hp\n"
                                      "watch global.hp * 10 + self.hp + hp\n"
                                      "watch variable_global_get(\"hp\")\n"
                                      "watch global.node + \"\"\n"
                                      "watch argument[5]\n"
                                      "watch loc * 2\n"
                                      "vars obj_hero\n"
                                      "globals\n"
                                      "detach\n",
                                      "debugscopes");
    const std::string out = session.output;
    EXPECT_EQ(session.exitCode, 0) << out;
    const struct {
        const char* what;
        std::string line;
    } cases[] = {
        {"an unqualified name, the local first", "\nhp = 5\n"},
        {"an element of a local array", "\nbag[1] = 6\n"},
        {"global.", "\nglobal.hp = 7\n"},
        {"self.", "\nself.hp = 100\n"},
        {"an object's name", "\nobj_hero.hp = 100\n"},
        {"three scopes in one expression", "\nglobal.hp * 10 + self.hp + hp = 175\n"},
        {"a global by name", "\nvariable_global_get(\"hp\") = 7\n"},
        {"an error as the watch runs",
         "\nglobal.node + \"\" = Unable to evaluate (DoAdd :: Execution Error)\n"},
        {"an error that would end the game",
         "\nargument[5] = Unable to evaluate (illegal access of argument, argument is not provided to script)\n"},
        {"an instance variable made by name, watched", "\nloc * 2 = 8\n"},
        {"an instance variable made by name", "\nloc = 4\n"},
        {"a global variable made by name", "\nbyname = 9\n"},
    };
    for (const auto& c : cases)
        EXPECT_NE(out.find(c.line), std::string::npos) << c.what << "\n" << out;
    EXPECT_EQ(out.find("\n? = "), std::string::npos) << out;
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid), 0);
    EXPECT_FALSE(HasSanitizerReport(ReadWhole(m_dir + "/out.txt")));
}

}  // namespace

namespace {

// Stopped in a step event: a watch that never ends (a script's endless loop, a builtin that would
// work for minutes) is stopped after its bound and says so, and the game steps on and runs; a long
// watch within the bound answers, and so does a string too long for the link, saying why (made by
// the game beforehand, so that a slow machine's making it does not run into the bound).
TEST_F(RunnerDebugClientTest, AWatchThatRunsPastItsBoundIsStoppedAndTheGameGoesOn)
{
    pid_t pid = -1;
    const int port = StartWaiting(&pid, "debugwatch");
    ASSERT_GT(port, 0) << ReadWhole(m_dir + "/out.txt");
    const std::string step = "Object.obj_ticker.Step.0";
    const RunResult session = Session(port,
                                      "attach\n"
                                      "break " + step + ":2\n"
                                      "run\n"
                                      "wait\n"
                                      "watch ticks\n"
                                      "watch scr_loop()\n"
                                      "watch move_contact_all(0, 1000000000)\n"
                                      "watch scr_busy(1000)\n"
                                      "watch big\n"
                                      "watch ticks + 1\n"
                                      "step over\n"
                                      "clear " + step + ":2\n"
                                      "run\n"
                                      "sleep 2000\n"
                                      "pause\n"
                                      "watch obj_ticker.ticks\n"
                                      "detach\n",
                                      "debugwatch");
    const std::string out = session.output;
    EXPECT_EQ(session.exitCode, 0) << out;
    const std::string ranLong = " = Unable to evaluate (the watch ran longer than 2 s)\n";
    const struct {
        const char* what;
        std::string line;
    } cases[] = {
        {"a watch before them", "\nticks = 1\n"},
        {"a script's endless loop", "\nscr_loop()" + ranLong},
        {"a builtin that works for minutes", "\nmove_contact_all(0, 1000000000)" + ranLong},
        {"a long watch within the bound", "\nscr_busy(1000) = 1000\n"},
        {"a string too long for the link",
         "\nbig = Unable to evaluate (the string is 18000000 bytes, more than the "
         "debugger's link sends in one reply (16 MiB))\n"},
        {"a watch after them, the game where it stopped", "\nticks + 1 = 2\n"},
        {"a step after them", "\nstopped " + step + ":3\n"},
    };
    for (const auto& c : cases)
        EXPECT_NE(out.find(c.line), std::string::npos) << c.what << "\n" << out;
    // The game ran on once let go.
    EXPECT_GT(NumberAfter(out, "\nobj_ticker.ticks = "), 1) << out;
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid), 0);
    EXPECT_FALSE(HasSanitizerReport(ReadWhole(m_dir + "/out.txt")));
}

}  // namespace
