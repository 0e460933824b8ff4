// The modal dialogs and the file choosers answered by the dialog script, headless, and when their
// form cannot be shown; their console lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Dialog/Dialog_Answer.h"
#include "Dialog/Dialog_InputQuery.h"
#include "Dialog/DialogTestSupport.h"

namespace {

// One modal dialog: what it answered and the console lines it wrote.
struct ModalRun {
    // The dialog's result as text, with a boolean and its output string joined as in "true:hello",
    // so one table can hold the answers of all the kinds.
    std::string answer;
    std::string console;
};

enum class Call { GetString, Question, Message, Open, Save };

// Runs one call with fixed arguments and captures all it prints. The prompts contain CR and CR LF
// to show that the console line writes breaks as \r and \n and stays a single line.
ModalRun RunModal(Call call)
{
    ModalRun run;
    run.console = ConsoleOf([&] {
        switch (call) {
        case Call::GetString: {
            // A marker that shows whether a cancelled dialog left the output string alone.
            std::string result = "untouched";
            const bool ok = InputQuery_GetString("Cap", "Your\rname", "def", result);
            run.answer = std::string(ok ? "true:" : "false:") + result;
            break;
        }
        case Call::Question:
            run.answer = InputQuery_ShowQuestion("Cap", "Quit?\r\nReally?") ? "yes" : "no";
            break;
        case Call::Message:
            InputQuery_ShowMessage("one\rtwo");
            // A message returns nothing, so for it only the console line tells how it was
            // answered.
            run.answer = "shown";
            break;
        case Call::Open:
        case Call::Save: {
            // Save passes no title, and its console lines therefore show the default "Save As".
            const auto picked = call == Call::Open ? Dialog_GetOpenFileName("Text|*.txt", "a.txt", nullptr, "Pick")
                                                   : Dialog_GetSaveFileName("Text|*.txt", "a.txt", nullptr, nullptr);
            run.answer = picked ? *picked : "(none)";
            break;
        }
        }
    });
    return run;
}

// `scripted` with an empty `script` is not the same as headless: the first is a script with no
// line left, the second is no script at all, and each gives its own reason on the console.
struct ModalCase {
    const char* name;
    bool scripted;  // false: no script (headless)
    std::vector<std::string> script;
    Call call;
    const char* answer;
    const char* console;  // the whole console output
};

class DialogModalTest : public DialogTest {};

TEST_F(DialogModalTest, ScriptedAndHeadlessAnswersWithTheirConsoleLines)
{
    // "ok" and "ok " differ. Without the space the default stays ("true:def", "a.txt"); with it
    // the answer is an empty text, which the save chooser returns as no file. A line that does not
    // fit is still answered, by the safest answer of the kind: cancel for input, no for a
    // question, ok for a message, which has nothing to refuse. The console then gives the reason,
    // with the number and text of the script line.
    const ModalCase kCases[] = {
        {"input ok with text", true, {"ok hello"}, Call::GetString, "true:hello",
         "DIALOG input [Cap]: Your\\rname -> ok hello\n"},
        {"input ok keeps the default", true, {"after 5 ok"}, Call::GetString, "true:def",
         "DIALOG input [Cap]: Your\\rname -> after 5 ok\n"},
        {"input ok with an empty text", true, {"ok "}, Call::GetString, "true:", "DIALOG input [Cap]: Your\\rname -> ok \n"},
        {"input cancel", true, {"cancel typed"}, Call::GetString, "false:untouched",
         "DIALOG input [Cap]: Your\\rname -> cancel typed\n"},
        {"input answered yes", true, {"yes"}, Call::GetString, "false:untouched",
         "DIALOG input [Cap]: Your\\rname -> cancel (script line 1 \"yes\" does not fit the input dialog)\n"},
        {"input malformed", true, {"after x ok"}, Call::GetString, "false:untouched",
         "DIALOG input [Cap]: Your\\rname -> cancel (script line 1 \"after x ok\" is not [after N] "
         "ok|cancel|yes|no [TEXT])\n"},
        {"input past the script's end", true, {}, Call::GetString, "false:untouched",
         "DIALOG input [Cap]: Your\\rname -> cancel (the script has no line for it)\n"},
        {"question yes", true, {"yes"}, Call::Question, "yes",
         "DIALOG question [Cap]: Quit?\\r\\nReally? -> yes\nFinished dialog - IDOK\n"},
        {"question no", true, {"no"}, Call::Question, "no",
         "DIALOG question [Cap]: Quit?\\r\\nReally? -> no\nFinished dialog - IDCANCEL\n"},
        {"question ok", true, {"ok"}, Call::Question, "no",
         "DIALOG question [Cap]: Quit?\\r\\nReally? -> no (script line 1 \"ok\" does not fit the question "
         "dialog)\nFinished dialog - IDCANCEL\n"},
        {"message ok", true, {"after 3 ok"}, Call::Message, "shown", "DIALOG message []: one\\rtwo -> after 3 ok\n"},
        {"message cancel", true, {"cancel"}, Call::Message, "shown",
         "DIALOG message []: one\\rtwo -> ok (script line 1 \"cancel\" does not fit the message dialog)\n"},
        {"open ok", true, {"ok /data/picked.txt"}, Call::Open, "/data/picked.txt",
         "DIALOG open [Pick]: a.txt -> ok /data/picked.txt\n"},
        {"open cancel", true, {"cancel"}, Call::Open, "(none)", "DIALOG open [Pick]: a.txt -> cancel\n"},
        {"save ok keeps the name", true, {"ok"}, Call::Save, "a.txt", "DIALOG save [Save As]: a.txt -> ok\n"},
        {"save ok with no name", true, {"ok "}, Call::Save, "(none)", "DIALOG save [Save As]: a.txt -> ok \n"},
        {"headless input", false, {}, Call::GetString, "false:untouched",
         "DIALOG input [Cap]: Your\\rname -> cancel (no display)\n"},
        {"headless question", false, {}, Call::Question, "no",
         "DIALOG question [Cap]: Quit?\\r\\nReally? -> no (no display)\nFinished dialog - IDCANCEL\n"},
        {"headless message", false, {}, Call::Message, "shown", "DIALOG message []: one\\rtwo -> ok (no display)\n"},
        {"headless open", false, {}, Call::Open, "(none)", "DIALOG open [Pick]: a.txt -> cancel (no display)\n"},
    };
    for (const ModalCase& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.scripted) {
            Script(c.script);
        } else {
            // The script set up by an earlier case must not answer a headless one, so the variable
            // is removed and the script state reset together.
            unsetenv("CX_DIALOG_SCRIPT");
            DialogScript_Reset();
        }
        const ModalRun run = RunModal(c.call);
        EXPECT_EQ(run.answer, c.answer);
        // Compares the complete output, so an additional line, or a missing "Finished dialog"
        // after a question, fails too.
        EXPECT_EQ(run.console, c.console);
    }
}

