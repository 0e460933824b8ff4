// veldora's world, run in-process and seeded: entering the game room sets up the run, carves and
// builds a level whose floor is all reachable, spawns its monsters out of the player's sight, and
// the level flow makes the next level or a new run, also from inside the draw passes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <queue>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Veldora/VeldoraGame.h"
#include "Code/Code_Main.h"
#include "Function/Function_Data_Structures_Typed.h"
#include "Function/Function_Data_Structures_Pools.h"
#include "Function/Function_Game.h"
#include "Veldora_Binding.h"
#include "Veldora_CallNamed.h"
#include "Veldora_Code.h"

namespace {

constexpr int32_t kSize = 100;
constexpr double kRock = -1, kFloor = 0, kWall = 10;
constexpr int32_t kMonsterValue[7] = {0, 5, 6, 15, 8, 7, 10};  // by object index 1 to 6

class VeldoraWorldTest : public VeldoraGameTest {
protected:
    // Runs a script with the control as self and other, keeping what it prints.
    void RunScript(CompiledScriptFunction script)
    {
        testing::internal::CaptureStdout();
        CallScript(script, Control(), Control());
        m_output += testing::internal::GetCapturedStdout();
    }
    static double G(VGlobal::Id global) { return V_Real(Global(global)); }
    static double Cell(int32_t i, int32_t j)
    {
        return V_Real(*Ds_GridGet(static_cast<int32_t>(G(VGlobal::DUNGEON)), i, j));
    }
    // The instances of an object not marked for deletion.
    static std::vector<CGameInstance*> Live(int32_t object)
    {
        std::vector<CGameInstance*> live = InstancesOf(object);
        live.erase(std::remove_if(live.begin(), live.end(), [](CGameInstance* at) { return at->i_marked != 0; }),
                   live.end());
        return live;
    }
    static CGameInstance* Control()
    {
        const std::vector<CGameInstance*> controls = InstancesOf(VObject::control);
        return controls.size() == 1 ? controls[0] : nullptr;
    }
    static std::vector<CGameInstance*> Walls()
    {
        std::vector<CGameInstance*> walls = InstancesOf(VObject::obj_wall1);
        const std::vector<CGameInstance*> thin = InstancesOf(VObject::obj_wall_thin);
        walls.insert(walls.end(), thin.begin(), thin.end());
        return walls;
    }
    static std::vector<CGameInstance*> Monsters()
    {
        std::vector<CGameInstance*> monsters;
        for (int32_t kind = VObject::obj_skeleton; kind <= VObject::obj_wraith; ++kind) {
            const std::vector<CGameInstance*> some = InstancesOf(kind);
            monsters.insert(monsters.end(), some.begin(), some.end());
        }
        return monsters;
    }
    static void DestroyMonsters()
    {
        for (CGameInstance* monster : Monsters())
            Game_InstanceDestroy(monster);
    }
    // The number of live structures of a kind among the first ids.
    static int32_t CountStructures(int32_t kind)
    {
        int32_t count = 0;
        for (int32_t id = 0; id < 200; ++id)
            count += Ds_Exists(kind, id) ? 1 : 0;
        return count;
    }
    static int32_t CountParticleSystems()
    {
        int32_t count = 0;
        for (int32_t id = 0; id < 200; ++id)
            count += V_True(CallNamed("part_system_exists", nullptr, nullptr, {CValue(double(id))}).Value()) ? 1 : 0;
        return count;
    }
    static int32_t CountParticleTypes()
    {
        int32_t count = 0;
        for (int32_t id = 0; id < 400; ++id)
            count += V_True(CallNamed("part_type_exists", nullptr, nullptr, {CValue(double(id))}).Value()) ? 1 : 0;
        return count;
    }
    // The lines printed so far that are a number of milliseconds.
    int32_t TimingLines() const
    {
        static const std::regex kLine("[0-9]+(\\.[0-9]+)? ms");
        int32_t count = 0;
        size_t start = 0;
        while (start <= m_output.size()) {
            size_t end = m_output.find('\n', start);
            if (end == std::string::npos)
                end = m_output.size();
            count += std::regex_match(m_output.substr(start, end - start), kLine) ? 1 : 0;
            start = end + 1;
        }
        return count;
    }

