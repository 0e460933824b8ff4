// The motion, planning, grid, placement and collision builtins of the "Game.." family on real
// instances (16 x 16 boxes): tables of calls with the answers and the places they leave self at,
// argument errors, and a compiled script on both execution paths.
#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <limits>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Function/Function_Data_Structures_Pools.h"
#include "Function/Function_Game.h"
#include "Function/GameWorldTestSupport.h"
#include "Motion/Motion_Grid.h"
#include "Motion/Motion_Planner.h"
#include "Path/Path_Main.h"
#include "Support/Support_DSGrid.h"

namespace {

using GameMotionTest = GameWorldTest;

// A call made with self placed at (x, y) facing `direction`; the answer and where self ends up.
struct MoveCase {
    const char* name;
    std::vector<ScriptValue> args;
    float x, y, direction;
    double answer;  // -999: not checked
    float endX, endY;
    const char* error = nullptr;  // part of the report, nullptr for none
};

TEST_P(GameMotionTest, MovesAndPlacesSelfAmongSolidInstances)
{
    const int32_t mover = MakeShaped("obj_mover", false);
    const int32_t wall = MakeShaped("obj_wall", true);
    const int32_t ghost = MakeShaped("obj_ghost", false);
    Prepare();
    CGameInstance* self = Create(mover, 0, 0);
    CGameInstance* block = Create(wall, 100, 0);
    CGameInstance* shade = Create(ghost, 0, 100);
    const double blockId = block->i_id;

    std::vector<MoveCase> cases;
    // Snapping to the nearest multiple; a cell of 0 or less leaves the coordinate.
    cases.push_back({"move_snap", {R(32), R(32)}, 47, 49, 0, 0, 32, 64});
    cases.push_back({"move_snap", {R(0), R(-5)}, 47, 49, 0, 0, 47, 49});
    // Up to contact with the wall (its box starts at 100); nothing when already in contact.
    cases.push_back({"move_contact_solid", {R(0), R(0)}, 0, 0, 0, 0, 84, 0});
    cases.push_back({"move_contact_solid", {R(0), R(10)}, 0, 0, 0, 0, 10, 0});
    cases.push_back({"move_contact_solid", {R(0), R(0)}, 90, 0, 0, 0, 90, 0});
    // Without anything in the way at most 1000 one-pixel steps.
    cases.push_back({"move_contact_solid", {R(90), R(-1)}, 0, 0, 0, 0, 0, -1000});
    // The ghost is not solid: move_contact_all stops at it, move_contact_solid does not.
    cases.push_back({"move_contact_all", {R(270), R(50)}, 0, 60, 0, 0, 0, 84});
    cases.push_back({"move_contact_solid", {R(270), R(50)}, 0, 60, 0, 0, 0, 110});
    // Out of contact, and move_contact choosing that way when self overlaps the wall.
    cases.push_back({"move_outside_solid", {R(180), R(100)}, 95, 0, 0, 0, 84, 0});
    cases.push_back({"move_contact", {R(180)}, 95, 0, 0, 0, 84, 0});
    cases.push_back({"move_contact", {R(0)}, 50, 0, 0, 0, 84, 0});
    // Motion vectors.
    cases.push_back({"motion_set", {R(90), R(5)}, 0, 0, 0, 0, 0, 0});
    cases.push_back({"move_towards_point", {R(30), R(-40), R(10)}, 0, 0, 0, 0, 0, 0});
    // Distances from self's box (0..15).
    cases.push_back({"distance_to_point", {R(20), R(5)}, 0, 0, 0, 5, 0, 0});
    cases.push_back({"distance_to_point", {R(15), R(15)}, 0, 0, 0, 0, 0, 0});
    cases.push_back({"distance_to_point", {R(18), R(19)}, 0, 0, 0, 5, 0, 0});
    cases.push_back({"distance_to_object", {R(-1)}, 0, 0, 0, 1000000, 0, 0});
    cases.push_back({"distance_to_object", {R(wall + 0.9)}, 0, 0, 0, 85, 0, 0});  // truncated
    cases.push_back({"distance_to_object", {R(-3)}, 84, 0, 0, 1, 84, 0});         // side by side
    cases.push_back({"distance_to_object", {R(-3)}, 85, 0, 0, 0, 85, 0});         // touching
    cases.push_back({"distance_to_object", {R(blockId)}, 100, 40, 0, 25, 100, 40});
    cases.push_back({"distance_to_object", {R(blockId)}, 0, 97, 0, std::sqrt(85.0 * 85 + 82 * 82), 0, 97});
    cases.push_back({"distance_to_object", {R(99)}, 0, 0, 0, 1000000, 0, 0});
    // Places.
    cases.push_back({"place_free", {R(90), R(0)}, 0, 0, 0, 0, 0, 0});
    cases.push_back({"place_free", {R(0), R(100)}, 0, 0, 0, 1, 0, 0});
    cases.push_back({"place_empty", {R(0), R(100)}, 0, 0, 0, 0, 0, 0});
    cases.push_back({"place_empty", {R(40), R(40)}, 0, 0, 0, 1, 0, 0});
    cases.push_back({"place_meeting", {R(0), R(90), R(ghost)}, 0, 0, 0, 1, 0, 0});
    cases.push_back({"place_meeting", {R(0), R(90), R(wall)}, 0, 0, 0, 0, 0, 0});
    cases.push_back({"place_meeting", {R(90), R(0), R(blockId)}, 0, 0, 0, 1, 0, 0});
    cases.push_back({"place_meeting", {R(0), R(0), R(-1)}, 0, 0, 0, 0, 0, 0});  // self never meets itself
    cases.push_back({"place_meeting", {R(90), R(0), R(-3)}, 0, 0, 0, 1, 0, 0});
    cases.push_back({"place_snapped", {R(16), R(16)}, 32.0005f, 48, 0, 1, 32.0005f, 48});
    cases.push_back({"place_snapped", {R(16), R(16)}, 32.002f, 48, 0, 0, 32.002f, 48});
    cases.push_back({"place_snapped", {R(0), R(0)}, 3.3f, 1.1f, 0, 1, 3.3f, 1.1f});
    // Planner steps: straight to a goal within reach, a step short of it, blocked by the wall.
    cases.push_back({"mp_linear_step", {R(3), R(4), R(10), R(0)}, 0, 0, 0, 1, 3, 4});
    cases.push_back({"mp_linear_step", {R(30), R(40), R(5), R(0)}, 0, 0, 0, 0, 3, 4});
    cases.push_back({"mp_linear_step", {R(95), R(0), R(20), R(0)}, 80, 0, 0, 1, 80, 0});
    cases.push_back({"mp_linear_step", {R(0), R(0), R(1), R(0)}, 0, 0, 0, 1, 0, 0});
    cases.push_back({"mp_linear_step_object", {R(95), R(0), R(20), R(ghost)}, 80, 0, 0, 1, 95, 0});
    // The potential step facing the goal moves straight toward it.
    cases.push_back({"mp_potential_step", {R(50), R(0), R(10), R(0)}, 0, 0, 0, 0, 10, 0});
    cases.push_back({"mp_potential_step", {R(5), R(0), R(10), R(0)}, 0, 0, 0, 1, 5, 0});
    // Facing away: the first free direction within 30 degrees of its own, going outward from the
    // goal direction (0 - 150 before 0 + 150).
    cases.push_back({"mp_potential_step", {R(50), R(0), R(10), R(0)}, 0, 0, 180, 0, -8.660254f, 5});
    // Argument errors.
    cases.push_back({"move_snap", {R(1)}, 5, 5, 0, -999, 5, 5, "Illegal argument count"});
    cases.push_back({"place_free", {S("1"), R(0)}, 5, 5, 0, -999, 5, 5, "FATAL"});
    cases.push_back({"mp_potential_step", {R(1), R(2), R(3), S("x")}, 5, 5, 0, -999, 5, 5, "FATAL"});
    cases.push_back({"mp_linear_path",
                     {R(9), R(1), R(2), R(3), R(0)},
                     5,
                     5,
                     0,
                     0,
                     5,
                     5,
                     "Trying to assign to a non-existing path."});

    for (size_t k = 0; k < cases.size(); ++k) {
        MoveCase& c = cases[k];
        SCOPED_TRACE("case " + std::to_string(k) + ": " + c.name);
        self->SetPosition(c.x, c.y);
        self->SetSpeed(0);
        self->SetDirection(c.direction);
        self->i_xprevious = c.x;
        self->i_yprevious = c.y;
        const double answer = Answer(self, c.name, std::move(c.args));
        if (c.answer != -999) {
            EXPECT_FLOAT_EQ(answer, c.answer);
        }
        EXPECT_NEAR(self->i_x, c.endX, 0.01);
        EXPECT_NEAR(self->i_y, c.endY, 0.01);
        const std::string error = TakeError();
        if (c.error == nullptr) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    (void)shade;

    // Directions and speeds the moves left.
    self->SetPosition(0, 0);
    Answer(self, "motion_set", {R(90), R(5)});
    EXPECT_FLOAT_EQ(self->i_vspeed, -5);
    Answer(self, "motion_add", {R(0), R(5)});
    EXPECT_FLOAT_EQ(self->i_hspeed, 5);
    EXPECT_FLOAT_EQ(self->i_direction, 45);
    Answer(self, "move_towards_point", {R(30), R(-40), R(10)});
    EXPECT_FLOAT_EQ(self->i_hspeed, 6);
    EXPECT_FLOAT_EQ(self->i_vspeed, -8);
    // Bounces: off the solid wall to the right; the ghost below counts only for move_bounce_all.
    self->SetPosition(80, 0);
    self->SetHSpeed(5);
    self->SetVSpeed(0);
    Answer(self, "move_bounce_solid", {R(0)});
    EXPECT_FLOAT_EQ(self->i_hspeed, -5);
    self->SetPosition(0, 80);
    self->SetHSpeed(0);
    self->SetVSpeed(5);
    Answer(self, "move_bounce", {R(0)});
    EXPECT_FLOAT_EQ(self->i_vspeed, 5);
    Answer(self, "move_bounce_all", {R(0)});
    EXPECT_FLOAT_EQ(self->i_vspeed, -5);
    // Paths: started with its speed, end action and relative flag; path_end leaves it.
    const int32_t path = Path_Add();
    Path_Get(path)->SetPoints({{0, 0, 100}, {50, 0, 100}});
    Answer(self, "path_start", {R(path + 0.2), R(3), R(1), R(0)});
    EXPECT_EQ(self->i_pathindex, path);
    EXPECT_EQ(self->i_pathspeed, 3);
    EXPECT_EQ(self->i_pathend, 1);
    Answer(self, "path_end", {});
    EXPECT_EQ(self->i_pathindex, -1);
    Answer(self, "path_start", {R(path + 5), R(3), R(0), R(1)});
    EXPECT_EQ(self->i_pathindex, -1);
    Answer(self, "mp_potential_settings", {R(0.5), R(0), R(-3), R(0)});
    EXPECT_EQ(Motion_GetPotentialSettings().maxRotation, 1);
    EXPECT_FALSE(Motion_GetPotentialSettings().onSpot);
    EXPECT_EQ(TakeError(), "");
}

TEST_P(GameMotionTest, CollisionQueriesFindTheFirstTargetInstance)
{
    const int32_t a = MakeShaped("obj_a", false);
    const int32_t b = MakeShaped("obj_b", true);
    Prepare();
    CGameInstance* self = Create(a, 0, 0);
    CGameInstance* first = Create(b, 40, 0);
    CGameInstance* second = Create(b, 80, 0);
    const double selfId = self->i_id, firstId = first->i_id, secondId = second->i_id;
    struct Case {
        const char* name;
        std::vector<ScriptValue> args;
        double answer;
    };
    std::vector<Case> cases;
    cases.push_back({"collision_point", {R(45), R(5), R(b), R(1), R(0)}, firstId});
    cases.push_back({"collision_point", {R(5), R(5), R(-1), R(0), R(0)}, -4});  // -1 names no object
    cases.push_back({"collision_point", {R(5), R(5), R(-3), R(0), R(0)}, selfId});
    cases.push_back({"collision_point", {R(5), R(5), R(-3), R(0), R(1)}, -4});  // not me
    cases.push_back({"collision_point", {R(5), R(5), R(selfId), R(0), R(1)}, -4});
    cases.push_back({"collision_rectangle", {R(50), R(0), R(90), R(4), R(b), R(0), R(0)}, firstId});
    cases.push_back({"collision_rectangle", {R(56), R(0), R(79), R(4), R(-3), R(0), R(0)}, -4});
    cases.push_back({"collision_rectangle", {R(56), R(0), R(80), R(4), R(secondId), R(0), R(0)}, secondId});
    cases.push_back({"collision_circle", {R(88), R(8), R(0), R(-3), R(0), R(0)}, secondId});  // radius 0
    cases.push_back({"collision_circle", {R(88), R(30), R(13.9), R(-3), R(0), R(0)}, -4});
    cases.push_back({"collision_circle", {R(88), R(30), R(15), R(-3), R(0), R(0)}, secondId});
    // Shapes too big for the integer box: every instance lies inside.
    const double inf = std::numeric_limits<double>::infinity();
    cases.push_back({"collision_circle", {R(0), R(0), R(inf), R(b), R(0), R(0)}, firstId});
    cases.push_back({"collision_circle", {R(0), R(0), R(inf), R(b), R(1), R(0)}, firstId});
    cases.push_back({"collision_circle", {R(-1e30), R(1e30), R(1e31), R(b), R(1), R(0)}, firstId});
    cases.push_back({"collision_ellipse", {R(-inf), R(-inf), R(inf), R(inf), R(b), R(1), R(0)}, firstId});
    cases.push_back({"collision_ellipse", {R(20), R(0), R(100), R(16), R(b), R(0), R(0)}, firstId});
    // Boxes that overlap only where the ellipse has curved away (the box's corner at (40, 0) lies
    // outside): no collision; a slightly larger ellipse takes the corner in.
    cases.push_back({"collision_ellipse", {R(0), R(-40), R(44), R(4), R(b), R(0), R(0)}, -4});
    cases.push_back({"collision_ellipse", {R(0), R(-40), R(50), R(10), R(b), R(0), R(0)}, firstId});
    cases.push_back({"collision_line", {R(0), R(30), R(100), R(30), R(-3), R(0), R(0)}, -4});
    cases.push_back({"collision_line", {R(20), R(8), R(100), R(8), R(-3), R(0), R(1)}, firstId});
    cases.push_back({"position_empty", {R(30), R(5)}, 1});
    cases.push_back({"position_empty", {R(85), R(5)}, 0});
    cases.push_back({"position_meeting", {R(85), R(5), R(b)}, 1});
    cases.push_back({"position_meeting", {R(5), R(5), R(-1)}, 1});
    cases.push_back({"position_meeting", {R(5), R(5), R(b)}, 0});
    for (size_t k = 0; k < cases.size(); ++k) {
        Case& c = cases[k];
        EXPECT_EQ(Answer(self, c.name, std::move(c.args)), c.answer) << "case " << k << ": " << c.name;
        EXPECT_EQ(TakeError(), "") << "case " << k;
    }
    EXPECT_EQ(Answer(self, "collision_point", {R(45), R(5), R(b), R(1)}), 0);
    EXPECT_NE(TakeError().find("Illegal argument count"), std::string::npos);
}

TEST_P(GameMotionTest, GridsBlockInstancesAndPlanPaths)
{
    const int32_t a = MakeShaped("obj_a", false);
    const int32_t wall = MakeShaped("obj_wall", true);
    Prepare();
    CGameInstance* self = Create(a, 0, 0);
    Create(wall, 32, 0);
    Create(wall, 32, 16);
    const int32_t path = Path_Add();

    const double grid = Answer(self, "mp_grid_create", {R(0), R(0), R(4), R(3), R(16), R(16)});
    EXPECT_EQ(grid, 0);
    Answer(self, "mp_grid_add_instances", {R(grid), R(wall), R(0)});
    EXPECT_EQ(Answer(self, "mp_grid_get_cell", {R(grid), R(2), R(1)}), -1);
    EXPECT_EQ(Answer(self, "mp_grid_get_cell", {R(grid), R(2), R(2)}), 0);
    EXPECT_EQ(Answer(self, "mp_grid_get_cell", {R(grid), R(9), R(2)}), -1);
    EXPECT_EQ(Answer(self, "mp_grid_get_cell", {R(5), R(0), R(0)}), -1);
    EXPECT_EQ(Answer(self, "mp_grid_path", {R(grid), R(path), R(8), R(8), R(56), R(8), R(0)}), 1);
    EXPECT_EQ(Path_Get(path)->GetNumber(), 8);  // start, 6 cell centres round the wall, goal
    EXPECT_EQ(Path_Get(path)->GetPoint(3).x, 24);
    EXPECT_EQ(Path_Get(path)->GetPoint(3).y, 40);
    Answer(self, "mp_grid_add_rectangle", {R(grid), R(0), R(40), R(63), R(47)});
    EXPECT_EQ(Answer(self, "mp_grid_path", {R(grid), R(path), R(8), R(8), R(56), R(8), R(1)}), 0);
    EXPECT_EQ(Path_Get(path)->GetNumber(), 8);  // untouched
    EXPECT_EQ(Answer(self, "mp_grid_path", {R(grid), R(path + 1), R(8), R(8), R(56), R(8), R(1)}), 0);
    EXPECT_NE(TakeError().find("Trying to assign to a non-existing path."), std::string::npos);
    // Copied out: the ds_grid must have the same size.
    CDS_Grid* target = new CDS_Grid(4, 3);
    const int32_t dsGrid = Ds_GridTable().NewIndex();
    Ds_GridTable().Store(dsGrid, target);
    Answer(self, "mp_grid_to_ds_grid", {R(grid), R(dsGrid)});
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(target->Get(2, 0)->real, -1);
    EXPECT_EQ(target->Get(1, 0)->real, 0);
    Answer(self, "mp_grid_to_ds_grid", {R(grid), R(dsGrid + 1)});
    EXPECT_NE(TakeError().find("Invalid source or destination grid"), std::string::npos);
    target->SetSize(3, 3);
    Answer(self, "mp_grid_to_ds_grid", {R(grid), R(dsGrid)});
    EXPECT_NE(TakeError().find("Error, grid sizes do not match (mp_grid_to_ds_grid) "), std::string::npos);
    delete Ds_GridTable().Release(dsGrid);
    // Bad sizes are refused with a report; the id is -1.
    EXPECT_EQ(Answer(self, "mp_grid_create", {R(0), R(0), R(4), R(3), R(0), R(16)}), -1);
    EXPECT_NE(TakeError(), "");
    // Drawing a grid (nothing is shown without a window) and a missing one do not fail.
    Answer(self, "mp_grid_draw", {R(grid)});
    Answer(self, "mp_grid_draw", {R(grid + 9)});
    EXPECT_EQ(TakeError(), "");
    Answer(self, "mp_grid_destroy", {R(grid)});
    EXPECT_EQ(MotionGrid_Get(0), nullptr);
    EXPECT_EQ(TakeError(), "");

    // Planner paths leave self where it was.
    self->SetPosition(0, 40);
    EXPECT_EQ(Answer(self, "mp_linear_path", {R(path), R(0), R(100), R(20), R(0)}), 1);
    EXPECT_EQ(Path_Get(path)->GetNumber(), 4);  // 40, 60, 80 and the goal
    EXPECT_EQ(self->i_y, 40);
    EXPECT_EQ(Answer(self, "mp_potential_path", {R(path), R(100), R(40), R(10), R(4), R(0)}), 1);
    EXPECT_EQ(self->i_x, 0);
    EXPECT_EQ(Answer(self, "mp_potential_path", {R(path), R(100), R(40), R(10), R(0.5), R(0)}), 0);
    EXPECT_EQ(TakeError(), "");
}

TEST_P(GameMotionTest, EnclosedInstanceGivesUpItsPotentialPath)
{
    const int32_t a = MakeShaped("obj_a", false);
    const int32_t wall = MakeShaped("obj_wall", true);
    Prepare();
    CGameInstance* self = Create(a, 100, 100);
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx != 0 || dy != 0)
                Create(wall, 100.0f + 17 * dx, 100.0f + 17 * dy);
        }
    }
    // Every way is blocked: a step turns on the spot by the maximum rotation.
    self->SetDirection(10);
    EXPECT_EQ(Answer(self, "mp_potential_step", {R(400), R(100), R(4), R(0)}), 0);
    EXPECT_FLOAT_EQ(self->i_direction, 40);
    EXPECT_EQ(self->i_x, 100);
    const int32_t path = Path_Add();
    // Every direction is blocked: it turns on the spot until it has turned a full circle, then
    // gives up instead of adding points for ever.
    EXPECT_EQ(Answer(self, "mp_potential_path", {R(path), R(400), R(100), R(4), R(100), R(0)}), 0);
    EXPECT_LT(Path_Get(path)->GetNumber(), 20);
    EXPECT_EQ(self->i_x, 100);
    EXPECT_EQ(Answer(self, "mp_linear_path", {R(path), R(400), R(100), R(4), R(0)}), 0);
    EXPECT_EQ(TakeError(), "");
}

