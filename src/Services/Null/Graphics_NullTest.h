// Test hooks of the null graphics: a test may lend sprites (shapes for the collision tests) that
// Sprite_Get then answers. The sprites stay owned by the test, which clears the table before
// freeing them.
#pragma once

#include <cstdint>

class CSprite;

void Sprite_NullInstall(int32_t index, CSprite* sprite);
void Sprite_NullClear();