    // The spawn cell's top-left corner, in cells.
    static int32_t SpawnCellX() { return static_cast<int32_t>(std::floor(G(VGlobal::spawnx))); }
    static int32_t SpawnCellY() { return static_cast<int32_t>(std::floor(G(VGlobal::spawny))); }

    // The level's shape: rock edges, carved blocks, reachable floor, thin walls and floor tiles.
    void ExpectSoundLevel()
    {
        for (int32_t k = 0; k < kSize; ++k) {
            ASSERT_EQ(Cell(99, k), kRock) << "column 99, row " << k;
            ASSERT_EQ(Cell(k, 99), kRock) << "row 99, column " << k;
        }
        // A block centred on an even cell was carved when its centre is floor (at least) or when
        // its 3 x 3 holds no rock (at most: a lone wall in open floor looks like a pillar).
        int32_t surely = 0, maybe = 0;
        for (int32_t i = 2; i < kSize - 2; i += 2) {
            for (int32_t j = 2; j < kSize - 2; j += 2) {
                bool noRock = true;
                for (int32_t di = -1; di <= 1; ++di)
                    for (int32_t dj = -1; dj <= 1; ++dj)
                        noRock = noRock && Cell(i + di, j + dj) != kRock;
                surely += Cell(i, j) == kFloor ? 1 : 0;
                maybe += noRock ? 1 : 0;
            }
        }
        EXPECT_LE(surely, 108);
        EXPECT_GE(maybe, 101);

        // Every floor cell is reached from the spawn cell through floor (the spawn cell may hold a
        // pillar whose wall was removed).
        std::vector<bool> seen(kSize * kSize, false);
        std::queue<std::pair<int32_t, int32_t>> open;
        open.emplace(SpawnCellX(), SpawnCellY());
        seen[SpawnCellX() * kSize + SpawnCellY()] = true;
        while (!open.empty()) {
            const auto [i, j] = open.front();
            open.pop();
            static constexpr int32_t kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& step : kSteps) {
                const int32_t ni = i + step[0], nj = j + step[1];
                if (ni < 0 || nj < 0 || ni >= kSize || nj >= kSize || seen[ni * kSize + nj] || Cell(ni, nj) != kFloor)
                    continue;
                seen[ni * kSize + nj] = true;
                open.emplace(ni, nj);
            }
        }
        int32_t floor = 0;
        for (int32_t i = 0; i < kSize; ++i) {
            for (int32_t j = 0; j < kSize; ++j) {
                if (Cell(i, j) != kFloor)
                    continue;
                ++floor;
                EXPECT_TRUE(seen[i * kSize + j]) << "floor cell (" << i << ", " << j << ") is walled off";
            }
        }
        EXPECT_GT(floor, 300);

        for (CGameInstance* wall : InstancesOf(VObject::obj_wall_thin)) {
            const int32_t i = static_cast<int32_t>(wall->i_x) / 32, j = static_cast<int32_t>(wall->i_y) / 32;
            EXPECT_GT(j, 0);
            EXPECT_EQ(Cell(i, j - 1), kFloor);
            EXPECT_EQ(Cell(i, j + 1), kFloor);
            EXPECT_EQ(wall->i_depth, -(wall->i_y + 16));
        }
        int32_t walls = 0;
        for (CGameInstance* wall : InstancesOf(VObject::obj_wall1)) {
            const int32_t i = static_cast<int32_t>(wall->i_x) / 32, j = static_cast<int32_t>(wall->i_y) / 32;
            ++walls;
            EXPECT_EQ(Cell(i, j), kWall);
            EXPECT_EQ(wall->i_depth, -wall->i_y);
            EXPECT_EQ(wall->i_imagespeed, 0);
            // Frame 0 exactly when rock lies below.
            EXPECT_EQ(wall->i_imageindex == 0, Cell(i, j + 1) == kRock) << "wall at (" << i << ", " << j << ")";
        }
        EXPECT_GT(walls, 200);

