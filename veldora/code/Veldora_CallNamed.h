// Builtins that the game's code calls only a few times a level and that its name list does not
// hold: looked up by name at each call.
#pragma once

#include "Veldora_Binding.h"

// Calls the builtin named `name`; one that does not exist does nothing and gives real 0.
CValue CallNamed(const char* name, CGameInstance* self, CGameInstance* other, std::initializer_list<CValue> args = {});
