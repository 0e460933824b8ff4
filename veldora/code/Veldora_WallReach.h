// How far a straight shot reaches before a wall.
#pragma once

#include "Veldora_Binding.h"

// The distance from (x, y) along `direction` to where the segment of `length` pixels first enters
// a WALL's mask, to the pixel; `length` when it meets none. A start inside a wall reaches 0.
double WallReach(CGameInstance* self, CGameInstance* other, double x, double y, double direction, double length);
