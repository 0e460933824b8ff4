// Firing the arrow that Volley and Multishot share.
#pragma once

#include "Veldora_Binding.h"

// An o_volley_arrow from (x, y) at `direction`, carrying the caster object's `dmg` and `papi` (and
// `passthrough` when `passes` is set).
void VolleyArrow_Fire(CGameInstance* self, CGameInstance* other, double x, double y, double direction, bool passes);
