// The stand-in of the forms' half: no form can be shown, which every caller takes as Cancel.
#include "Dialog/Dialog_Form.h"

namespace {

bool NoFormCanShow()
{
    return false;
}
bool NoModalForm(DialogForm*)
{
    return false;
}
// A queued form that lost its half while shown closes as cancelled, so its request still completes.
void CloseQueuedForm(DialogForm* form)
{
    form->answer = DialogButton::Cancel;
}
bool NoEventTaken(const SDL_Event*)
{
    return false;
}
void NoFormsToFree() {}

constexpr DialogFormDriver kNoForms = {NoFormCanShow, NoModalForm, CloseQueuedForm, NoEventTaken, NoFormsToFree};

}  // namespace

CSocket<DialogFormDriver> g_DialogFormDriver(&kNoForms);
