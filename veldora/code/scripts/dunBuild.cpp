// The script dunBuild: a floor tile under every floor and wall cell, a wall on every wall cell, and
// then each wall's shape: thin where a row of walls parts floor above from floor below, else a
// frame chosen by what lies below it.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"
#include "Veldora_Dungeon.h"

namespace {

constexpr double kTileset = VBackground::tileset_1;
constexpr double kTileDepth = 1000;
constexpr int32_t kFloorTiles = 6;  // the first tiles of the tile set's top row

bool WallAt(CGameInstance* wall, double x, double y)
{
    return V_True(
        Call(VFunc::place_meeting, wall, nullptr, {CValue(x), CValue(y), CValue(double(VObject::WALL))}).Value());
}

void ShapeWall(CGameInstance* wall)
{
    const double x = BuiltinGet(wall, VName::x).Real();
    const double y = BuiltinGet(wall, VName::y).Real();
    const bool r = WallAt(wall, x + Dungeon::kCell, y);
    const bool u = WallAt(wall, x, y - Dungeon::kCell);
    const bool l = WallAt(wall, x - Dungeon::kCell, y);
    const bool d = WallAt(wall, x, y + Dungeon::kCell);
    const auto i = static_cast<int32_t>(x / Dungeon::kCell);
    const auto j = static_cast<int32_t>(y / Dungeon::kCell);
    // Outside the grid counts as rock, so a wall in row 0 is never thin.
    if (r && l && !u && !d && V_Equal(Dungeon::CellAt(i, j + 1), Dungeon::kFloor) &&
        V_Equal(Dungeon::CellAt(i, j - 1), Dungeon::kFloor)) {
        Game_InstanceChange(wall, VObject::obj_wall_thin, false);
        const double frames = BuiltinGet(wall, VName::image_number).Real();
        BuiltinSet(wall, VName::image_index, -1, CValue(double(Math_Irandom(static_cast<int32_t>(frames - 1)))));
        BuiltinSet(wall, VName::depth, -1, CValue(-(y + 16)));
        return;
    }
    double frame = 0;
    if (!V_Less(Dungeon::CellAt(i, j + 1), 0)) {
        const double frames = BuiltinGet(wall, VName::image_number).Real();
        frame = Call(VFunc::irandom_range, wall, nullptr, {CValue(1.0), CValue(frames - 1)}).Real();
    }
    BuiltinSet(wall, VName::image_index, -1, CValue(frame));
}

}  // namespace

ScriptValue* cvl_Script_dunBuild(CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t /*argc*/,
                                 ScriptValue** /*args*/)
{
    const CValue grid(static_cast<double>(Dungeon::Grid()));
    const double width = Call(VFunc::ds_grid_width, self, other, {grid}).Real();
    const double height = Call(VFunc::ds_grid_height, self, other, {grid}).Real();
    for (int32_t i = 0; Going() && i < width; ++i) {
        for (int32_t j = 0; Going() && j < height; ++j) {
            const double cell = V_Real(*Ds_GridGet(Dungeon::Grid(), i, j));
            if (!V_Less(cell, Dungeon::kWall))
                Game_InstanceCreate(static_cast<float>(i * Dungeon::kCell), static_cast<float>(j * Dungeon::kCell),
                                    VObject::obj_wall1);
            if (!V_Less(cell, 0)) {
                const double left = static_cast<double>(Math_Irandom(kFloorTiles - 1) * Dungeon::kCell);
                Call(VFunc::tile_add, self, other,
                     {CValue(kTileset), CValue(left), CValue(0.0), CValue(double(Dungeon::kCell)),
                      CValue(double(Dungeon::kCell)), CValue(double(i * Dungeon::kCell)),
                      CValue(double(j * Dungeon::kCell)), CValue(kTileDepth)});
            }
        }
    }
    Dungeon::ForEach(self, other, VObject::WALL, ShapeWall);
    return result;
}
