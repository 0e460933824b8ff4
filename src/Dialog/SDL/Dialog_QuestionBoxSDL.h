// The system boxes of the dialogs: whether a person can see one, the message and the yes/no question.
#pragma once

// True when there is a display a person can see (not the offscreen or dummy video driver).
bool Dialog_DisplayVisible();

enum class DialogBoxAnswer { Yes, No, NotShown };
// Shows the question with "Yes" and "No" until one is pressed: neither is bound to Escape, and a
// box closed without a button is shown again. No when the runner is asked to end or the game's
// window closes meanwhile; NotShown when no box can be shown.
DialogBoxAnswer Dialog_ShowQuestionBox(const char* caption, const char* text);
// Shows the message with an OK button, captioned with the window's caption, until it is closed,
// the runner is asked to end or the game's window closes. False when no box can be shown.
bool Dialog_ShowMessageBox(const char* text);