        // A floor tile at depth 1000 on every floor and wall cell, none on rock.
        for (int32_t i = 0; i < kSize; ++i) {
            for (int32_t j = 0; j < kSize; ++j) {
                const double tile = CallNamed("tile_layer_find", nullptr, nullptr,
                                              {CValue(1000.0), CValue(i * 32 + 16.0), CValue(j * 32 + 16.0)})
                                        .Real();
                ASSERT_EQ(tile >= 0, Cell(i, j) != kRock) << "tile at cell (" << i << ", " << j << ")";
            }
        }
    }

    // Monsters of the level's three kinds, none in the spawn cell's sight within 200 pixels; the
    // budget spent counted with each monster's value times `factor`.
    double ExpectSoundMonsters(double factor)
    {
        std::set<int32_t> kinds;
        for (int32_t k = 0; k < 3; ++k) {
            const double kind = V_Real(ArrayRead(Global(VGlobal::dungeonmonster), k));
            EXPECT_GE(kind, 1);
            EXPECT_LE(kind, 6);
            kinds.insert(static_cast<int32_t>(kind));
        }
        EXPECT_EQ(kinds.size(), 3u);
        double spent = 0;
        const double sx = SpawnCellX() * 32.0, sy = SpawnCellY() * 32.0;
        for (CGameInstance* monster : Monsters()) {
            EXPECT_EQ(kinds.count(monster->i_objindex), 1u) << monster->i_objindex;
            spent += kMonsterValue[monster->i_objindex] * factor;
            const double cx = std::floor(monster->i_xstart / 32) * 32, cy = std::floor(monster->i_ystart / 32) * 32;
            if (std::hypot(cx - sx, cy - sy) > 200)
                continue;
            const double hit = Call(VFunc::collision_line, nullptr, nullptr,
                                    {CValue(cx + 16), CValue(cy + 16), CValue(sx + 16), CValue(sy + 16),
                                     CValue(double(VObject::WALL)), CValue(1.0), CValue(0.0)})
                                   .Real();
            EXPECT_NE(hit, -4) << "monster in sight at (" << cx << ", " << cy << ")";
        }
        return spent;
    }
};

TEST_F(VeldoraWorldTest, EnteringTheGameRoomSetsUpTheRunAndASoundFirstLevel)
{
    GotoGameroom();
    ASSERT_NE(Control(), nullptr);
    EXPECT_EQ(G(VGlobal::level), 1);
    EXPECT_EQ(G(VGlobal::game), 1);
    EXPECT_EQ(G(VGlobal::monsterspawns), 300);
    EXPECT_EQ(G(VGlobal::championrate), 5);
    EXPECT_EQ(G(VGlobal::win), 0);
    EXPECT_EQ(G(VGlobal::killer), -4);
    EXPECT_EQ(TimingLines(), 3) << m_output;

    // The monster table, keyed by object index.
    const int32_t names = static_cast<int32_t>(G(VGlobal::monstername));
    const int32_t values = static_cast<int32_t>(G(VGlobal::monstervalue));
    const struct {
        int32_t kind;
        double value;
        const char* name;
    } kTable[] = {{VObject::obj_skeleton, 5, "Skeleton"}, {VObject::obj_zombie, 6, "Zombie"},
                  {VObject::obj_orc, 15, "Orc"},          {VObject::obj_ghost, 8, "Ghost"},
                  {VObject::obj_elf, 7, "Pesky Elf"},     {VObject::obj_wraith, 10, "Wraith"}};
    for (const auto& row : kTable) {
        EXPECT_EQ(
            Call(VFunc::ds_map_find_value, nullptr, nullptr, {CValue(double(values)), CValue(double(row.kind))}).Real(),
            row.value);
        EXPECT_STREQ(
            Call(VFunc::ds_map_find_value, nullptr, nullptr, {CValue(double(names)), CValue(double(row.kind))}).Text(),
            row.name);
    }

    // The particle system and its types were made after the level (the control comes first).
    EXPECT_TRUE(V_True(CallNamed("part_system_exists", nullptr, nullptr, {CValue(Global(VGlobal::ps_spell))}).Value()));
    for (VGlobal::Id type : {VGlobal::p_blood, VGlobal::p_bone, VGlobal::p_frostblitz, VGlobal::p_rainbow2})
        EXPECT_TRUE(V_True(CallNamed("part_type_exists", nullptr, nullptr, {CValue(Global(type))}).Value()));

    ExpectSoundLevel();
    const double cheapest = ExpectSoundMonsters(1);
    EXPECT_LT(cheapest, 330);
    EXPECT_GE(ExpectSoundMonsters(2), 300);

    const std::vector<CGameInstance*> players = InstancesOf(VObject::obj_player);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0]->i_xstart, G(VGlobal::spawnx) * 32);
    EXPECT_EQ(players[0]->i_ystart, G(VGlobal::spawny) * 32);
    EXPECT_EQ(InstancesOf(VObject::DUNANNOUNCE).size(), 1u);
}

