// The host builtins of the Misc family: program priority, application title, clipboard text and
// the window and device handles.
#include "Function/Zuka_Host.h"

#include "Run/Run_Host.h"

namespace {

void SetPointer(ScriptValue* result, void* pointer)
{
    result->ptr = pointer;
    result->kind = VALUE_PTR;
}

}  // namespace

int Host_NiceOfPriority(int32_t priority)
{
    switch (priority) {
    case 3:
        return -20;
    case 2:
        return -10;
    case 1:
        return -5;
    case -1:
        return 5;
    case -2:
        return 10;
    case -3:
        return 19;
    default:
        return 0;
    }
}

FUNCTION_BUILTIN(F_SetProgramPriority)
{
    if (Function_ArgCountIs(argc, 1))
        Host_SetThreadNice(Host_NiceOfPriority(Function_RoundInt32(Function_Real(args, 0))));
}

// The bytes go to the window as UTF-8; the dialogs' caption stays as it is.
FUNCTION_BUILTIN(F_SetApplicationTitle)
{
    if (argc == 1 && args[0].Kind() == VALUE_STRING)
        Host_SetWindowTitle(Function_TextOf(&args[0]));
}

FUNCTION_BUILTIN(F_ClipboardHasText)
{
    Function_SetFlag(result, Host_ClipboardHasText());
}

FUNCTION_BUILTIN(F_ClipboardGetText)
{
    Function_SetText(result, Host_ClipboardGetText());
}

// A text other than a string sets nothing; the empty string empties the clipboard's text.
FUNCTION_BUILTIN(F_ClipboardSetText)
{
    if (argc == 1 && args[0].Kind() == VALUE_STRING)
        Host_ClipboardSetText(Function_TextOf(&args[0]));
}

FUNCTION_BUILTIN(F_WindowHandle)
{
    SetPointer(result, g_RunHost->windowHandle());
}

FUNCTION_BUILTIN(F_WindowDevice)
{
    SetPointer(result, Host_GraphicsContext());
}
