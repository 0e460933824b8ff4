// The script dunSpawnEnemies: the three monster kinds of the level, then monsters on floor cells out
// of the spawn cell's sight until the level's budget is spent, some of them champions.
#include "Veldora_Binding.h"
#include "Veldora_CallNamed.h"
#include "Veldora_Code.h"
#include "Veldora_Dungeon.h"

namespace {

constexpr int32_t kKindCount = 6;
constexpr int32_t kLevelKinds = 3;
constexpr double kSafeDistance = 200;  // no monster this close to the spawn cell in its sight
constexpr int32_t kMaxOffset = 32;     // a cell is dropped when no offset below this frees the mask
// A level always has far more qualifying floor than its budget needs; the cap only keeps a broken
// level from hanging the game.
constexpr int64_t kMaxTries = 1000000;

// The three kinds of the level, also stored in dungeonmonster; the list is the caller's to free.
CValue DrawKinds(CGameInstance* self, CGameInstance* other)
{
    CValue list = Call(VFunc::ds_list_create, self, other);
    for (int32_t kind = 1; kind <= kKindCount; ++kind)
        Call(VFunc::ds_list_add, self, other, {list, CValue(double(kind))});
    Call(VFunc::ds_list_shuffle, self, other, {list});
    while (Going() && Call(VFunc::ds_list_size, self, other, {list}).Real() > kLevelKinds)
        Call(VFunc::ds_list_delete, self, other, {list, CValue(0.0)});
    for (int32_t k = 0; k < kLevelKinds; ++k) {
        const CValue kind = Call(VFunc::ds_list_find_value, self, other, {list, CValue(double(k))});
        ScriptValue::SetElement(&Global(VGlobal::dungeonmonster), &kind.Value(), k);
    }
    return list;
}

// Whether a monster may stand on cell (cx, cy): far from the spawn cell, or a wall in the way.
bool OutOfSight(double cx, double cy, CGameInstance* self, CGameInstance* other)
{
    const double sx = V_Real(Global(VGlobal::spawnx)) * Dungeon::kCell;
    const double sy = V_Real(Global(VGlobal::spawny)) * Dungeon::kCell;
    const double distance = Call(VFunc::point_distance, self, other,
                                 {CValue(cx * Dungeon::kCell), CValue(cy * Dungeon::kCell), CValue(sx), CValue(sy)})
                                .Real();
    if (distance > kSafeDistance)
        return true;
    const CValue hit = Call(VFunc::collision_line, self, other,
                            {CValue(cx * Dungeon::kCell + 16), CValue(cy * Dungeon::kCell + 16), CValue(sx + 16),
                             CValue(sy + 16), CValue(double(VObject::WALL)), CValue(1.0), CValue(0.0)});
    return !V_Equal(hit.Real(), -4);
}

// The smallest offset down and right at which self's mask touches no wall, or kMaxOffset.
int32_t FreeOffset(double cx, double cy, CGameInstance* self)
{
    int32_t offset = 0;
    while (offset < kMaxOffset && !Game_PlaceFree(self, static_cast<float>(cx * Dungeon::kCell + offset),
                                                  static_cast<float>(cy * Dungeon::kCell + offset)))
        ++offset;
    return offset;
}

}  // namespace

ScriptValue* cvl_Script_dunSpawnEnemies(CGameInstance* self, CGameInstance* other, ScriptValue* result,
                                        int32_t /*argc*/, ScriptValue** /*args*/)
{
    const CValue kinds = DrawKinds(self, other);
    double spent = 0;
    int64_t tries = 0;
    while (Going() && V_Less(spent, V_Real(Global(VGlobal::monsterspawns)))) {
        if (++tries > kMaxTries) {
            CallNamed(
                "show_debug_message", self, other,
                {CValue("dunSpawnEnemies: no free floor cell found in 1000000 tries; the level keeps fewer monsters")});
            break;
        }
        const auto cx = static_cast<double>(Math_Irandom(99));
        const auto cy = static_cast<double>(Math_Irandom(99));
        if (!V_Equal(Dungeon::CellAt(static_cast<int32_t>(cx), static_cast<int32_t>(cy)), Dungeon::kFloor))
            continue;
        BuiltinSet(self, VName::sprite_index, -1, CValue(double(VSprite::mask_humanoid)));
        BuiltinSet(self, VName::mask_index, -1, CValue(double(VSprite::mask_humanoid)));
        if (!OutOfSight(cx, cy, self, other))
            continue;
        const int32_t offset = FreeOffset(cx, cy, self);
        if (offset >= kMaxOffset)
            continue;
        const CValue kind =
            Call(VFunc::ds_list_find_value, self, other, {kinds, CValue(double(Math_Irandom(kLevelKinds - 1)))});
        const bool champion = V_Less(double(Math_Irandom(99)), V_Real(Global(VGlobal::championrate)));
        const double value =
            Call(VFunc::ds_map_find_value, self, other, {CValue(Global(VGlobal::monstervalue)), kind}).Real();
        spent += champion ? 2 * value : value;
        const int32_t monster =
            Game_InstanceCreate(static_cast<float>(cx * Dungeon::kCell + offset),
                                static_cast<float>(cy * Dungeon::kCell + offset), static_cast<int32_t>(kind.Real()));
        // A failed creation answers -1, which as a target would be self.
        if (champion && monster >= 0)
            Dungeon::ForEach(self, other, monster,
                             [&](CGameInstance* m) { CallScript(cvl_Script_monsterSetChampion, m, self); });
    }
    Call(VFunc::ds_list_destroy, self, other, {kinds});
    return result;
}
