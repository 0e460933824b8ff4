// The virtual key (Zuka_FunctionsVirtualKey.cpp), GUI size and device mouse mapping
// (Zuka_FunctionsGui.cpp) and timer (Zuka_FunctionsTimer.cpp) builtins of the "Zuka.." family.
#pragma once

#include "Function/Function_Args.h"

FUNCTION_BUILTIN(F_Zuka_AddVirtualKey);
FUNCTION_BUILTIN(F_Zuka_DeleteVirtualKey);
FUNCTION_BUILTIN(F_Zuka_ShowVirtualKey);
FUNCTION_BUILTIN(F_Zuka_HideVirtualKey);
FUNCTION_BUILTIN(F_DisplaySetGuiSize);
FUNCTION_BUILTIN(F_DisplayGetGuiWidth);
FUNCTION_BUILTIN(F_DisplayGetGuiHeight);
FUNCTION_BUILTIN(F_DisplaySetGuiMaximise);
FUNCTION_BUILTIN(F_DeviceMouseXToGui);
FUNCTION_BUILTIN(F_DeviceMouseYToGui);
FUNCTION_BUILTIN(F_Zuka_MouseXRaw);
FUNCTION_BUILTIN(F_Zuka_MouseYRaw);
FUNCTION_BUILTIN(F_Zuka_GetTimer);
