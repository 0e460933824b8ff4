// What sprite drawing reads of the drawing state: the view rectangle for its culling and the
// instance whose own sprite is being drawn.
#pragma once

#include <cstdint>

class CGameInstance;

// The room rectangle of the view being drawn (left, top, right, bottom); the room drawing stores
// it before each view. Until then it covers everything.
void Sprite_SetCullRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
// Back to covering everything (nothing is culled).
void Sprite_ResetCullRect();

// The instance whose own sprite is being drawn ("draw_self"); skeleton sprites pose its animation
// state. nullptr otherwise. Not owned.
void Sprite_SetDrawingInstance(CGameInstance* instance);
CGameInstance* Sprite_GetDrawingInstance();
