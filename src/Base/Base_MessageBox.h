// The modal message box used for fatal start-up problems and the message builtins.
#pragma once

// Result of a message box closed with its OK button (also the answer when there is no display).
constexpr int kMessageBoxOk = 1;

// Shows text (UTF-8) in a modal box with an OK button, captioned with the window's caption, and
// answers the result. Without a display the box is written to the standard error as
// "<caption>: <text>" and the answer is OK.
int VCL_ShowMessage(const char* text);
