// What the dialog builtins share: the texts they pass to a dialog (the "#" line-break conversion
// and the number formats) and the keep-alive bracket of a modal dialog.
#pragma once

#include <optional>
#include <string>

#include "Function/Function_Args.h"

// Room for "%.2f" of the largest double (309 digits before the point) and its terminator.
constexpr size_t DIALOG_NUMBER_TEXT_SIZE = 400;

// "%d" of x truncated toward zero when x is integral, else "%.2f" (show_message of a real).
std::string DialogText_Number(double x);
// "%.2f" (the real default of get_string).
std::string DialogText_Fixed2(double x);
// "%d" of x rounded to the nearest integer, halves to even (the real default of get_integer and of
// the queued inputs).
std::string DialogText_Rounded(double x);
// An integral value as "%d" when it fits an int, else "%.0f".
std::string DialogText_Integral(double x);

// A string argument with every "#" turned into a line break ("\#" into "#"); nullopt for a value
// that is no string.
std::optional<std::string> DialogText_Lines(const ScriptValue* value);
// The text a message shows: a string through the line-break conversion, a real through
// DialogText_Number; nullopt for any other value.
std::optional<std::string> DialogText_Of(const ScriptValue* value);
// DialogText_Of, "" for a value that has no text.
std::string DialogText_Prompt(const ScriptValue* value);

// Brackets a modal dialog: while it is open a connected debugger is kept answered.
class CDialogKeepAlive {
public:
    CDialogKeepAlive();
    ~CDialogKeepAlive();
    CDialogKeepAlive(const CDialogKeepAlive&) = delete;
    CDialogKeepAlive& operator=(const CDialogKeepAlive&) = delete;

private:
    bool m_polling;
};
