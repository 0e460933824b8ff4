// The player's three spell slots as the heads-up display and the spell-slot chooser draw them:
// a slot frame with the icon of the slot's spell inside.
#pragma once

#include "Veldora_Binding.h"

constexpr int32_t VELDORA_SPELL_SLOTS = 3;

// The icon frame of slots 1 to 3 of the first obj_player, in order: the spell-table column that
// holds the slot's value (0 for an empty slot, -1 when no column does).
void Veldora_SlotIconFrames(CGameInstance* self, CGameInstance* other, CValue (&frames)[VELDORA_SPELL_SLOTS]);
// The slot frame, then the icon of `frame`, centred on (x, y).
void Veldora_DrawSpellSlot(CGameInstance* self, CGameInstance* other, double x, double y, const CValue& frame);
