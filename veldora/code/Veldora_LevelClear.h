// What dunNextLevel and dunReset share: removing a level's instances and floor, then a new level.
#pragma once

#include "Veldora_Binding.h"

// With `clear` at 1, destroys every instance of the objects in turn, empties the level grid and
// deletes the floor tiles; then `clear` is 0 again.
void Dungeon_ClearLevel(CGameInstance* self, CGameInstance* other, std::initializer_list<int32_t> objects);
