// The dialog script of a test run: the environment variable CX_DIALOG_SCRIPT names a file of
// answers, one line per dialog in the order the dialogs open (modal and queued alike):
//
//     [after N] ANSWER [TEXT]
//
// ANSWER is ok, cancel, yes or no; N (0 to 9999, default 2) is how many frames a form stays on
// screen before the answer is applied; TEXT, after one blank and up to the end of the line, is what
// is typed into the form (the edit field, "name<TAB>password" of a login, a chooser's path).
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Dialog/Dialog_Form.h"

constexpr int32_t kDialogScriptDefaultFrames = 2;
constexpr int32_t kDialogScriptMaxFrames = 9999;

struct DialogScriptLine {
    int32_t afterFrames = kDialogScriptDefaultFrames;
    DialogButton button = DialogButton::Cancel;
    bool hasText = false;
    std::string text;
};

// One line of the script; false when it is not of the form above.
bool DialogScript_Parse(std::string_view line, DialogScriptLine* parsed);
// Whether a dialog of that kind has the answer: ok for a message, yes or no for a question, ok or
// cancel for the forms; a message or a question takes no text.
bool DialogScript_Fits(const DialogScriptLine& line, DialogKind kind);

// A line taken from the script, with its number (1 for the first).
struct DialogScriptTake {
    std::string line;
    int32_t number = 0;
};
// Whether the run has a script (its file is read on the first call of the run).
bool DialogScript_Active();
// The next line for a dialog that opens now; nothing when the script has no line left.
std::optional<DialogScriptTake> DialogScript_Next();
// Forgets the script: the next run reads the variable and the file again.
void DialogScript_Reset();

// The words of the script and the console: "ok", "cancel", "yes", "no"; the kinds "message",
// "question", "input", "login", "open", "save".
const char* Dialog_ButtonWord(DialogButton button);
const char* Dialog_KindWord(DialogKind kind);
// The answer of a dialog that nobody answers: OK for a message, No for a question, else Cancel.
DialogButton Dialog_CancelAnswer(DialogKind kind);
