/*
 * Empties a level in a fixed order: instances, grid cells to rock, then the tiles at depth 1000.
 */
#include "Veldora_LevelClear.h"

#include "Veldora_Dungeon.h"

void Dungeon_ClearLevel(CGameInstance* self, CGameInstance* other, std::initializer_list<int32_t> objects)
{
    // Stays 1 while the Destroy events run.
    SetGlobal(VGlobal::clear, 1.0);
    Dungeon::DestroyAll(self, other, objects);
    Call(VFunc::ds_grid_clear, self, other, {CValue(static_cast<double>(Dungeon::Grid())), CValue(Dungeon::kRock)});
    Call(VFunc::tile_layer_delete, self, other, {CValue(1000.0)});
    SetGlobal(VGlobal::clear, 0.0);
}
