// Where a dialog's answer comes from: the script's next line, a person, or (when nobody can
// answer) at once as cancelled. Every dialog that is not answered by a person writes one debug-
// console line:
//
//     DIALOG <kind> [<caption>]: <text> -> <what answered>
//
// where <what answered> is the script line as written, or the answer with the reason, such as
// "cancel (no display)". Main thread only.
#pragma once

#include <string>

#include "Dialog/Dialog_Form.h"

// One dialog on its way to its answer.
struct DialogTurn {
    DialogForm form;
    std::string shownText;   // the text the console line names, as the dialog opened
    std::string scriptLine;  // the script line the answer comes from ("" when none)
};

enum class DialogRoute : uint8_t {
    Answered,  // form.answer holds the answer and the console line is written
    Scripted,  // the form's script fields hold the line's answer
    Person,    // a person can see the dialog and answers it
};

// Decides where the answer comes from as the dialog opens: under a script its next line (a
// missing or unfitting line answers at once as cancelled); without a script and without a display
// a person can see, at once as cancelled.
DialogRoute Dialog_Begin(DialogTurn* turn);
// Answers as cancelled (No; OK for a message) at once, with the console line naming the reason.
void Dialog_AnswerCancelled(DialogTurn* turn, const char* reason);
// After the form closed: a form closed without an answer counts as cancelled; a scripted one
// writes its console line (noting when the form answered other than its line).
void Dialog_Finish(DialogTurn* turn);
// A test's view of the dialogs: called by Dialog_Begin with each dialog's form as it opens, before
// its answer is decided. None (the default) in a game. Returns the observer it replaces.
using DialogOpenObserver = void (*)(const DialogForm& form);
DialogOpenObserver Dialog_SetOpenObserver(DialogOpenObserver observer);

// Runs a modal form through the forms' half: leaves full screen, decides the route, shows the
// form. A form that cannot be shown answers as cancelled with its console line.
DialogButton Dialog_RunModalForm(DialogTurn* turn);
