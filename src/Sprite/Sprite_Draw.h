// What sprite drawing reads of the drawing state for its view culling.
#pragma once

#include <cstdint>

// The room rectangle of the view being drawn (left, top, right, bottom); the room drawing stores
// it before each view. Until then it covers everything.
void Sprite_SetCullRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
// Back to covering everything (nothing is culled).
void Sprite_ResetCullRect();
