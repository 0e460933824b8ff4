// The modal message box used for fatal start-up problems and the message builtins.
#pragma once

// Result of a message box closed with its OK button (also the answer when there is no display).
constexpr int kMessageBoxOk = 1;

// Shows text (UTF-8) in a modal box with an OK button, captioned with the window's caption, and
// answers the result. Without a display the box is written to the standard error as
// "<caption>: <text>" and the answer is OK. While the box is up the window's messages are pumped,
// and a request to end the runner closes it.
int VCL_ShowMessage(const char* text);

// Shows text (UTF-8) under `caption` in a modal box with an OK button until it is closed or
// `keepWaiting` (called between polls; null: never) answers false. False when no box can be shown.
bool MessageBox_ShowOk(const char* caption, const char* text, bool (*keepWaiting)());

// Every box is shown by the program started again as its helper, with this word after its name
// (the table of helpers, Corvantix_Helpers.h, hands the command line to the entry). The helper calls
// nothing of the engine.
constexpr const char* kMessageBoxHelperWord = "--message-box-helper";
int MessageBox_HelperMain(int argc, char** argv);
