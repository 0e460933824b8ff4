/*
 * Checks how errors are worded, recorded, shown and turned into the end of the run. Compile errors
 * build a text from source and offset, read back with Error_GetLastText, and a flag decides
 * whether a new one is taken. Run-time reports combine a message with g_CurrentEvent and the state
 * given by a registered VM provider, then land in Error_GetLastShown and on the console. With
 * showErrors on, the dialog may also abort the run; while a debugger watch holds errors, only its
 * own flag and message change. All of this lives in globals, so the fixtures reset them around
 * each test and a case sets its options after that reset.
 */
#include "Code/Code_Error.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Code/Code_ErrorDialog.h"
#include "Code/Code_ErrorStack.h"
#include "Code/Code_Stop.h"
#include "Code/Code_Variable.h"
#include "Debug/Debug_WatchScope.h"
#include "Value/ValueTestSupport.h"
#include "Base/Base_CommandLineOptions.h"
#include "Option/Option_Main.h"
#include "Run/Run_State.h"
#include "Object/Instance_World.h"
#include "Variable/Variable_Main.h"

namespace {

// The expected texts are compared byte for byte, so the rule lengths matter: 92 characters around
// a report and its stack, 43 underscores above the dialog text. The report rules end in a bare
// line feed, while the dialog rule has CR LF on both sides.
const std::string kHashRule = std::string(92, '#') + "\n";
const std::string kDashRule = std::string(92, '-') + "\n";
const std::string kDialogRule = "\r\n" + std::string(43, '_') + "\r\n";

// Every error state back to a fresh process, headless, errors displayed.
void ResetErrorWorld()
{
    // Besides the error records this lifts a pending code stop, as the abort test checks at its
    // end. The options, the pending room and the event are set separately below.
    Error_ResetState();
    Error_SetVMStateProvider(nullptr);
    g_Options.showErrors = 1;
    g_GameOptions.abortOnAllErrors = 0;
    g_Run.pendingRoom = ROOM_NONE;
    g_CurrentEvent = CurrentEventState();
    // Selects SDL's offscreen video driver so that no test opens a window or waits for a click;
    // the dialog then answers Abort by itself. The last argument overwrites a value already set in
    // the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

// Resets on both sides of a test: before, so that a test does not depend on what ran earlier, and
// after, so that a quitting state, a fake VM provider or a changed option does not reach the next
// one.
class ErrorTest : public ::testing::Test {
protected:
    void SetUp() override { ResetErrorWorld(); }
    void TearDown() override { ResetErrorWorld(); }
};

// ---------------------------------------------------------------------------------------------
// Compile errors

using CompileError = ErrorTest;

// One call of Error_CompileError and the complete text it must leave. The position is a zero-based
// offset into the whole source, whereas the text counts lines and characters from 1.
struct CompileCase {
    const char* what;
    const char* source;
    int32_t kind;
    int32_t position;
    const char* expected;
};

TEST_F(CompileError, RecordNamesLineLineTextAndPosition)
{
    const CompileCase cases[] = {
        {"offset 0", "x = ;", ERROR_UNIT_PROGRAM, 0, "Error in code at line 1:\n   x = ;\n\nat position 1: Oops"},
        {"second line after CR LF, fifth character", "a = 1;\r\nbb = cc;", ERROR_UNIT_PROGRAM, 12,
         "Error in code at line 2:\n   bb = cc;\n\nat position 5: Oops"},
        {"a CR ending the line stays in the line text", "ab\r\ncd", ERROR_UNIT_PROGRAM, 1,
         "Error in code at line 1:\n   ab\r\n\nat position 2: Oops"},
        {"position past the end is clamped", "abc", ERROR_UNIT_PROGRAM, 999,
         "Error in code at line 1:\n   abc\n\nat position 4: Oops"},
        {"negative position is clamped", "abc", ERROR_UNIT_PROGRAM, -5,
         "Error in code at line 1:\n   abc\n\nat position 1: Oops"},
        {"position on a line feed belongs to the line it ends", "ab\ncd", ERROR_UNIT_PROGRAM, 2,
         "Error in code at line 1:\n   ab\n\nat position 3: Oops"},
        {"no source", nullptr, ERROR_UNIT_PROGRAM, 3, "Error in code at line 1:\n   \n\nat position 1: Oops"},
        {"expression shows the whole text", "1 +\n* 2", 2, 4, "Error in expression: 1 +\n* 2\n position 1: Oops"},
    };
    for (const CompileCase& c : cases) {
        // Needed in each round, because a set flag makes Error_CompileError keep the earlier text
        // and the second case would be compared with the first one's result.
        Error_ClearFlag();
        Error_CompileError(c.source, c.kind, c.position, "Oops");
        EXPECT_TRUE(Error_FlagIsSet()) << c.what;
        EXPECT_STREQ(Error_GetLastText(), c.expected) << c.what;
    }
}

TEST_F(CompileError, FirstErrorSinceTheFlagWasClearedWins)
{
    Error_CompileError("a b", ERROR_UNIT_PROGRAM, 2, "Unexpected symbol.");
    // Ignored as a whole: neither the message nor the position of the later error replaces the
    // first, which still stands at offset 2, shown as 3.
    Error_CompileError("a b", ERROR_UNIT_PROGRAM, 0, "Symbol ( expected.");
    EXPECT_STREQ(Error_GetLastText(), "Error in code at line 1:\n   a b\n\nat position 3: Unexpected symbol.");

    // Clearing the flag only allows the next error to be recorded. The old text stays readable
    // until then, so callers must test the flag, not the text, to learn whether a compile failed.
    Error_ClearFlag();
    EXPECT_FALSE(Error_FlagIsSet());
    EXPECT_STREQ(Error_GetLastText(), "Error in code at line 1:\n   a b\n\nat position 3: Unexpected symbol.");
    Error_CompileError("a b", ERROR_UNIT_PROGRAM, 0, "Symbol ( expected.");
    EXPECT_STREQ(Error_GetLastText(), "Error in code at line 1:\n   a b\n\nat position 1: Symbol ( expected.");

    // The message may be the last text itself (a caller wrapping the previous error).
    Error_ClearFlag();
    // The message argument points into the text that this very call replaces, so the new text has
    // to be complete before the old one is overwritten. The result nests the whole previous error
    // behind the new prefix.
    Error_CompileError("q", 2, 0, Error_GetLastText());
    EXPECT_STREQ(Error_GetLastText(),
                 "Error in expression: q\n position 1: Error in code at line 1:\n   a b\n\nat position 1: Symbol ( "
                 "expected.");
}

// ---------------------------------------------------------------------------------------------
// Run-time error reports

ErrorVMState g_fakeVM;

// Stands in for the running machine: hands out a copy of g_fakeVM, which a test fills before it
// reports. Returning true says that code is running. The locals pointer is copied as it is, so the
// list must outlive the report.
bool FakeVMRunning(ErrorVMState* state)
{
    *state = g_fakeVM;
    return true;
}

// A place with a line table. The report prints it as "name (line N)", followed by " - " and the
// line's text where that text is shown.
ErrorCodePlace Place(const char* name, int32_t line, const char* text)
{
    ErrorCodePlace place;
    place.hasLineTable = true;
    place.name = name;
    place.line = line;
    place.lineText = text;
    return place;
}

// A place the report can show by name only, without line or text. With hasCode false it becomes
// the frame at which the stack walk ends.
ErrorCodePlace PlaceWithoutLines(const char* name, bool hasCode = true)
{
    ErrorCodePlace place;
    place.hasCode = hasCode;
    place.name = name;
    return place;
}

// Fixture for the report texts. It clears g_fakeVM before each test, so depth, frames and locals
// set by one test are not seen by the next.
class ErrorReport : public ErrorTest {
protected:
    void SetUp() override
    {
        // Has to come first: the base reset turns showErrors on, and in the other order it would
        // undo the line below and bring up the dialog.
        ErrorTest::SetUp();
        g_Options.showErrors = 0;  // the report is read back from error_last
        g_fakeVM = ErrorVMState();
    }
};

TEST_F(ErrorReport, CarriesTheScriptPositionAndTheCallStack)
{
    // Event type 3 gives "Step Event0". The last field is the zero-based action index; it is 0
    // here and would print as action number 1, but the object code's name in the stack ends in _2
    // and takes precedence.
    g_CurrentEvent = {3, 0, 0, 0};
    g_fakeVM.current = Place("cvl_Script_scr_hit", 3, "x = y / 0;");
    // The depth admits all four frames, so it is the frame without code, not the depth, that keeps
    // "never reached" out of the expected stack.
    g_fakeVM.callDepth = 4;
    g_fakeVM.frames = {Place("cvl_Object_obj_player_Step_2", 7, "scr_hit();"), PlaceWithoutLines("Extension.pkg.fn"),
                       PlaceWithoutLines("no code", false), Place("never reached", 1, "")};
    Error_SetVMStateProvider(FakeVMRunning);

    Error_ShowAction("Division by zero", false);

    // The object code's name in the stack gives the action number (2); the walk ends at the
    // frame without code.
    EXPECT_EQ(std::string(Error_GetLastShown()),
              kHashRule + "ERROR in\naction number 2\nof  Step Event0\nfor object <undefined>:\n\n\n" +
                  "Division by zero\n at cvl_Script_scr_hit (line 3) - x = y / 0;\n" + kHashRule + kDashRule +
                  "stack frame is\ncvl_Script_scr_hit (line 3)\n" +
                  "called from - cvl_Object_obj_player_Step_2 (line 7) - scr_hit();\n" + "Extension.pkg.fn\n");
    EXPECT_TRUE(Error_Occurred());
    EXPECT_FALSE(Error_IsQuitting());
}

TEST_F(ErrorReport, CallDepthLimitsTheFramesAndZeroDepthHasNoStack)
{
    g_fakeVM.current = PlaceWithoutLines("Room.rm_start");
    // callDepth keeps its initial value, so this frame is ignored although it is present: the
    // report closes after the second hash rule, with no dash rule and no "stack frame is" part.
    g_fakeVM.frames = {PlaceWithoutLines("outer")};
    Error_SetVMStateProvider(FakeVMRunning);

    Error_ShowAction("boom", false);
    EXPECT_EQ(std::string(Error_GetLastShown()),
              kHashRule + "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\nboom\n" +
                  "at Room.rm_start\n" + kHashRule);
}

// The header holds the report between its two hash rules, message included; the loop adds the
// rules and the line feed before the closing one.
struct HeaderCase {
    const char* what;
    CurrentEventState event;
    bool fatal;
    const char* message;
    const char* header;
};

// Code run outside any event: a room's own code, and code or work for one instance.
const CurrentPlace kRoomCode{"the creation code", "rm_a", 0, 0};
// Without a room name the header names the instance, here 100002, and then its object. Object 4 is
// printed as <undefined>.
const CurrentPlace kInstanceCode{"the creation code", nullptr, 100002, 4};

TEST_F(ErrorReport, HeaderFollowsTheCurrentEvent)
{
    // The cases also fix which source wins. A place outside events replaces the event's wording
    // even when an object event is still recorded, but a shader event beats that place. Shader
    // errors read FATAL although fatal is false, and end in an extra line feed. The action index
    // is shown plus one, so index 2 becomes action number 3. A null message leaves the header with
    // nothing after it.
    const HeaderCase cases[] = {
        {"a room's code outside events, whatever event ran last",
         {3, 0, 4, 0, &kRoomCode},
         true,
         "bad",
         "FATAL ERROR in\nthe creation code\nof room rm_a:\n\n\nbad"},
        {"an instance's code outside events",
         {3, 0, 0, 0, &kInstanceCode},
         false,
         "bad",
         "ERROR in\nthe creation code\nof instance 100002\nfor object <undefined>:\n\n\nbad"},
        {"a shader compiled meanwhile",
         {EVENT_TYPE_SHADER, 0, 0, 0, &kRoomCode},
         false,
         "bad",
         "FATAL ERROR in Vertex Shader compilation\n\nShaderName: \n\n\nbad\n"},
        {"object event",
         {0, 0, 4, 0},
         false,
         "bad",
         "ERROR in\naction number 1\nof Create Event\nfor object "
         "<undefined>:\n\n\nbad"},
        {"fatal prefix, action index 2",
         {8, 0, 0, 2},
         true,
         "bad",
         "FATAL ERROR in\naction number 3\nof Draw "
         "Event\nfor object <undefined>:\n\n\nbad"},
        {"time line moment",
         {EVENT_TYPE_TIMELINE, 30, 2, 0},
         false,
         "bad",
         "ERROR in\naction number 1\nat time step30\nof time line <undefined>:\n\n\nbad"},
        {"shader",
         {EVENT_TYPE_SHADER, 0, 0, 0},
         false,
         "bad",
         "FATAL ERROR in Vertex Shader compilation\n\nShaderName: \n\n\nbad\n"},
        {"null message",
         {0, 0, 0, 0},
         false,
         nullptr,
         "ERROR in\naction number 1\nof Create Event\nfor object "
         "<undefined>:\n\n\n"},
    };
    g_Options.showErrors = 0;
    for (const HeaderCase& c : cases) {
        // A fatal case leaves the game quitting, so the error state is cleared before the next
        // case. The event is set afterwards, so the reset cannot disturb it.
        Error_ResetState();
        g_CurrentEvent = c.event;
        // The report also goes to the console. It is captured and dropped here because only the
        // recorded text is compared.
        testing::internal::CaptureStdout();
        Error_ShowAction(c.message, c.fatal);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::string(Error_GetLastShown()), kHashRule + c.header + "\n" + kHashRule) << c.what;
    }
}

TEST_F(ErrorReport, LongReportIsCutAtACharacterBoundary)
{
    // 20000 characters of two bytes are 40000 bytes, more than the 32 KiB the report may hold, so
    // the cut falls inside the message and the closing hash rule is lost.
    std::string message;
    for (int i = 0; i < 20000; ++i)
        message += "\xC3\xA9";  // two bytes each
    testing::internal::CaptureStdout();
    Error_ShowAction(message.c_str(), false);
    testing::internal::GetCapturedStdout();
    const std::string report = Error_GetLastShown();
    // With one byte kept back, the limit is 32767. The two bounds allow 32766 or 32767 bytes: a
    // cut gives up at most one more byte to avoid splitting a two-byte character.
    EXPECT_LE(report.size(), 32u * 1024u - 1u);
    EXPECT_GT(report.size(), 32u * 1024u - 3u);
    const unsigned char last = static_cast<unsigned char>(report.back());
    EXPECT_EQ(last, 0xA9);  // ends on a whole character
}

TEST_F(ErrorReport, VariablesAreDumpedOnTheOutputConsole)
{
    CVariableList locals;
    CValueHolder seven(ScriptValue::Real(7));
    // The list is keyed by variable id; -1 is the index for a plain value that is not an array
    // element. The dump below prints this entry as "(100001) = 7".
    locals.SetVar(100001, -1, seven.get());
    g_fakeVM.current = PlaceWithoutLines("code");
    g_fakeVM.locals = &locals;
    Error_SetVMStateProvider(FakeVMRunning);

    testing::internal::CaptureStdout();
    Error_ShowAction("oops", false);
    const std::string out = testing::internal::GetCapturedStdout();
    // Both positions are kept to check the order as well: the error comes first on the console and
    // the variables follow it. The value is then searched from the dump's start, so a match in the
    // error text would not count.
    const size_t error = out.find("ERROR!!! :: " + kHashRule);
    const size_t dump = out.find(kDashRule + "Local Variables : \n");
    EXPECT_NE(error, std::string::npos);
    ASSERT_NE(dump, std::string::npos);
    EXPECT_LT(error, dump);
    EXPECT_NE(out.find("(100001) = 7", dump), std::string::npos);
    // The fake state supplies locals only, and a section without a list behind it is left out
    // instead of being printed empty.
    EXPECT_EQ(out.find("Self Variables"), std::string::npos);
    locals.Clear();
}

// The report's message, the code's line and the variables' values are the game's own and come out
// as the game wrote them; the names of its code units and variables are shown escaped.
TEST_F(ErrorReport, TheGamesTextComesOutAsWrittenAndItsNamesEscaped)
{
    // Remembers the size of the shared variable name table, so that the name added next can be
    // dropped again at the end of the test.
    const int32_t names = Code_Variable_Count();
    const int32_t id = Code_Variable_FindOrAdd("__err_\x1b[31m");
    CVariableList locals;
    CValueHolder red(ScriptValue::String("red\x1b[31m"));
    locals.SetVar(id, -1, red.get());
    // The escape character is placed in the code's name and in its line text, to show that the two
    // are treated differently within one line of the report.
    g_fakeVM.current = Place("cvl_\x1b[31m", 2, "x = \"\x1b[31m\";");
    g_fakeVM.locals = &locals;
    Error_SetVMStateProvider(FakeVMRunning);

    testing::internal::CaptureStdout();
    Error_ShowAction("bad \x1b[31m value", false);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ERROR!!! :: " + kHashRule), std::string::npos) << out;
    // In the expected name the backslash is doubled, so it stands for the four printable
    // characters \x1b, while the message and the line text must contain the single raw byte 0x1B.
    EXPECT_NE(out.find("bad \x1b[31m value\n at cvl_\\x1b[31m (line 2) - x = \"\x1b[31m\";\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("__err_\\x1b[31m(" + std::to_string(id) + ") = \"red\x1b[31m\"\n"), std::string::npos) << out;
    // Emptied before the names are truncated, since the list still holds a value under the id that
    // is about to disappear.
    locals.Clear();
    Code_Variable_Truncate(names);
}

// ---------------------------------------------------------------------------------------------
// The dialog

using ErrorDialog = ErrorTest;

TEST_F(ErrorDialog, TextJoinsLinesWithCrLfAndExpandsTabs)
{
    // Lines are joined again with CR LF, whichever ending they had. An empty line between bare
    // line feeds vanishes, but one written with CR LF remains. A tab becomes seven spaces wherever
    // it stands, not a jump to the next tab stop, and null is shown like an empty text.
    const struct {
        const char* text;
        std::string shown;
    } cases[] = {
        {"one line", "one line"},
        {"a\nb", "a\r\nb"},
        {"a\r\nb", "a\r\nb"},
        {"a\n\nb", "a\r\nb"},  // a blank line is not shown
        {"a\r\n\r\nb", "a\r\n\r\nb"},
        {"end\n", "end\r\n"},
        {"\tx\t", "       x       "},
        {"", ""},
        {nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Error_DialogText(c.text), kDialogRule + c.shown) << (c.text != nullptr ? c.text : "(null)");
}

TEST_F(ErrorDialog, TextOfManyTabsIsNotCut)
{
    // 5000 tabs grow to 35000 spaces, and with "end" the text has 35003 characters. That is beyond
    // the 32 KiB limit of a report, so the dialog text must not be held to the same size.
    const std::string tabs(5000, '\t');
    const std::string shown = Error_DialogText((tabs + "end").c_str());
    EXPECT_EQ(shown.size(), kDialogRule.size() + 5000u * 7u + 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "end");
}

TEST_F(ErrorDialog, HeadlessAnswersAbortAndWritesTheTextToStandardError)
{
    testing::internal::CaptureStderr();
    // True means Abort. On standard error the text is written with bare line feeds instead of CR
    // LF and closed with one, while tabs are expanded as in the dialog.
    const bool abort = Error_ShowDialog("Bad thing\r\nhappened\there", true);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(abort);
    EXPECT_EQ(written, "\n" + std::string(43, '_') + "\nBad thing\nhappened       here\n");
}

// ---------------------------------------------------------------------------------------------
// Showing errors

using ErrorShow = ErrorTest;

TEST_F(ErrorShow, AbortInTheDialogEndsTheRunStopsTheCodeAndLaterErrorsAreStillTold)
{
    // Aborting pushes a quit event, so SDL's event queue has to exist. Flushing first makes sure
    // that the count below holds only what this test caused.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    SDL_FlushEvent(SDL_QUIT);

    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    Error_Show("first", false);  // headless: the dialog answers Abort
    const std::string console = testing::internal::GetCapturedStdout();
    const std::string dialog = testing::internal::GetCapturedStderr();

    EXPECT_NE(dialog.find("first"), std::string::npos);
    EXPECT_NE(console.find("ERROR!!! :: first\n"), std::string::npos);
    EXPECT_EQ(g_Run.pendingRoom, ROOM_END_RUN);
    EXPECT_TRUE(Error_IsQuitting());
    // The stop request is the error's own, not a signal's; the two are told apart because they end
    // the process differently.
    EXPECT_TRUE(Code_StopRequested());
    EXPECT_FALSE(Code_StopSignalled());
    // With a null buffer and SDL_PEEKEVENT, SDL counts the matching events without removing them.
    // The flush that follows is therefore needed before the second error is checked for pushing
    // none.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 1);
    SDL_FlushEvent(SDL_QUIT);

    // The game is ending: a later error asks nobody, but its message is shown.
    Error_SetOccurred(false);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // Fatal on purpose: even that brings no second dialog and no second quit event once the game
    // is ending. The occurred flag was cleared before, so finding it set proves that this error
    // was recorded.
    Error_Show("second", true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR!!! :: second\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // no second dialog
    EXPECT_STREQ(Error_GetLastShown(), "second");
    EXPECT_TRUE(Error_Occurred());
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 0);

    Error_ResetState();
    EXPECT_FALSE(Code_StopRequested());
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The inputs of one error shown without a dialog, and whether it must end the run.
struct ShowCase {
    const char* what;
    bool fatal;
    bool abortOnAll;
    bool endsRun;
};

TEST_F(ErrorShow, WithoutDisplayingErrorsOnlyFatalOnesEndTheRun)
{
    const ShowCase cases[] = {
        {"ignorable error", false, false, false},
        {"fatal error", true, false, true},
        {"abort on all errors", false, true, true},
    };
    for (const ShowCase& c : cases) {
        // Resets everything, not only the error state, because a case that ends the run leaves
        // ROOM_END_RUN pending. It also turns showErrors on, so the option must be switched off
        // after it.
        ResetErrorWorld();
        g_Options.showErrors = 0;
        g_GameOptions.abortOnAllErrors = c.abortOnAll;
        testing::internal::CaptureStderr();
        Error_Show("text", c.fatal);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;  // no dialog
        EXPECT_STREQ(Error_GetLastShown(), "text") << c.what;
        EXPECT_TRUE(Error_Occurred()) << c.what;
        EXPECT_EQ(Error_IsQuitting(), c.endsRun) << c.what;
        EXPECT_EQ(g_Run.pendingRoom, c.endsRun ? ROOM_END_RUN : ROOM_NONE) << c.what;
    }
}

TEST_F(ErrorShow, ErrorLastMayBeShownAgainAndAWatchWritesNoConsoleLine)
{
    g_Options.showErrors = 0;
    Error_Show("kept", false);
    testing::internal::CaptureStdout();
    // Passes the recorded text back into the function that records it, so the text must survive
    // being copied onto itself.
    Error_Show(Error_GetLastShown(), false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR!!! :: kept\n");
    EXPECT_STREQ(Error_GetLastShown(), "kept");

    // The evaluating flag alone silences the console, but the text is still recorded. Holding back
    // the record as well takes the full watch scope, tested further down.
    g_WatchEvaluating = true;
    testing::internal::CaptureStdout();
    Error_Show("quiet", false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_STREQ(Error_GetLastShown(), "quiet");
    g_WatchEvaluating = false;

    Error_Show(nullptr, false);
    EXPECT_STREQ(Error_GetLastShown(), "");
}

// ---------------------------------------------------------------------------------------------
// Fatal run-time errors

using RuntimeError = ErrorTest;

TEST_F(RuntimeError, DuringAWatchEvaluationOnlyTheWatchErrorIsRaised)
{
    g_WatchEvaluating = true;
    CValueHolder real(ScriptValue::Real(4));
    CValueHolder out;
    // A real is not an array, so index 7 is an error, yet the call answers true and still fills
    // the result, here with 4. Outside a watch the same kind of access is fatal.
    EXPECT_TRUE(ScriptValue::GetElement(out.get(), real.get(), 7));
    EXPECT_TRUE(g_WatchError);
    EXPECT_EQ(out->real, 4.0);  // the value itself, as for index -1

    g_WatchError = false;
    testing::internal::CaptureStdout();
    Error_RuntimeFatal("any %d", 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(g_WatchError);
    EXPECT_FALSE(Error_Occurred());
}

// While the debugger's watch runs, a report of any kind (fatal or not, a builtin's or the
// machine's) only raises the watch error and keeps the first message: nothing is shown, printed,
// recorded as the game's last error or ended. The scope's end gives every setting back.
TEST_F(RuntimeError, AWatchScopeHoldsEveryReportAndKeepsTheFirstMessage)
{
    // A recognisable text, so that the check inside the scope can show that no held report has
    // replaced it.
    Error_SetLastShown("the game's");
    {
        const CDebugWatchScope watch;
        EXPECT_STREQ(Error_WatchErrorMessage(), "");
        testing::internal::CaptureStdout();
        // Three reports by two routes, fatal and not. The message kept is the first one, and even
        // the fatal one neither quits nor requests a stop.
        Error_ShowAction("illegal access of argument", true);
        Error_ShowAction("a later one", false);
        Error_RuntimeFatal("any %d", 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(g_WatchError);
        EXPECT_STREQ(Error_WatchErrorMessage(), "illegal access of argument");
        EXPECT_FALSE(Error_IsQuitting());
        EXPECT_FALSE(Code_StopRequested());
        EXPECT_FALSE(Error_Occurred());
        EXPECT_STREQ(Error_GetLastShown(), "the game's");

        // Lowering the flag is what lets the next message be kept; while it is up, later messages
        // are dropped. The arguments are formatted before storing, so "%s" has become "own".
        g_WatchError = false;  // the next watch
        Error_RuntimeFatal("the machine's %s", "own");
        EXPECT_STREQ(Error_WatchErrorMessage(), "the machine's own");
    }
    EXPECT_FALSE(g_WatchHoldsErrors);
    EXPECT_FALSE(g_WatchEvaluating);
    EXPECT_FALSE(g_WatchError);
    EXPECT_EQ(g_Options.showErrors, 1);
    EXPECT_STREQ(Error_WatchErrorMessage(), "");
}

TEST_F(RuntimeError, IndexMinusOneOfANonArrayIsNoError)
{
    CValueHolder text(ScriptValue::String("whole"));
    CValueHolder out;
    // Index -1 asks for the value as a whole, so a string comes back complete instead of raising
    // the error that index 3 raises in the next test.
    EXPECT_TRUE(ScriptValue::GetElement(out.get(), text.get(), -1));
    EXPECT_STREQ(out->text, "whole");
    EXPECT_FALSE(g_WatchError);
}

TEST_F(RuntimeError, AFatalErrorIsReportedAndEndsTheGameWithoutEndingTheProcess)
{
    g_Options.showErrors = 0;
    testing::internal::CaptureStdout();
    {
        CValueHolder text(ScriptValue::String("abc"));
        CValueHolder out;
        // Control returns here after the fatal error: it only marks the game as ending, so callers
        // go on running and need a usable result until the frame loop takes over.
        ScriptValue::GetElement(out.get(), text.get(), 3);
    }
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("FATAL ERROR in"), std::string::npos) << console;
    EXPECT_NE(console.find("trying to index variable that is not an array"), std::string::npos) << console;
    // The frame loop ends the game in order (which removes the temporary folder) and the runner
    // then exits with code 1.
    EXPECT_TRUE(Error_IsQuitting());
    EXPECT_TRUE(Code_StopRequested());
    EXPECT_EQ(g_Run.pendingRoom, ROOM_END_RUN);

    // A signal's request outlasts an error's, so the runner still ends as asked.
    Code_RequestStop(CODE_STOP_SIGNAL);
    Code_RequestStop(CODE_STOP_ERROR);
    EXPECT_TRUE(Code_StopSignalled());
}

}  // namespace