// The caption (the game's name), the dialog's text and the script's line come from the user: the
// console line shows what a terminal would obey in them escaped, while the game gets its answer as
// it was typed.
TEST_F(DialogModalTest, TheLineShowsCaptionTextAndScriptLineEscaped)
{
    // Caption and prompt are the same in both cases and hold terminal sequences. The first case
    // has such bytes in a valid answer, the second in a line that cannot be parsed and is quoted
    // in the reason.
    const struct {
        const char* what;
        const char* scriptLine;
        const char* answer;
        const char* console;
    } cases[] = {
        {"an answer", "ok q\x1b[2J\x07", "true:q\x1b[2J\x07",
         "DIALOG input [t\\x1b[2J\\x07]: Name\\x1b]0;x\\x07 -> ok q\\x1b[2J\\x07\n"},
        {"a line that is no answer", "after \x1b ok", "false:untouched",
         "DIALOG input [t\\x1b[2J\\x07]: Name\\x1b]0;x\\x07 -> cancel (script line 1 \"after \\x1b ok\" is not "
         "[after N] ok|cancel|yes|no [TEXT])\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Script({c.scriptLine});
        std::string result = "untouched";
        bool ok = false;
        const std::string console =
            ConsoleOf([&] { ok = InputQuery_GetString("t\x1b[2J\x07", "Name\x1b]0;x\x07", "", result); });
        // The raw bytes must come back here; the escaping belongs to the console line alone.
        EXPECT_EQ(std::string(ok ? "true:" : "false:") + result, c.answer);
        EXPECT_EQ(console, c.console);
    }
}

TEST_F(DialogModalTest, LinesAreTakenInTheOrderTheDialogsOpen)
{
    // Four lines for five dialogs of mixed kinds: each dialog takes the next line, whatever its
    // kind, and the fifth finds none.
    Script({"ok first", "no", "ok", "ok second"});
    std::string first, second;
    const std::string console = ConsoleOf([&] {
        EXPECT_TRUE(InputQuery_GetString("A", "1", "", first));
        EXPECT_FALSE(InputQuery_ShowQuestion("B", "2"));
        InputQuery_ShowMessage("3");
        EXPECT_TRUE(InputQuery_GetString("C", "4", "", second));
        EXPECT_FALSE(InputQuery_GetString("D", "5", "", second));  // the script is used up
    });
    EXPECT_EQ(first, "first");
    // Still the fourth dialog's text, although the cancelled fifth was given the same string.
    EXPECT_EQ(second, "second");
    EXPECT_EQ(console,
              "DIALOG input [A]: 1 -> ok first\n"
              "DIALOG question [B]: 2 -> no\nFinished dialog - IDCANCEL\n"
              "DIALOG message []: 3 -> ok\n"
              "DIALOG input [C]: 4 -> ok second\n"
              "DIALOG input [D]: 5 -> cancel (the script has no line for it)\n");
    // The system boxes are never drawn as forms.
    ASSERT_EQ(Fake().modalForms.size(), 2u);
    EXPECT_EQ(Fake().modalForms[0].kind, DialogKind::Input);
    EXPECT_TRUE(Fake().modalForms[0].modal);
    // A modal form carries -1, as no queued request belongs to it.
    EXPECT_EQ(Fake().modalForms[0].requestId, -1);
}

// The open observer sees every dialog as it opens, before its answer, also one answered at once;
// a queued one when it comes on screen.
TEST_F(DialogModalTest, TheOpenObserverSeesEachDialogAsItOpens)
{
    // Static because the observer captures nothing and can still reach it. It is emptied below in
    // case the test is run more than once in a process.
    static std::vector<std::string> opened;
    opened.clear();
    const DialogOpenObserver previous = Dialog_SetOpenObserver([](const DialogForm& form) {
        // Writes down the answer as it stands at this moment; "none" in each expected entry proves
        // that the observer runs before the answer is given.
        opened.push_back(std::string(form.modal ? "" : "queued ") + Dialog_KindWord(form.kind) + " [" + form.caption +
                         "] " + form.prompt + " (" + form.text + ") " + Dialog_ButtonWord(form.answer));
    });
    // The input takes the first line and the queued message the second as it comes on screen,
    // which leaves none for the question.
    Script({"ok typed", "ok"});
    std::string answer;
    ConsoleOf([&] {
        EXPECT_TRUE(InputQuery_GetString("A", "1", "def", answer));
        InputQuery_QueueMessage("B", "2");
        InputQuery_QueueGetString("C", "3", "x");  // waits while the message is on screen
        EXPECT_FALSE(InputQuery_ShowQuestion("D", "4"));  // the script has no line left
    });
    // With the previous observer back in place the message "5" must not be recorded.
    Dialog_SetOpenObserver(previous);
    ConsoleOf([] { InputQuery_ShowMessage("5"); });
    EXPECT_EQ(answer, "typed");
    // Three entries for four dialogs: the queued input "C" never came on screen, so it was not
    // reported as opened.
    const std::vector<std::string> expected = {"input [A] 1 (def) none", "queued message [B] 2 () none",
                                               "question [D] 4 () none"};
    EXPECT_EQ(opened, expected);
}

TEST_F(DialogModalTest, AnUnreadableScriptAnswersEveryDialogAsCancelled)
{
    // Names a file that is not there. The reset makes the next dialog look at the variable again.
    setenv("CX_DIALOG_SCRIPT", "no_such_dialog_script.txt", 1);
    DialogScript_Reset();
    std::string result = "untouched";
    const std::string console = ConsoleOf([&] { EXPECT_FALSE(InputQuery_GetString("A", "p", "d", result)); });
    EXPECT_EQ(result, "untouched");
    EXPECT_EQ(console,
              "CX_DIALOG_SCRIPT: no_such_dialog_script.txt cannot be read; every dialog answers as cancelled\n"
              "DIALOG input [A]: p -> cancel (the script has no line for it)\n");
}

// A form that cannot be created is a cancel, never a confirmation with the default.
TEST_F(DialogModalTest, AFormThatCannotBeShownAnswersAsCancelled)
{
    // Two ways to fail: `canShow` false refuses before a form is tried, `created` false lets it be
    // tried and fail.
    struct Refusal {
        const char* name;
        bool canShow;
        bool created;
    };
    for (const Refusal& refusal : {Refusal{"no form can be drawn", false, true}, Refusal{"not created", true, false}}) {
        SCOPED_TRACE(refusal.name);
        // Both lines would confirm if they were followed, so a true result or a picked file would
        // mean that the script had won over the failure.
        Script({"ok typed", "ok /x.txt"});
        Fake().canShow = refusal.canShow;
        Fake().created = refusal.created;
        std::string result = "untouched";
        std::optional<std::string> picked;
        const std::string console = ConsoleOf([&] {
            EXPECT_FALSE(InputQuery_GetString("A", "p", "default", result));
            picked = Dialog_GetOpenFileName("", "n", nullptr, nullptr);
        });
        EXPECT_EQ(result, "untouched");
        EXPECT_FALSE(picked.has_value());
        EXPECT_EQ(console,
                  "DIALOG input [A]: p -> cancel (the form cannot be shown)\n"
                  "DIALOG open [Open]: n -> cancel (the form cannot be shown)\n");
    }
    // The forms' stand-in (a build without the forms) answers the same way.
    Script({"ok typed"});
    const DialogFormDriver* fake = g_DialogFormDriver.Install(nullptr);
    std::string result = "untouched";
    const std::string console = ConsoleOf([&] { EXPECT_FALSE(InputQuery_GetString("A", "p", "default", result)); });
    g_DialogFormDriver.Install(fake);
    EXPECT_EQ(console, "DIALOG input [A]: p -> cancel (the form cannot be shown)\n");
}

TEST_F(DialogModalTest, DefaultsAndAnswersAreCutAtACharacterBoundary)
{
    // `shownBytes` is the size of the default inside the form, `answerBytes` the size of what the
    // game receives. The two have different limits.
    struct CutCase {
        const char* name;
        std::string defaultText;
        std::string typed;  // "" keeps the default
        size_t shownBytes;  // the default the form shows
        size_t answerBytes;
    };
    // A shown default may have 8194 bytes and an answer 8193, and a character that would cross the
    // limit is dropped whole. Three-byte characters stop at 2731 * 3 = 8193, since one more would
    // need 8196. Four-byte ones stop at 2048 * 4 = 8192. The 4096 two-byte characters are 8192
    // bytes and fit uncut.
    const CutCase kCases[] = {
        {"9000-byte default", std::string(9000, 'd'), "", 8194, 8193},
        {"9000-byte three-byte default", DialogRepeat("\xE2\x82\xAC", 3000), "", 8193, 8193},
        {"4096 three-byte characters typed", "", DialogRepeat("\xE2\x82\xAC", 4096), 0, 8193},
        {"4096 two-byte characters typed", "", DialogRepeat("\xC3\xA9", 4096), 0, 8192},
        {"4096 four-byte characters typed", "", DialogRepeat("\xF0\x9F\x98\x80", 4096), 0, 8192},
    };
    for (const CutCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The fake keeps adding the forms it was given, and the checks below expect exactly one.
        Fake().modalForms.clear();
        Script({c.typed.empty() ? "ok" : "ok " + c.typed});
        std::string result;
        ConsoleOf([&] { ASSERT_TRUE(InputQuery_GetString("A", "p", c.defaultText.c_str(), result)); });
        ASSERT_EQ(Fake().modalForms.size(), 1u);
        EXPECT_EQ(Fake().modalForms[0].text.size(), c.shownBytes);
        EXPECT_EQ(c.defaultText.compare(0, c.shownBytes, Fake().modalForms[0].text), 0);
        const std::string& whole = c.typed.empty() ? c.defaultText : c.typed;
        EXPECT_EQ(result.size(), c.answerBytes);
        // With the size checked above, this shows that the answer is an unchanged beginning of the
        // whole text and nothing was replaced at the cut.
        EXPECT_EQ(whole.compare(0, result.size(), result), 0);
    }
}

TEST_F(DialogModalTest, TheChoosersFormsAndTheCurrentFolder)
{
    Script({"ok picked", "ok saved"});
    // Taken before the callback moves the process to the root folder, to be compared once both
    // choosers have closed.
    const std::filesystem::path before = std::filesystem::current_path();
    // The form wanders off to another folder; the game keeps its own.
    Fake().whileModal = [](DialogForm*) { std::filesystem::current_path("/"); };
    std::optional<std::string> open, save;
    ConsoleOf([&] {
        open = Dialog_GetOpenFileName("Text|*.txt|All|*.*", "n.txt", "/data", "Title");
        // An empty title counts as no title: the form's caption is checked to be "Save As" below.
        save = Dialog_GetSaveFileName("Text|*.txt|All|*.*", "", nullptr, "");
    });
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_EQ(open, "picked");
    EXPECT_EQ(save, "saved");
    ASSERT_EQ(Fake().modalForms.size(), 2u);
    const DialogForm& openForm = Fake().modalForms[0];
    EXPECT_EQ(openForm.kind, DialogKind::Open);
    EXPECT_EQ(openForm.caption, "Title");
    EXPECT_EQ(openForm.text, "n.txt");
    EXPECT_EQ(openForm.folder, "/data");
    EXPECT_EQ(openForm.filter, "Text|*.txt|All|*.*");
    // An open chooser gets no default extension even though its filter has one; only the save
    // chooser takes "txt", from the first pattern "*.txt".
    EXPECT_EQ(openForm.defaultExtension, "");
    const DialogForm& saveForm = Fake().modalForms[1];
    EXPECT_EQ(saveForm.kind, DialogKind::Save);
    EXPECT_EQ(saveForm.caption, "Save As");
    EXPECT_EQ(saveForm.defaultExtension, "txt");
}

TEST_F(DialogModalTest, TheCaptionIsKept)
{
    // A copy, because the text behind Dialog_Caption is changed by the calls below. It is put back
    // at the end for the tests that follow.
    const std::string saved = Dialog_Caption();
    Dialog_SetCaption("My Game");
    EXPECT_STREQ(Dialog_Caption(), "My Game");
    // Null is accepted and leaves an empty caption, so Dialog_Caption still returns a string that
    // can be read.
    Dialog_SetCaption(nullptr);
    EXPECT_STREQ(Dialog_Caption(), "");
    Dialog_SetCaption(saved.c_str());
}

}  // namespace
