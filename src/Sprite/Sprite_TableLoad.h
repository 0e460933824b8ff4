// The sprite table's side for the chunk reader: replacing the whole table.
#pragma once

#include <memory>
#include <vector>

#include "Sprite/Sprite_Class.h"

struct SpriteLoaded {
    std::unique_ptr<CSprite> sprite;  // nullptr: the index stays empty
    const char* name = nullptr;       // copied into the table
};

// Deletes the current table and takes the loaded sprites, one index each.
void Sprite_ReplaceTable(std::vector<SpriteLoaded>&& loaded);
