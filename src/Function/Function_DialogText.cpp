/*
 * Turns script values into dialog text: strings go through the line-break conversion, reals
 * through one of the number formats, which share one integer printer. The keep-alive bracket at
 * the end ties debugger polling to a scope.
 */
#include "Function/Function_DialogText.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Dialog/Dialog_KeepAlive.h"
#include "Services/Debug.h"
#include "Support/Support_String.h"

std::string DialogText_Integral(double x)
{
    char text[DIALOG_NUMBER_TEXT_SIZE];
    // Converting a double outside the int range is undefined, so 3000000000 takes the "%.0f"
    // branch, as does NaN, which fails both comparisons.
    if (x >= -2147483648.0 && x <= 2147483647.0)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(x));
    else
        std::snprintf(text, sizeof text, "%.0f", x);
    return text;
}

std::string DialogText_Fixed2(double x)
{
    char text[DIALOG_NUMBER_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%.2f", x);
    return text;
}

std::string DialogText_Number(double x)
{
    // 3.0 gives "3" and 2.5 gives "2.50"; NaN equals nothing, so it takes the two-decimal form.
    return x == std::nearbyint(x) ? DialogText_Integral(std::trunc(x)) : DialogText_Fixed2(x);
}

std::string DialogText_Rounded(double x)
{
    return DialogText_Integral(std::nearbyint(x));
}

std::optional<std::string> DialogText_Lines(const ScriptValue* value)
{
    const char* text = Function_TextOf(value);
    if (text == nullptr)
        return std::nullopt;
    // The conversion edits in place, so it works on a copy, terminator included.
    std::vector<char> copy(text, text + std::char_traits<char>::length(text) + 1);
    String_HashToNewline(copy.data());
    return std::string(copy.data());
}

std::optional<std::string> DialogText_Of(const ScriptValue* value)
{
    if (Function_IsNumber(value))
        return DialogText_Number(Function_Real(value, 0));
    return DialogText_Lines(value);
}

std::string DialogText_Prompt(const ScriptValue* value)
{
    return DialogText_Of(value).value_or("");
}

// The connection state is remembered, so the destructor stops polling exactly when it was started
// here.
CDialogKeepAlive::CDialogKeepAlive() : m_polling(Debug_IsConnected())
{
    if (m_polling)
        Debug_StartDialogPoll();
}

CDialogKeepAlive::~CDialogKeepAlive()
{
    if (m_polling)
        Debug_StopDialogPoll();
}
