/*
 * Reads level grid cells with a bounds check and destroys the instances of several objects in list
 * order.
 */
#include "Veldora_Dungeon.h"

#include "Veldora_Binding.h"

namespace Dungeon {

double CellAt(int32_t i, int32_t j)
{
    const CValue width = Call(VFunc::ds_grid_width, nullptr, nullptr, {CValue(static_cast<double>(Grid()))});
    const CValue height = Call(VFunc::ds_grid_height, nullptr, nullptr, {CValue(static_cast<double>(Grid()))});
    // Ds_GridGet's result is dereferenced below, so indices outside must leave here; at width 50
    // the last i is 49.
    if (i < 0 || j < 0 || i >= width.Real() || j >= height.Real())
        return kRock;
    return V_Real(*Ds_GridGet(Grid(), i, j));
}

void DestroyAll(CGameInstance* self, CGameInstance* other, std::initializer_list<int32_t> objects)
{
    for (int32_t object : objects)
        ForEach(self, other, object, [](CGameInstance* instance) { Game_InstanceDestroy(instance); });
}

}  // namespace Dungeon