TEST_P(GameMotionTest, CompiledScriptsPlanAndMeet)
{
    const int32_t a = MakeShaped("obj_a", false);
    const int32_t wall = MakeShaped("obj_wall", true);
    Prepare();
    CGameInstance* self = Create(a, 0, 0);
    Create(wall, 64, 0);
    // The test world has no builtin variables: positions are read back through the builtins.
    const char* source = "var n; n = 0;"
                         "while (!mp_potential_step(64, 64, 4, false) && n < 100) n += 1;"
                         "world_log(n > 5 && n < 100); world_log(distance_to_point(64, 64) == 0);"
                         "world_log(place_meeting(60, 0, obj_wall)); world_log(place_free(0, 0));"
                         "world_log(collision_line(0, 8, 200, 8, obj_wall, false, true) == instance_find(obj_wall, 0));"
                         "world_log(point_in_circle(3, 4, 0, 0, 5) + rectangle_in_circle(0, 0, 10, 10, 5, 5, 3));"
                         "world_log(mp_grid_create(0, 0, 0, 1, 16, 16));";
    std::string error;
    ASSERT_TRUE(Run(source, self, &error)) << error;
    const std::string tags = std::regex_replace(WorldLog(), std::regex("@[-0-9]+:[0-9]+:[0-9]+"), "");
    EXPECT_EQ(tags, "1;1;1;1;1;3;-1;");
    EXPECT_EQ(self->i_x, 64);
    EXPECT_EQ(self->i_y, 64);
    EXPECT_NE(TakeError().find("mp_grid_create"), std::string::npos);
    EXPECT_EQ(TakeError(), "");
}