TEST_F(VeldoraWorldTest, TheBudgetCountsChampionsTwice)
{
    GotoGameroom();
    // A rate of 0 makes no champion and 101 only champions (the rate is tested against 0 to 99).
    const struct {
        double rate;
        double factor;
    } kCases[] = {{0, 1}, {101, 2}};
    for (const auto& c : kCases) {
        DestroyMonsters();
        SetGlobal(VGlobal::championrate, c.rate - 2);
        SetGlobal(VGlobal::monsterspawns, 250.0);
        RunScript(cvl_Script_dunNextLevel);
        Step();
        EXPECT_EQ(G(VGlobal::monsterspawns), 300);
        const double spent = ExpectSoundMonsters(c.factor);
        EXPECT_GE(spent, 300) << "rate " << c.rate;
        EXPECT_LT(spent, 330) << "rate " << c.rate;
        ExpectSoundLevel();
    }
}

TEST_F(VeldoraWorldTest, TheBuilderShapesWallsByWhatSurroundsThem)
{
    GotoGameroom();
    // Two corridors (rows 1 and 3, columns 10 to 20) parted by a row of walls, framed by walls; row 0
    // is a wall row with floor below and the grid's edge above.
    CGameInstance* control = Control();
    for (CGameInstance* wall : Walls())
        Game_InstanceDestroy(wall);
    Call(VFunc::tile_layer_delete, nullptr, nullptr, {CValue(1000.0)});
    Step();
    const int32_t grid = static_cast<int32_t>(G(VGlobal::DUNGEON));
    Call(VFunc::ds_grid_clear, nullptr, nullptr, {CValue(double(grid)), CValue(kRock)});
    auto set = [&](int32_t i, int32_t j, double value) {
        const ScriptValue v = ScriptValue::Real(value);
        Ds_GridSet(grid, i, j, &v);
    };
    for (int32_t i = 9; i <= 21; ++i)
        for (int32_t j = 0; j <= 4; ++j)
            set(i, j, (j == 1 || j == 3) && i > 9 && i < 21 ? kFloor : kWall);
    CallScript(cvl_Script_dunBuild, control, control);

    const struct {
        int32_t i, j;
        int32_t object;
        bool frameZero;  // rock below
    } kCases[] = {
        {10, 2, VObject::obj_wall_thin, false}, {15, 2, VObject::obj_wall_thin, false},
        {20, 2, VObject::obj_wall_thin, false}, {9, 2, VObject::obj_wall1, false},   // no wall on its left
        {21, 2, VObject::obj_wall1, false},     {15, 0, VObject::obj_wall1, false},  // row 0 is never thin
        {15, 4, VObject::obj_wall1, true},      {9, 4, VObject::obj_wall1, true},
    };
    std::vector<CGameInstance*> walls = Walls();
    EXPECT_EQ(walls.size(), 13u * 5 - 2 * 11);
    EXPECT_EQ(InstancesOf(VObject::obj_wall_thin).size(), 11u);
    for (const auto& c : kCases) {
        const auto at = std::find_if(walls.begin(), walls.end(), [&](CGameInstance* wall) {
            return wall->i_x == c.i * 32 && wall->i_y == c.j * 32;
        });
        ASSERT_NE(at, walls.end()) << c.i << ", " << c.j;
        EXPECT_EQ((*at)->i_objindex, c.object) << c.i << ", " << c.j;
        if (c.object == VObject::obj_wall_thin) {
            EXPECT_EQ((*at)->i_depth, -(c.j * 32 + 16));
            EXPECT_LE((*at)->i_imageindex, 1);
        } else {
            EXPECT_EQ((*at)->i_imageindex == 0, c.frameZero) << c.i << ", " << c.j;
        }
    }
    for (int32_t i = 8; i <= 22; ++i) {
        for (int32_t j = 0; j <= 5; ++j) {
            const double tile = CallNamed("tile_layer_find", nullptr, nullptr,
                                          {CValue(1000.0), CValue(i * 32 + 16.0), CValue(j * 32 + 16.0)})
                                    .Real();
            EXPECT_EQ(tile >= 0, i >= 9 && i <= 21 && j <= 4) << i << ", " << j;
        }
    }
}

