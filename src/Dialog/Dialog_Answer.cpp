/*
 * Takes a dialog from opening to its answer, carrying the form and its console text in one
 * DialogTurn. Dialog_Begin picks the route: it either answers at once, loads a script line into
 * the form, or leaves the form to a person. On the last two routes the form is shown and
 * Dialog_Finish must follow, which settles a missing answer and logs scripted ones.
 * Dialog_RunModalForm runs that whole sequence for a modal form.
 */
#include "Dialog/Dialog_Answer.h"

#include "Base/Base_Console.h"
#include "Base/Base_GraphicsHost.h"
#include "Dialog/Dialog_Script.h"
#include "Dialog/Dialog_Text.h"
#include "Dialog/SDL/Dialog_QuestionBoxSDL.h"
#include "Support/Support_DialogUp.h"

namespace {

DialogOpenObserver s_openObserver = nullptr;

void WriteDialogLine(const DialogTurn& turn, const std::string& answered)
{
    DebugConsole.Output("DIALOG %s [%s]: %s -> %s\n", Dialog_KindWord(turn.form.kind),
                        Dialog_OneLine(turn.form.caption).c_str(), Dialog_OneLine(turn.shownText).c_str(),
                        answered.c_str());
}

// The text a console line names: what the dialog says, or for a login and a chooser the name
// it starts with.
const std::string& TextOf(const DialogForm& form)
{
    switch (form.kind) {
    case DialogKind::Login:
    case DialogKind::Open:
    case DialogKind::Save:
        return form.text;
    default:
        return form.prompt;
    }
}

}  // namespace

DialogRoute Dialog_Begin(DialogTurn* turn)
{
    DialogForm& form = turn->form;
    // Copied now because the form may change its text while shown, and Dialog_Finish logs later.
    turn->shownText = TextOf(form);
    form.answer = DialogButton::None;
    // The observer sees the answer already reset to None, but the script fields not yet filled in.
    if (s_openObserver != nullptr)
        s_openObserver(form);
    // An active script takes precedence over the display: its lines are used even where a person
    // could answer.
    if (!DialogScript_Active()) {
        if (Dialog_DisplayVisible())
            return DialogRoute::Person;
        Dialog_AnswerCancelled(turn, "no display");
        return DialogRoute::Answered;
    }
    // Taking the line comes before checking it, so a line that fails to parse or fit still answers
    // this dialog, as cancelled.
    const std::optional<DialogScriptTake> take = DialogScript_Next();
    if (!take) {
        Dialog_AnswerCancelled(turn, "the script has no line for it");
        return DialogRoute::Answered;
    }
    DialogScriptLine line;
    if (!DialogScript_Parse(take->line, &line)) {
        const std::string reason = "script line " + std::to_string(take->number) + " \"" + take->line +
                                   "\" is not [after N] ok|cancel|yes|no [TEXT]";
        Dialog_AnswerCancelled(turn, reason.c_str());
        return DialogRoute::Answered;
    }
    if (!DialogScript_Fits(line, form.kind)) {
        const std::string reason = "script line " + std::to_string(take->number) + " \"" + take->line +
                                   "\" does not fit the " + Dialog_KindWord(form.kind) + " dialog";
        Dialog_AnswerCancelled(turn, reason.c_str());
        return DialogRoute::Answered;
    }
    form.scripted = true;
    form.scriptAfterFrames = line.afterFrames;
    form.scriptButton = line.button;
    form.scriptHasText = line.hasText;
    // Only the parsed copy gives up its text; take->line stays whole for the console line.
    form.scriptText = std::move(line.text);
    form.framesShown = 0;
    turn->scriptLine = take->line;
    return DialogRoute::Scripted;
}

DialogOpenObserver Dialog_SetOpenObserver(DialogOpenObserver observer)
{
    const DialogOpenObserver previous = s_openObserver;
    s_openObserver = observer;
    return previous;
}

void Dialog_AnswerCancelled(DialogTurn* turn, const char* reason)
{
    turn->form.answer = Dialog_CancelAnswer(turn->form.kind);
    WriteDialogLine(*turn, std::string(Dialog_ButtonWord(turn->form.answer)) + " (" + reason + ")");
}

void Dialog_Finish(DialogTurn* turn)
{
    DialogForm& form = turn->form;
    // Done before the scripted test, so a form a person closed without a choice is settled too,
    // though it logs nothing.
    if (form.answer == DialogButton::None)
        form.answer = Dialog_CancelAnswer(form.kind);
    if (!form.scripted)
        return;
    std::string answered = turn->scriptLine;
    // A script line "ok" on a form that ended as cancelled is logged as "ok (answered cancel)".
    if (form.answer != form.scriptButton)
        answered += std::string(" (answered ") + Dialog_ButtonWord(form.answer) + ")";
    WriteDialogLine(*turn, answered);
}

DialogButton Dialog_RunModalForm(DialogTurn* turn)
{
    // Held until the function returns, so it covers the early answers as well as the shown form.
    const CDialogUpScope dialogUp;
    Base_LeaveFullscreenForDialog();
    turn->form.modal = true;
    turn->form.requestId = -1;
    if (Dialog_Begin(turn) == DialogRoute::Answered)
        return turn->form.answer;
    // canShow is asked first, and runModal is not called when it says no. Either failure replaces
    // the answer with the cancelled one and skips Dialog_Finish, so a scripted dialog still gets a
    // single console line.
    if (!g_DialogFormDriver->canShow() || !g_DialogFormDriver->runModal(&turn->form)) {
        Dialog_AnswerCancelled(turn, "the form cannot be shown");
        return turn->form.answer;
    }
    Dialog_Finish(turn);
    return turn->form.answer;
}
