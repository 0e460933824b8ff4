// The push-notification builtins: local notifications are not supported on this platform.
#include "Function/Function_Push.h"

#include "Base/Base_Console.h"
#include "Code/Code_Function.h"

// Registers four push builtins whose handlers answer fixed numbers, so that scripts naming them
// still find a function. No handler reads its arguments or stores a notification, so the calls
// don't depend on each other or on their order.
void InitPushFunctions()
{
    DebugConsole.Output("InitPushFunctions...\n");
    Code_Function_Add("push_local_notification", F_PushLocalNotification, 4);
    Code_Function_Add("push_get_first_local_notification", F_PushGetFirstLocalNotification, 1);
    Code_Function_Add("push_get_next_local_notification", F_PushGetNextLocalNotification, 1);
    Code_Function_Add("push_cancel_local_notification", F_PushCancelLocalNotification, 1);
}

void F_PushLocalNotification(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    // Only this handler writes a console line; the other three answer -1 silently.
    DebugConsole.Output("Push notification functionality not supported on this platform\n");
    Function_SetReal(result, 0);
}

void F_PushGetFirstLocalNotification(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    // Nothing is ever stored, so there is no first notification to give.
    Function_SetReal(result, -1);
}

void F_PushGetNextLocalNotification(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, -1);
}

void F_PushCancelLocalNotification(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, -1);
}