TEST_F(VeldoraWorldTest, NextLevelAndResetChangeTheRun)
{
    GotoGameroom();
    const std::vector<CGameInstance*> before = InstancesOf(VObject::obj_player);
    ASSERT_EQ(before.size(), 1u);
    const int32_t playerId = before[0]->i_id;
    SetGlobal(VGlobal::killer, "Orc");
    SetGlobal(VGlobal::lastkillx, 64.0);

    RunScript(cvl_Script_dunNextLevel);
    EXPECT_EQ(G(VGlobal::level), 2);
    EXPECT_EQ(G(VGlobal::monsterspawns), 360);
    EXPECT_EQ(G(VGlobal::championrate), 7);
    EXPECT_EQ(G(VGlobal::clear), 0);
    EXPECT_STREQ(CValue(Global(VGlobal::killer)).Text(), "Orc");
    EXPECT_EQ(G(VGlobal::lastkillx), 64);
    const std::vector<CGameInstance*> moved = InstancesOf(VObject::obj_player);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0]->i_id, playerId);
    EXPECT_EQ(moved[0]->i_x, G(VGlobal::spawnx) * 32);
    EXPECT_EQ(moved[0]->i_y, G(VGlobal::spawny) * 32);
    Step();
    EXPECT_EQ(TimingLines(), 6);
    ExpectSoundLevel();

    // A cleared level's portal opens once, where the last monster died.
    DestroyMonsters();
    SetGlobal(VGlobal::lastkillx, 320.0);
    SetGlobal(VGlobal::lastkilly, 480.0);
    Steps(3);
    const std::vector<CGameInstance*> portals = InstancesOf(VObject::obj_portal);
    ASSERT_EQ(portals.size(), 1u);
    EXPECT_EQ(portals[0]->i_x, 320);
    EXPECT_EQ(portals[0]->i_y, 480);
    EXPECT_EQ(G(VGlobal::win), 1);

    RunScript(cvl_Script_dunReset);
    Step();
    EXPECT_EQ(G(VGlobal::level), 1);
    EXPECT_EQ(G(VGlobal::win), 0);
    EXPECT_EQ(G(VGlobal::monsterspawns), 300);
    EXPECT_EQ(G(VGlobal::championrate), 5);
    EXPECT_TRUE(InstancesOf(VObject::obj_portal).empty());
    const std::vector<CGameInstance*> fresh = InstancesOf(VObject::obj_player);
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_NE(fresh[0]->i_id, playerId);
    ExpectSoundLevel();
}

