// The run's item and spell tables and the four drop lists, as the item, spell, loot and gear code
// reads them: the rows of a column, the cell of an id and the list of a quality.
#pragma once

#include "Veldora_Binding.h"

// Rows of a column of the item grid (global.itemIndex, 50 x 11).
namespace VItemRow {
enum : int32_t { Name, Kind, MaxHp, MaxMana, Ranged, Melee, Magic, Sprite, SecondSprite, Quality, Legend };
}
// Rows of a column of the spell grid (global.spellIndex, 50 x 10).
namespace VSpellRow {
enum : int32_t { Name, Object, Kind, Quality };
}

constexpr int32_t kTableColumns = 50;
constexpr int32_t kItemRows = 11;
constexpr int32_t kSpellRows = 10;
// A drop-list entry of this or more is a spell: its id plus this.
constexpr double kSpellEntry = 1000;
// Item kinds (row 1).
constexpr double kKindArmor = 2;
constexpr double kKindHelm = 3;
// Loot of this quality or better glows and sounds on landing.
constexpr double kGoodQuality = 3;

// The cell (id truncated toward zero, row) of the grid a global holds; a shared real 0 outside it.
const ScriptValue& TableCell(VGlobal::Id table, double id, int32_t row);
inline const ScriptValue& ItemCell(double id, int32_t row)
{
    return TableCell(VGlobal::itemIndex, id, row);
}
inline const ScriptValue& SpellCell(double id, int32_t row)
{
    return TableCell(VGlobal::spellIndex, id, row);
}
// The drop list's global of a quality truncated toward zero (1 normal ... 4 uber); false for
// any other quality.
bool DropListOf(double quality, VGlobal::Id* list);
// Frees the grid a global holds when it is a live grid of exactly that size, the mark of a table
// an earlier run built; true when it did.
bool FreeTableGrid(VGlobal::Id table, int32_t width, int32_t height);
