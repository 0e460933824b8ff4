// The modal dialogs: the message box, the yes/no question and text input. Each keeps its own form,
// so a queued dialog on screen meanwhile is left as it is.
#include "Dialog/Dialog_InputQuery.h"

#include "Base/Base_Console.h"
#include "Base/Base_GraphicsHost.h"
#include "Dialog/Dialog_Answer.h"
#include "Dialog/Dialog_Text.h"
#include "Dialog/SDL/Dialog_QuestionBoxSDL.h"

namespace {

// Empty until the first Dialog_SetCaption; a null caption empties it again.
std::string s_dialogCaption;

// The system boxes are not shown under a script: the line is the answer.
void AnswerFromScript(DialogTurn* turn)
{
    // The answer must be in the form before Dialog_Finish gets the turn, the same order
    // Dialog_DrawQueued keeps for queued forms.
    turn->form.answer = turn->form.scriptButton;
    Dialog_Finish(turn);
}

}  // namespace

void Dialog_SetCaption(const char* caption)
{
    s_dialogCaption = caption != nullptr ? caption : "";
}

const char* Dialog_Caption()
{
    // Points into s_dialogCaption, so the pointer holds only until the next Dialog_SetCaption. A
    // caller that keeps the title must copy it, as InputQuery_ShowMessage does into its form.
    return s_dialogCaption.c_str();
}

void InputQuery_ShowMessage(const char* text)
{
    if (text == nullptr)
        text = "";
    Base_LeaveFullscreenForDialog();
    DialogTurn turn;
    turn.form.kind = DialogKind::Message;
    turn.form.caption = Dialog_Caption();
    turn.form.prompt = text;
    // Dialog_Begin chooses the route: a script line supplies the answer, a person gets the system
    // box, or the turn is already answered and nothing is left to show.
    switch (Dialog_Begin(&turn)) {
    case DialogRoute::Scripted:
        AnswerFromScript(&turn);
        break;
    case DialogRoute::Person:
        if (!Dialog_ShowMessageBox(Dialog_WithLineFeeds(text).c_str()))
            Dialog_AnswerCancelled(&turn, "the box cannot be shown");
        break;
    case DialogRoute::Answered:
        break;
    }
}

bool InputQuery_ShowQuestion(const char* caption, const char* text)
{
    Base_LeaveFullscreenForDialog();
    DialogTurn turn;
    turn.form.kind = DialogKind::Question;
    turn.form.caption = caption != nullptr ? caption : "";
    turn.form.prompt = text != nullptr ? text : "";
    switch (Dialog_Begin(&turn)) {
    case DialogRoute::Scripted:
        AnswerFromScript(&turn);
        break;
    case DialogRoute::Person: {
        // NotShown is a third outcome beside Yes and No, so a box that failed to open is recorded
        // through Dialog_AnswerCancelled and not as the player's own No.
        const DialogBoxAnswer answer =
            Dialog_ShowQuestionBox(turn.form.caption.c_str(), Dialog_WithLineFeeds(turn.form.prompt).c_str());
        if (answer == DialogBoxAnswer::NotShown)
            Dialog_AnswerCancelled(&turn, "the box cannot be shown");
        else
            turn.form.answer = answer == DialogBoxAnswer::Yes ? DialogButton::Yes : DialogButton::No;
        break;
    }
    case DialogRoute::Answered:
        break;
    }
    // Whichever route filled the answer, only Yes gives true; No, Cancel and None all read as
    // false.
    const bool yes = turn.form.answer == DialogButton::Yes;
    DebugConsole.Output(yes ? "Finished dialog - IDOK\n" : "Finished dialog - IDCANCEL\n");
    return yes;
}

bool InputQuery_GetString(const char* caption, const char* prompt, const char* defaultText, std::string& result)
{
    DialogTurn turn;
    turn.form.kind = DialogKind::Input;
    turn.form.caption = caption != nullptr ? caption : "";
    turn.form.prompt = prompt != nullptr ? prompt : "";
    // The default is cut on its way into the form and the answer on its way out, each to its own
    // limit.
    turn.form.text = Dialog_CutUtf8(defaultText != nullptr ? defaultText : "", kDialogDefaultBytes);
    // OK on an emptied field still returns true with an empty `result`, so the return value is
    // what tells it from a cancel.
    if (Dialog_RunModalForm(&turn) != DialogButton::Ok)
        return false;
    result = Dialog_CutUtf8(turn.form.text, kDialogAnswerBytes);
    return true;
}
