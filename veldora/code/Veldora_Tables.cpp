/*
 * Turns script numbers into grid cells and drop lists by truncating them, and checks a grid's
 * kind, life and size before freeing it.
 */
#include "Veldora_Tables.h"

#include "Veldora_Binding.h"

const ScriptValue& TableCell(VGlobal::Id table, double id, int32_t row)
{
    return *Ds_GridGet(Game_Trunc(V_Real(Global(table))), Game_Trunc(id), row);
}

bool DropListOf(double quality, VGlobal::Id* list)
{
    static constexpr VGlobal::Id kLists[] = {VGlobal::normaldrops, VGlobal::uncommondrops, VGlobal::raredrops,
                                             VGlobal::uberdrops};
    // Quality 2.9 truncates to 2 and picks index 1, uncommondrops; 0.5 gives -1, and *list is left
    // untouched.
    const int32_t index = Game_Trunc(quality) - 1;
    if (index < 0 || index >= 4)
        return false;
    *list = kLists[index];
    return true;
}

bool FreeTableGrid(VGlobal::Id table, int32_t width, int32_t height)
{
    const ScriptValue& held = Global(table);
    if (held.Kind() != VALUE_REAL)
        return false;
    const int32_t id = Game_Trunc(held.real);
    const CDS_Grid* grid = Ds_GridTable().Get(id);
    if (grid == nullptr || grid->Width() != width || grid->Height() != height)
        return false;
    // The global still holds the freed id, so it needs a new grid before TableCell reads it again.
    return Ds_PoolDestroy(Ds_GridTable(), id);
}