TEST_P(GameMotionTest, EntryPointsOfCompiledScriptsActAsTheBuiltins)
{
    const int32_t a = MakeShaped("obj_a", false);
    const int32_t wall = MakeShaped("obj_wall", true);
    Prepare();
    CGameInstance* self = Create(a, 47, 49);
    Game_MoveSnap(self, 32, 32);
    EXPECT_EQ(self->i_x, 32);
    EXPECT_EQ(self->i_y, 64);
    Game_MotionSet(self, 180, 2);
    EXPECT_FLOAT_EQ(self->i_hspeed, -2);
    const int32_t made = Game_InstanceCreate(32, 64, wall);
    EXPECT_GE(made, FIRST_INSTANCE_ID);
    EXPECT_FALSE(Game_PlaceFree(self, 32, 64));
    EXPECT_TRUE(Game_PlaceFree(self, 100, 64));
    EXPECT_EQ(Game_InstanceNumber(self, nullptr, wall), 1);
    EXPECT_EQ(Game_InstanceNumber(self, nullptr, TARGET_SELF), 1);
    EXPECT_EQ(Game_InstanceNumber(self, nullptr, TARGET_OTHER), 0);
    EXPECT_EQ(Game_InstanceCreate(0, 0, 99), -1);
    EXPECT_NE(TakeError().find("Creating instance for non-existing object: 99"), std::string::npos);
    Game_InstanceChange(Instance_FindById(made), a, false);
    EXPECT_EQ(Game_InstanceNumber(self, nullptr, a), 2);
    Game_InstanceDestroy(Instance_FindById(made));
    Game_InstanceDestroy(nullptr);
    EXPECT_EQ(Game_InstanceNumber(self, nullptr, a), 1);
    EXPECT_EQ(TakeError(), "");
}

INSTANTIATE_TEST_SUITE_P(Paths, GameMotionTest, testing::Bool(), MiscEngineName);

}  // namespace