TEST_F(VeldoraWorldTest, EnteringTheGameRoomAgainLeavesNoMoreStructures)
{
    GotoGameroom();
    const int32_t grids = CountStructures(DS_KIND_GRID);
    const int32_t maps = CountStructures(DS_KIND_MAP);
    const int32_t lists = CountStructures(DS_KIND_LIST);
    const int32_t systems = CountParticleSystems();
    const int32_t types = CountParticleTypes();
    EXPECT_EQ(systems, 1);
    EXPECT_EQ(types, 20);
    for (int32_t entry = 0; entry < 9; ++entry) {
        Call(VFunc::room_goto, nullptr, nullptr, {CValue(double(VRoom::menuroom))});
        Step();
        GotoGameroom();
    }
    EXPECT_EQ(CountStructures(DS_KIND_GRID), grids);
    EXPECT_EQ(CountStructures(DS_KIND_MAP), maps);
    EXPECT_EQ(CountStructures(DS_KIND_LIST), lists);
    EXPECT_EQ(CountParticleSystems(), systems);
    EXPECT_EQ(CountParticleTypes(), types);
    EXPECT_EQ(G(VGlobal::level), 1);
    EXPECT_EQ(InstancesOf(VObject::control).size(), 1u);
}

// Levels are remade inside the draw passes: the portal's Draw makes the next level and the heads-up
// display's Draw GUI a new run, while the pass still walks the instances and tiles they replace.
// Each is armed for one call.
bool g_nextLevelArmed = false;
bool g_resetArmed = false;
void DrawNextLevel(CGameInstance* self, CGameInstance* other)
{
    if (std::exchange(g_nextLevelArmed, false))
        CallScript(cvl_Script_dunNextLevel, self, other);
    // The rest of the event runs on with its own instance still readable.
    BuiltinSet(self, VName::image_alpha, -1, CValue(0.5));
}
void DrawGuiReset(CGameInstance* self, CGameInstance* other)
{
    if (std::exchange(g_resetArmed, false))
        CallScript(cvl_Script_dunReset, self, other);
    BuiltinSet(self, VName::image_alpha, -1, CValue(0.5));
}

// Points the code of one object event at a test function while it lives.
class EventPatch {
public:
    EventPatch(int32_t codeId, CompiledCodeFunction function) : m_entry{"patched", function, nullptr}
    {
        for (CCode* code = Code_ListHead(); code != nullptr; code = code->next) {
            if (code->codeId == codeId) {
                m_patched.emplace_back(code, code->compiledEntry);
                code->compiledEntry = &m_entry;
            }
        }
    }
    ~EventPatch()
    {
        for (auto& [code, entry] : m_patched)
            code->compiledEntry = entry;
    }
    bool Patched() const { return !m_patched.empty(); }

private:
    CompiledCodeEntry m_entry;
    std::vector<std::pair<CCode*, const CompiledCodeEntry*>> m_patched;
};

TEST_F(VeldoraWorldTest, LevelsChangeSafelyFromTheDrawPasses)
{
    GotoGameroom();
    EventPatch portalDraw(VCode::cvl_Object_obj_portal_Draw_0, DrawNextLevel);
    EventPatch controlGui(VCode::cvl_Object_control_Draw_64, DrawGuiReset);
    ASSERT_TRUE(portalDraw.Patched());
    ASSERT_TRUE(controlGui.Patched());
    // The portal drawn before the floor tiles, and among the walls.
    for (const double depth : {2000.0, -1600.0}) {
        const int32_t portal = Game_InstanceCreate(100, 100, VObject::obj_portal);
        BuiltinSetOn(portal, VName::depth, -1, CValue(depth));
        g_nextLevelArmed = true;
        g_resetArmed = false;
        const double level = G(VGlobal::level);
        Step();
        EXPECT_FALSE(g_nextLevelArmed) << depth;
        EXPECT_EQ(G(VGlobal::level), level + 1) << depth;
        EXPECT_TRUE(Live(VObject::obj_portal).empty()) << depth;
        Step();
        ExpectSoundLevel();
    }
    g_resetArmed = true;
    Step();
    EXPECT_FALSE(g_resetArmed);
    EXPECT_EQ(G(VGlobal::level), 1);
    Steps(2);
    ExpectSoundLevel();
    EXPECT_EQ(TimingLines(), 12);
}

}  // namespace
