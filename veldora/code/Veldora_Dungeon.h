// Helpers the dungeon scripts share: the level grid's cells and the walk over a target's instances.
#pragma once

#include "Veldora_Binding.h"

namespace Dungeon {

constexpr double kRock = -1;
constexpr double kFloor = 0;
constexpr double kWall = 10;
constexpr int32_t kCell = 32;  // pixels a cell

inline int32_t Grid()
{
    return static_cast<int32_t>(V_Real(Global(VGlobal::DUNGEON)));
}
// Cell (i, j) of the level grid; a cell outside it reads as rock.
double CellAt(int32_t i, int32_t j);
inline void SetCell(int32_t i, int32_t j, double value)
{
    const ScriptValue stored = ScriptValue::Real(value);
    Ds_GridSet(Grid(), i, j, &stored);
}

// Runs `body(instance)` for every instance of `target` (an object with its children, or an id).
template <typename Body> void ForEach(CGameInstance* self, CGameInstance* other, int32_t target, Body body)
{
    for (With w(self, other, target); w.Next();)
        body(self);
}

// Destroys every instance of each object in turn (their Destroy events run).
void DestroyAll(CGameInstance* self, CGameInstance* other, std::initializer_list<int32_t> objects);

}  // namespace Dungeon
