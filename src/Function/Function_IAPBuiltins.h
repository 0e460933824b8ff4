// The handlers of the in-app purchase builtins.
#pragma once

#include "Function/Function_Args.h"

FUNCTION_BUILTIN(F_IapActivate);
FUNCTION_BUILTIN(F_IapStatus);
FUNCTION_BUILTIN(F_IapAcquire);
FUNCTION_BUILTIN(F_IapConsume);
FUNCTION_BUILTIN(F_IapIsPurchased);
FUNCTION_BUILTIN(F_IapEnumerateProducts);
FUNCTION_BUILTIN(F_IapRestoreAll);
FUNCTION_BUILTIN(F_IapProductDetails);
FUNCTION_BUILTIN(F_IapPurchaseDetails);
// The deprecated names: a fatal error.
FUNCTION_BUILTIN(F_IapEventQueue);
