// The error dialog: the text it shows, the record it reads, and the modal box of the platform
// layer (Abort, Ignore for ignorable errors, Copy).
#pragma once

#include <string>

// What the dialog shows, filled before it opens; the dialog reads and clears it.
struct ErrorFormRecord {
    std::string text;
    bool ignorable = false;
};

// The dialog text: "\r\n", 43 "_", "\r\n", then the text's lines joined by "\r\n". A carriage
// return or a line feed ends a line and a second one directly after it belongs to the same line
// break, so one blank line between two lines is not shown; a tab becomes 7 blanks. A null text
// counts as "".
std::string Error_DialogText(const char* text);

// Shows the text in the error dialog and answers true when the user chose Abort. While the
// remote debugger is connected the text becomes its pending error instead, the game waits in the
// debugger's paused loop, and the answer is false.
bool Error_ShowDialog(const char* text, bool ignorable);

// Platform half: runs the modal dialog over the record and answers true for Abort. Copy puts the
// text on the clipboard and shows the dialog again. While the box is up the window's messages are
// pumped, and a request to end the runner (SIGTERM, SIGINT, or the window's close while the game
// runs) closes the box and answers Abort. Without a display (or when the box cannot be
// shown) the text goes to the standard error and the answer is Abort.
bool ErrorDialog_Run(const ErrorFormRecord& form);
