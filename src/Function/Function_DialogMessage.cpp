// show_message, show_question, the input dialogs, their queued forms and the error builtin: what
// each passes to the dialog module and does with the answer.
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "Base/Base_Console.h"
#include "Code/Code_Error.h"
#include "Dialog/Dialog_InputQuery.h"
#include "Function/Function_Dialog.h"
#include "Function/Function_DialogText.h"
#include "Object/Instance_World.h"

namespace {

// The default text of an input dialog: a string through the line-break conversion, a real
// printed by `realText`; nullopt for a value that is neither, which ends the builtin.
std::optional<std::string> InputDefault(const ScriptValue* value, std::string (*realText)(double))
{
    if (Function_IsNumber(value))
        return realText(Function_Real(value, 0));
    return DialogText_Lines(value);
}

// The modal text input: true with the entered text when the player confirms.
bool AskString(const std::string& prompt, const std::string& defaultText, std::string* answer)
{
    CDialogKeepAlive keepAlive;
    return InputQuery_GetString(Dialog_Caption(), prompt.c_str(), defaultText.c_str(), *answer);
}

// get_string_async and get_integer_async: one queued input with a rounded real default.
void QueueInput(ScriptValue* result, ScriptValue* args)
{
    const std::optional<std::string> defaultText = InputDefault(&args[1], DialogText_Rounded);
    if (!defaultText)
        return;
    const std::string prompt = DialogText_Prompt(&args[0]);
    Function_SetReal(result, InputQuery_QueueGetString(Dialog_Caption(), prompt.c_str(), defaultText->c_str()));
}

}  // namespace

void F_ShowMessage(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Function_SetReal(result, 1);
    const std::optional<std::string> text = DialogText_Of(&args[0]);
    if (!text)
        return;
    {
        CDialogKeepAlive keepAlive;
        InputQuery_ShowMessage(text->c_str());
    }
    IO_Clear();
}

void F_ShowQuestion(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    const std::string text = DialogText_Prompt(&args[0]);
    bool yes = false;
    {
        CDialogKeepAlive keepAlive;
        yes = InputQuery_ShowQuestion(Dialog_Caption(), text.c_str());
    }
    Function_SetFlag(result, yes);
    IO_Clear();
}

void F_ShowMessageAsync(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Function_SetReal(result, 1);
    const std::optional<std::string> text = DialogText_Of(&args[0]);
    if (!text)
        return;
    Function_SetReal(result, InputQuery_QueueMessage(Dialog_Caption(), text->c_str()));
    IO_Clear();
}

void F_ShowQuestionAsync(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    const std::string text = DialogText_Prompt(&args[0]);
    Function_SetReal(result, InputQuery_QueueQuestion(Dialog_Caption(), text.c_str()));
    IO_Clear();
}

void F_ShowError(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    const std::string text = DialogText_Of(&args[0]).value_or("");
    Error_ShowAction(text.c_str(), Function_Real(args, 1) >= 0.5);
}

void F_ShowInfo(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    DebugConsole.Output("show_info(str) not supported\n");
    IO_Clear();
}

void F_LoadInfo(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    DebugConsole.Output("load_info(str) not supported\n");
}

// Without a confirmed answer the result is the rounded real default (0 for a string default);
// a confirmed text is read as atof reads it, so "12abc" is 12 and a text that is no number 0.
void F_GetInteger(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    if (Function_IsNumber(&args[1]))
        Function_SetReal(result, std::nearbyint(Function_Real(args, 1)));
    const std::optional<std::string> defaultText = InputDefault(&args[1], DialogText_Rounded);
    if (!defaultText)
        return;
    std::string answer;
    if (AskString(DialogText_Prompt(&args[0]), *defaultText, &answer))
        Function_SetReal(result, std::atof(answer.c_str()));
    IO_Clear();
}

void F_GetString(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    std::string answer;  // stays empty unless the player confirms
    if (const std::optional<std::string> defaultText = InputDefault(&args[1], DialogText_Fixed2)) {
        AskString(DialogText_Prompt(&args[0]), *defaultText, &answer);
        IO_Clear();
    }
    Function_SetText(result, answer);
}

void F_GetStringAsync(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    QueueInput(result, args);
}

void F_GetIntegerAsync(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    QueueInput(result, args);
}

// Only two string arguments queue a login form; anything else does nothing.
void F_GetLoginAsync(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (argc != 2)
        return;
    const char* userName = Function_TextOf(&args[0]);
    const char* password = Function_TextOf(&args[1]);
    if (userName == nullptr || password == nullptr)
        return;
    Function_SetReal(result, InputQuery_QueueLogin(userName, password));
}
