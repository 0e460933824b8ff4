// Drawing one dialog form as an ImGui window, centred over the game's picture and titled with its
// caption, and answering it: a click on a button, or the scripted answer once the form has been on
// screen its frames (its text put into the field(s), then its button pressed through the same
// code as a click). Every form keeps its own state, so a modal form over a queued one leaves the
// queued one as it was.
#pragma once

#include "Dialog/Dialog_FileChooser.h"
#include "Dialog/Dialog_Form.h"

#include <string>
#include <vector>

struct DialogFormState {
    std::string text;      // the edit field, user name or chooser path being edited
    std::string password;  // login
    DialogButton scriptPress = DialogButton::None;  // the scripted button, pressed this frame
    bool scriptApplied = false;
    bool focusPending = true;  // the field takes the keyboard focus when the form appears
    // Choosers.
    std::string folder;
    std::vector<DialogFilterEntry> filters;
    int filterIndex = 0;
    std::vector<DialogFolderEntry> entries;
    bool listed = false;
    bool confirmReplace = false;  // the save chooser asks before replacing `chosen`
    std::string chosen;
    std::string problem;  // why OK did not close the chooser
};

// The form's state made from its defaults.
DialogFormState DialogForms_StartState(const DialogForm& form);
// Draws the form in the current ImGui frame and answers it when a button closes it: sets
// form->answer and writes the answer's texts into form->text and form->password. Counts
// form->framesShown.
void DialogForms_Draw(DialogForm* form, DialogFormState* state);

// The chooser's controls (path field, filter list, the folder's entries) and its OK, Cancel and
// replace question; answers through DialogForms_Close.
void DialogChooser_Draw(DialogForm* form, DialogFormState* state, float fieldsTop, float buttonsTop, float width);
// A button of the form: clicked, or pressed by the script.
bool DialogForms_Button(const char* label, DialogButton button, DialogFormState* state, float width);
// Closes the form with `button`, its texts taken from the state.
void DialogForms_Close(DialogForm* form, DialogFormState* state, DialogButton button);
// A scripted answer that cannot be applied: the form closes as Cancel, with a console line.
void DialogForms_CancelUnapplied(DialogForm* form, DialogFormState* state, const char* why);
const char* DialogForms_KindName(DialogKind kind);
