// The script dunPrint: the level grid as "dungen.png", one pixel a cell: black rock, white floor,
// red walls. Nothing in the game calls it; it serves looking at levels.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"
#include "Veldora_Colours.h"
#include "Veldora_Dungeon.h"

ScriptValue* cvl_Script_dunPrint(CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t /*argc*/,
                                 ScriptValue** /*args*/)
{
    const CValue grid(static_cast<double>(Dungeon::Grid()));
    const double width = Call(VFunc::ds_grid_width, self, other, {grid}).Real();
    const double height = Call(VFunc::ds_grid_height, self, other, {grid}).Real();
    const CValue surface = Call(VFunc::surface_create, self, other, {CValue(width), CValue(height)});
    Call(VFunc::surface_set_target, self, other, {surface});
    Call(VFunc::draw_clear_alpha, self, other, {CValue(0.0), CValue(1.0)});
    for (int32_t i = 0; Going() && i < width; ++i) {
        for (int32_t j = 0; Going() && j < height; ++j) {
            const double cell = Dungeon::CellAt(i, j);
            if (V_Less(cell, 0))
                continue;
            Graphic_DrawSetColour(V_Less(cell, Dungeon::kWall) ? VColour::white : VColour::red);
            Call(VFunc::draw_point, self, other, {CValue(double(i)), CValue(double(j))});
        }
    }
    Call(VFunc::surface_reset_target, self, other);
    Call(VFunc::surface_save, self, other, {surface, CValue("dungen.png")});
    Call(VFunc::surface_free, self, other, {surface});
    return result;
}
