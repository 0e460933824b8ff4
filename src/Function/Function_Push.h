// The push-notification and Windows 8 builtin families of other platforms: local notifications
// are not supported here, and every Windows 8 store-application service answers 0 with a console
// line.
#pragma once

#include "Function/Function_Args.h"

// Writes "InitPushFunctions..." and registers the four push builtins (in the "Shaders.." group).
void InitPushFunctions();
// Registers the 33 Windows 8 names on one handler (after the "Zuka.." family's own builtins).
void InitWin8Functions();

FUNCTION_BUILTIN(F_PushLocalNotification);
FUNCTION_BUILTIN(F_PushGetFirstLocalNotification);
FUNCTION_BUILTIN(F_PushGetNextLocalNotification);
FUNCTION_BUILTIN(F_PushCancelLocalNotification);
FUNCTION_BUILTIN(F_Win8LivetileTileNotification);
