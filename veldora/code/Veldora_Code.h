// veldora's compiled code: one function per script and per object event, declared from the one
// list of code ids (Veldora_Assets.h), so that a function and its table row cannot drift apart.
// Events run with (self, other); scripts get their arguments and answer the result they were
// given, rewritten when they return a value.
#pragma once

#include "Veldora_Binding.h"

#include "Veldora_Assets.h"

class CGameInstance;

#define VELDORA_DECLARE_SCRIPT(name)                                                                                   \
    ScriptValue* cvl_Script_##name(CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t argc,       \
                                   ScriptValue** args);
#define VELDORA_DECLARE_EVENT(object, kind, number)                                                                    \
    void cvl_Object_##object##_##kind##_##number(CGameInstance* self, CGameInstance* other);
VELDORA_SCRIPTS(VELDORA_DECLARE_SCRIPT)
VELDORA_EVENTS(VELDORA_DECLARE_EVENT)
#undef VELDORA_DECLARE_SCRIPT
#undef VELDORA_DECLARE_EVENT
