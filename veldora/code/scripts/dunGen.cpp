// The script dunGen: one dungeon level. A digger walks the grid carving 3 x 3 blocks of floor, the
// rock around the floor becomes wall with a few single pillars on the floor, then the level is
// built and peopled and the player put on the spawn cell.
#include "Veldora_Binding.h"
#include "Veldora_CallNamed.h"
#include "Veldora_Code.h"
#include "Veldora_Dungeon.h"

namespace {

constexpr int32_t kSize = 100;       // the grid's width and height
constexpr double kBudget = 100;      // blocks carved after the first
constexpr int32_t kHalf = 1;         // a block reaches this far from the digger
constexpr double kStep = 2 * kHalf;  // cells a move
constexpr double kPillarLimit = 10;  // the largest 3 x 3 sum a pillar may stand in

double DiggerGet(CGameInstance* digger, const NameRef& name)
{
    return BuiltinGet(digger, name).Real();
}

void CarveBlock(int32_t x, int32_t y, CGameInstance* self, CGameInstance* other)
{
    Call(VFunc::ds_grid_set_region, self, other,
         {CValue(static_cast<double>(Dungeon::Grid())), CValue(double(x - kHalf)), CValue(double(y - kHalf)),
          CValue(double(x + kHalf)), CValue(double(y + kHalf)), CValue(Dungeon::kFloor)});
}

// Moves the digger one step in `dir` (0 right, 1 up, 2 left, 3 down); a step into the margin sends
// it back to its creation cell. False when it was sent back.
bool Move(CGameInstance* digger, double dir)
{
    double x = DiggerGet(digger, VName::x) + Math_LengthdirX(static_cast<float>(kStep), static_cast<float>(90 * dir));
    double y = DiggerGet(digger, VName::y) + Math_LengthdirY(static_cast<float>(kStep), static_cast<float>(90 * dir));
    const bool inside = !(x - kStep < 0 || x + kStep >= kSize || y - kStep < 0 || y + kStep >= kSize);
    if (!inside) {
        x = DiggerGet(digger, VName::xprevious);
        y = DiggerGet(digger, VName::yprevious);
    }
    BuiltinSet(digger, VName::x, -1, CValue(x));
    BuiltinSet(digger, VName::y, -1, CValue(y));
    return inside;
}

// Carves the block under the digger when its centre is still rock; 1 when it did.
double CarveHere(CGameInstance* digger, CGameInstance* other)
{
    const auto x = static_cast<int32_t>(DiggerGet(digger, VName::x));
    const auto y = static_cast<int32_t>(DiggerGet(digger, VName::y));
    if (!V_Equal(Dungeon::CellAt(x, y), Dungeon::kRock))
        return 0;
    CarveBlock(x, y, digger, other);
    return 1;
}

double ChooseDirection()
{
    const ScriptValue dirs[] = {ScriptValue::Real(0), ScriptValue::Real(1), ScriptValue::Real(2), ScriptValue::Real(3)};
    CValue dir;
    ScriptValue::Free(dir.Ptr());
    Math_Choose(dir.Ptr(), 4, dirs);
    return dir.Real();
}

// One turn of the digger: a move, the spawn cell, a block, and now and then a straight run.
double DiggerTurn(CGameInstance* digger, CGameInstance* other)
{
    Move(digger, ChooseDirection());
    SetGlobal(VGlobal::spawnx, DiggerGet(digger, VName::x));
    SetGlobal(VGlobal::spawny, DiggerGet(digger, VName::y));
    double carved = CarveHere(digger, other);
    if (Math_Irandom(19) == 0) {
        const double dir = ChooseDirection();
        const double length = Call(VFunc::irandom_range, digger, other, {CValue(3.0), CValue(7.0)}).Real();
        for (int32_t k = 0; Going() && k < length; ++k) {
            if (!Move(digger, dir))
                break;
            carved += CarveHere(digger, other);
        }
    }
    return carved;
}

// Whether the floor neighbours of (i, j) (of the four) are joined through floor among its eight
// surrounding cells, so that walling the cell cannot cut the floor apart.
bool PillarKeepsFloorJoined(int32_t i, int32_t j)
{
    // The ring clockwise from above; consecutive cells share an edge.
    static constexpr int32_t kRing[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    bool floor[8];
    for (int32_t k = 0; k < 8; ++k)
        floor[k] = V_Equal(Dungeon::CellAt(i + kRing[k][0], j + kRing[k][1]), Dungeon::kFloor);
    // Runs of floor around the ring; the edge neighbours sit at the even places.
    int32_t start = 0;
    while (start < 8 && floor[start])
        ++start;
    if (start == 8)
        return true;
    int32_t run = -1;
    int32_t runs = 0;
    int32_t edgeRun = -1;
    for (int32_t step = 1; step <= 8; ++step) {
        const int32_t k = (start + step) % 8;
        if (!floor[k]) {
            run = -1;
            continue;
        }
        if (run < 0)
            run = runs++;
        if (k % 2 == 0) {
            if (edgeRun >= 0 && edgeRun != run)
                return false;
            edgeRun = run;
        }
    }
    return true;
}

void WallPass(CGameInstance* self, CGameInstance* other)
{
    const CValue grid(static_cast<double>(Dungeon::Grid()));
    for (int32_t i = 0; i < kSize; ++i) {
        for (int32_t j = 0; j < kSize; ++j) {
            const double cell = Dungeon::CellAt(i, j);
            const CValue left(double(i - 1)), top(double(j - 1)), right(double(i + 1)), bottom(double(j + 1));
            if (V_Equal(cell, Dungeon::kRock)) {
                if (V_True(Call(VFunc::ds_grid_value_exists, self, other,
                                {grid, left, top, right, bottom, CValue(Dungeon::kFloor)})
                               .Value()))
                    Dungeon::SetCell(i, j, Dungeon::kWall);
            } else if (V_Equal(cell, Dungeon::kFloor)) {
                const CValue sum = Call(VFunc::ds_grid_get_sum, self, other, {grid, left, top, right, bottom});
                // The draw is made as before; a pillar that would wall floor off is left out.
                if (!V_Less(kPillarLimit, sum.Real()) && Math_Irandom(9) == 0 && PillarKeepsFloorJoined(i, j))
                    Dungeon::SetCell(i, j, Dungeon::kWall);
            }
        }
    }
}

void PrintElapsed(double t0, CGameInstance* self, CGameInstance* other)
{
    const double now = Call(VFunc::get_timer, self, other).Real();
    CValue line = Call(VFunc::string, self, other, {CValue((now - t0) / 1000)});
    V_AddAssign(line.Value(), CValue(" ms").Value());
    CallNamed("show_debug_message", self, other, {line});
}

void PlacePlayer(CGameInstance* self, CGameInstance* other)
{
    const CValue x(V_Real(Global(VGlobal::spawnx)) * Dungeon::kCell);
    const CValue y(V_Real(Global(VGlobal::spawny)) * Dungeon::kCell);
    if (Game_InstanceExists(self, other, VObject::obj_player)) {
        BuiltinSetOn(VObject::obj_player, VName::x, -1, x);
        BuiltinSetOn(VObject::obj_player, VName::y, -1, y);
    } else {
        Game_InstanceCreate(static_cast<float>(x.Real()), static_cast<float>(y.Real()), VObject::obj_player);
    }
}

}  // namespace

ScriptValue* cvl_Script_dunGen(CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t /*argc*/,
                               ScriptValue** /*args*/)
{
    const CValue grid(static_cast<double>(Dungeon::Grid()));
    Call(VFunc::ds_grid_clear, self, other, {grid, CValue(Dungeon::kRock)});
    const double t0 = Call(VFunc::get_timer, self, other).Real();

    const double start = Call(VFunc::round, self, other, {CValue(kSize * 0.5 + kHalf * 0.5)}).Real();
    const int32_t digger =
        Game_InstanceCreate(static_cast<float>(start), static_cast<float>(start), VObject::DUNDIGGER);
    Dungeon::ForEach(self, other, digger, [&](CGameInstance* d) {
        CarveBlock(static_cast<int32_t>(DiggerGet(d, VName::x)), static_cast<int32_t>(DiggerGet(d, VName::y)), d, self);
    });
    double carved = 0;
    while (Going() && V_Less(carved, kBudget)) {
        Dungeon::ForEach(self, other, VObject::DUNDIGGER, [&](CGameInstance* d) {
            if (V_Less(carved, kBudget))
                carved += DiggerTurn(d, self);
        });
    }
    Dungeon::DestroyAll(self, other, {VObject::DUNDIGGER});

    WallPass(self, other);
    PrintElapsed(t0, self, other);
    CallScript(cvl_Script_dunBuild, self, other);
    PrintElapsed(t0, self, other);
    CallScript(cvl_Script_dunSpawnEnemies, self, other);
    PrintElapsed(t0, self, other);

    V_AddAssign(Global(VGlobal::spawnx), 0.5);
    V_AddAssign(Global(VGlobal::spawny), 0.5);
    const CValue onSpawn =
        Call(VFunc::instance_position, self, other,
             {CValue(V_Real(Global(VGlobal::spawnx)) * Dungeon::kCell),
              CValue(V_Real(Global(VGlobal::spawny)) * Dungeon::kCell), CValue(double(VObject::WALL))});
    if (!V_Equal(onSpawn.Real(), -4))
        Dungeon::ForEach(self, other, static_cast<int32_t>(onSpawn.Real()),
                         [](CGameInstance* wall) { Game_InstanceDestroy(wall); });
    SetGlobal(VGlobal::game, 1.0);
    PlacePlayer(self, other);
    Game_InstanceCreate(0, 0, VObject::DUNANNOUNCE);
    return result;
}
