// The builtins of the "Misc.." family built so far: running events on demand, the debug messages
// and variable access by name. Registered by InitMiscFunctions (Function_MiscRegister.cpp).
#pragma once

#include <cstdint>

#include "Function/Function_Args.h"

// The word of run option bits; RUN_FLAG_DISPLAY_FPS turns on the frame-rate display.
extern uint32_t RunFlags;
constexpr uint32_t RUN_FLAG_DISPLAY_FPS = 2;

// Argument i (from 0) rounded to an int32 when it is a number; otherwise the argument getters'
// type report and false, so that the handler acts on nothing.
bool Function_IntArg(const ScriptValue* args, int32_t i, int32_t* out);

// Events: event_perform(type, subtype), event_user(number), event_perform_object(object, type,
// subtype), event_inherited(). Each runs through the event layer, whose depth guard stops a
// runaway recursion; without a calling instance nothing runs.
FUNCTION_BUILTIN(F_EventPerform);
FUNCTION_BUILTIN(F_EventUser);
FUNCTION_BUILTIN(F_EventPerformObject);
FUNCTION_BUILTIN(F_EventInherited);

// show_debug_message(value): the value's text and a line end on the output console.
FUNCTION_BUILTIN(F_ShowDebugMessage);
// show_debug_overlay(flag): a number above 0.5 sets the display-FPS bit, any other number clears
// it; anything else changes nothing.
FUNCTION_BUILTIN(F_ShowDebugOverlay);

// Variables by name, globals and the calling instance's. The plain forms address element [0, 0]
// of an array (a plain get of a variable that is not an array reads it whole); the array forms
// take a row index, or a row and a column, each 0 to 31999.
FUNCTION_BUILTIN(F_VariableGlobalExists);
FUNCTION_BUILTIN(F_VariableGlobalGet);
FUNCTION_BUILTIN(F_VariableGlobalArrayGet);
FUNCTION_BUILTIN(F_VariableGlobalArray2Get);
FUNCTION_BUILTIN(F_VariableGlobalSet);
FUNCTION_BUILTIN(F_VariableGlobalArraySet);
FUNCTION_BUILTIN(F_VariableGlobalArray2Set);
FUNCTION_BUILTIN(F_VariableLocalExists);
FUNCTION_BUILTIN(F_VariableLocalGet);
FUNCTION_BUILTIN(F_VariableLocalArrayGet);
FUNCTION_BUILTIN(F_VariableLocalArray2Get);
FUNCTION_BUILTIN(F_VariableLocalSet);
FUNCTION_BUILTIN(F_VariableLocalArraySet);
FUNCTION_BUILTIN(F_VariableLocalArray2Set);

// Native routines (Function_MiscExternal.cpp): external_define(dll, function, convention, result
// type, count, types...) and its fixed-arity forms bind a routine and answer its index (-1 and a
// report when it cannot be bound); external_call(index, arguments...) calls it, under its own name
// and those of its fixed-arity forms (0 for an unknown index, a wrong count or a freed library);
// external_free(dll) closes the library.
FUNCTION_BUILTIN(F_ExternalDefine);
FUNCTION_BUILTIN(F_ExternalCall);
FUNCTION_BUILTIN(F_ExternalFree);
FUNCTION_BUILTIN(F_ExternalDefine0);
FUNCTION_BUILTIN(F_ExternalDefine1);
FUNCTION_BUILTIN(F_ExternalDefine2);
FUNCTION_BUILTIN(F_ExternalDefine3);
FUNCTION_BUILTIN(F_ExternalDefine4);
FUNCTION_BUILTIN(F_ExternalDefine5);
FUNCTION_BUILTIN(F_ExternalDefine6);
FUNCTION_BUILTIN(F_ExternalDefine7);
FUNCTION_BUILTIN(F_ExternalDefine8);
