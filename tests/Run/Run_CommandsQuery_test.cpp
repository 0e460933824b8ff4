// Queries and moves of the instance commands on 16 x 16 bounding boxes.
#include "Run/RunCommandsSupport.h"

#include "Code/Code_Stop.h"

namespace {

using RunCommandsQueryTest = CommandsWorldTest;

TEST_F(RunCommandsQueryTest, ShapeQueriesFindTheFirstMatchOfTheTarget)
{
    const int32_t box = MakeShaped("box");
    const int32_t bare = MakeObject("bare", -1);  // no sprite: no shape
    Prepare();
    CGameInstance* self = Create(box, 0, 0);     // box (0, 0, 15, 15)
    CGameInstance* second = Create(box, 40, 0);  // box (40, 0, 55, 15)
    CGameInstance* shapeless = Create(bare, 100, 100);
    struct Case {
        const char* name;
        std::function<CGameInstance*()> query;
        CGameInstance* expected;
    };
    const Case cases[] = {
        {"point inside", [&] { return Run_CollisionPoint(self, 15.5f, 15.5f, TARGET_ALL, true, false); }, self},
        {"point at right + 1", [&] { return Run_CollisionPoint(self, 16, 5, TARGET_ALL, true, false); }, nullptr},
        {"point, self excluded", [&] { return Run_CollisionPoint(self, 5, 5, box, false, true); }, nullptr},
        {"point by id of self excluded", [&] { return Run_CollisionPoint(self, 5, 5, self->i_id, false, true); },
         nullptr},
        {"point by id", [&] { return Run_CollisionPoint(self, 45, 5, second->i_id, false, true); }, second},
        {"point on shapeless", [&] { return Run_CollisionPoint(self, 100, 100, bare, false, false); }, nullptr},
        {"rectangle on shapeless box",
         [&] { return Run_CollisionRectangle(self, 90, 90, 110, 110, bare, false, false); }, shapeless},
        {"rectangle between", [&] { return Run_CollisionRectangle(self, 20, 0, 39, 10, box, false, false); }, nullptr},
        {"rectangle reversed corners", [&] { return Run_CollisionRectangle(self, 60, 10, 50, 0, box, false, true); },
         second},
        {"ellipse corner outside", [&] { return Run_CollisionEllipse(self, 16, 16, 40, 40, box, false, false); },
         nullptr},
        {"ellipse over centre", [&] { return Run_CollisionEllipse(self, 30, 0, 50, 10, box, false, true); }, second},
        {"flat ellipse as rectangle", [&] { return Run_CollisionEllipse(self, 44, 4, 44.2f, 30, box, false, true); },
         second},
        {"line across", [&] { return Run_CollisionLine(self, 30, 8, 70, 8, box, false, true); }, second},
        {"line above", [&] { return Run_CollisionLine(self, 30, -8, 70, -1, box, false, true); }, nullptr},
        {"vertical line", [&] { return Run_CollisionLine(self, 45, -10, 45, 30, box, false, true); }, second},
        {"instance position", [&] { return Run_InstancePosition(50, 10, TARGET_ALL); }, second},
        {"unknown object", [&] { return Run_InstancePosition(5, 5, 42); }, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.query(), c.expected) << c.name;
    EXPECT_TRUE(Run_PositionMeeting(5, 5, box));
    second->SetDeactivated(1);
    EXPECT_FALSE(Run_PositionMeeting(45, 5, box));
    EXPECT_EQ(Run_InstanceNumber(box), 1);
    EXPECT_EQ(Run_InstanceNumber(second->i_id), 0);
    EXPECT_EQ(Run_InstanceNumber(self->i_id), 1);
}

TEST_F(RunCommandsQueryTest, NearestAndFurthestFindInstancesAtAnyDistanceAndIgnoreMarkedOnes)
{
    const int32_t object = MakeObject("dot", -1);
    Prepare();
    CGameInstance* a = Create(object, 10, 0);
    CGameInstance* b = Create(object, 0, 30);
    CGameInstance* far = Create(object, 20000, 0);
    EXPECT_EQ(Run_InstanceNearest(0, 0, object), a);
    EXPECT_EQ(Run_InstanceFurthest(0, 0, object), far);
    EXPECT_EQ(Run_InstanceNearest(20000, 0, TARGET_ALL), far);
    EXPECT_EQ(Run_InstanceNearest(0, 0, a->i_id), nullptr);
    far->SetMarked(1);
    EXPECT_EQ(Run_InstanceFurthest(0, 0, object), b);
    // The only live instance is far away: it is the nearest, however far.
    a->SetMarked(1);
    b->SetMarked(1);
    far->SetMarked(0);
    EXPECT_EQ(Run_InstanceNearest(0, 0, object), far);
    CGameInstance* further = Create(object, -50000, 0);
    far->SetMarked(1);
    EXPECT_EQ(Run_InstanceNearest(0, 0, object), further);
    EXPECT_EQ(Run_InstanceNearest(1e9f, 1e9f, object), further);
    further->SetMarked(1);
    EXPECT_EQ(Run_InstanceNearest(0, 0, object), nullptr);  // no live instance
}

TEST_F(RunCommandsQueryTest, PlacementTestsPutSelfBack)
{
    const int32_t mover = MakeShaped("mover");
    const int32_t wall = MakeShaped("wall", true);
    const int32_t ghost = MakeShaped("ghost");
    Prepare();
    CGameInstance* self = Create(mover, 0, 0);
    CGameInstance* solid = Create(wall, 100, 0);
    Create(ghost, 0, 100);
    EXPECT_EQ(Run_InstancePlace(self, 90, 0, TARGET_ALL), solid);
    EXPECT_EQ(self->i_x, 0);
    EXPECT_TRUE(Run_PlaceMeeting(self, wall, 85, 0));
    EXPECT_FALSE(Run_PlaceMeeting(self, wall, 84, 0));
    EXPECT_FALSE(Run_PlaceFree(self, 90, 0));
    EXPECT_TRUE(Run_PlaceFree(self, 0, 90));
    EXPECT_FALSE(Run_PlaceEmpty(self, 0, 90));
    EXPECT_EQ(Run_PlaceTest(self, 0, 90, true), Run_PlaceEmpty(self, 0, 90));
    EXPECT_EQ(self->i_y, 0);
}

// An instance whose scale is 0 on either axis (a beam of length 0) meets nothing, although its
// inverted box lies across other boxes; at scale 1 every query finds it.
TEST_F(RunCommandsQueryTest, AMaskSqueezedToNothingMeetsNothing)
{
    const int32_t box = MakeShaped("box");
    const int32_t beam = MakeShaped("beam");
    Prepare();
    CGameInstance* self = Create(box, 0, 0);
    CGameInstance* squeezed = Create(beam, 8, 4);
    const auto queries = [&] {
        return std::vector<CGameInstance*>{
            Run_InstancePlace(self, 0, 0, beam),
            Run_CollisionRectangle(self, 0, 0, 20, 20, beam, false, false),
            Run_CollisionEllipse(self, 0, 0, 20, 20, beam, false, false),
            Run_CollisionLine(self, 0, 8, 20, 8, beam, false, false),
            Run_InstancePlace(squeezed, 8, 4, box),
        };
    };
    const struct {
        float xscale, yscale;
        bool meets;
    } cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}, {0, 0, false}};
    for (const auto& c : cases) {
        squeezed->SetXScale(c.xscale);
        squeezed->SetYScale(c.yscale);
        const std::vector<CGameInstance*> found = queries();
        for (size_t q = 0; q < found.size(); ++q)
            EXPECT_EQ(found[q] != nullptr, c.meets) << c.xscale << " x " << c.yscale << ", query " << q;
    }
}

// A list that stops changing is tested as one array of boxes; every later change of the list or of
// a listed box is seen by the next test, whichever instance of the list (or of a child object) it is.
TEST_F(RunCommandsQueryTest, InstancePlaceSeesEveryChangeOfAListThatHadSettled)
{
    const int32_t mover = MakeShaped("mover");
    const int32_t wall = MakeShaped("wall", true);
    const int32_t pillar = MakeShaped("pillar", true);
    Prepare();
    Object_FindByIndex(pillar)->parentIndex = wall;
    CGameInstance* self = Create(mover, 0, 0);
    CGameInstance* near = Create(wall, 100, 0);  // box (100, 0, 115, 15)
    Create(wall, 300, 0);
    // Settle: the first test sees the list as it stands, the next ones take its boxes.
    for (int32_t i = 0; i < 3; ++i)
        ASSERT_EQ(Run_InstancePlace(self, 90, 0, wall), near) << i;
    ASSERT_NE(Object_FindByIndex(wall)->SettledBoxes(), nullptr);

    struct Step {
        const char* change;
        std::function<void()> apply;
        float x;                    // where self is tested
        std::function<CGameInstance*()> expected;
    };
    CGameInstance* added = nullptr;
    const Step steps[] = {
        {"moved away", [&] { near->SetPosition(140, 0); }, 90, [] { return nullptr; }},
        {"moved back", [&] { near->SetPosition(100, 0); }, 90, [&] { return near; }},
        {"scaled down", [&] { near->SetXScale(0.25f); }, 104, [] { return nullptr; }},
        {"scaled up", [&] { near->SetXScale(2); }, 125, [&] { return near; }},
        {"deactivated", [&] { near->SetDeactivated(1); }, 125, [] { return nullptr; }},
        {"a child's instance added", [&] { added = Create(pillar, 200, 0); }, 190, [&] { return added; }},
        {"the child's instance destroyed", [&] { Run_DestroyInstance(added); }, 190, [] { return nullptr; }},
        {"its mask changed", [&] { near->SetDeactivated(0); near->SetMaskIndex(-1); near->SetSpriteIndex(-1); },
         100, [] { return nullptr; }},
    };
    for (const Step& step : steps) {
        step.apply();
        // Tested three times: changed, then settled, then from the settled boxes.
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(Run_InstancePlace(self, step.x, 0, wall), step.expected()) << step.change << " " << i;
    }
    EXPECT_EQ(self->i_x, 0);
}

// An instance deactivated during the pass stays on the active list until the pass ends: the
// placement tests still meet it, while the target queries already skip it. After the pass it has
// left the list and no test meets it.
TEST_F(RunCommandsQueryTest, PlacementTestsMeetAnInstanceDeactivatedDuringThePass)
{
    const int32_t mover = MakeShaped("mover");
    const int32_t wall = MakeShaped("wall", true);
    Prepare();
    CGameInstance* self = Create(mover, 0, 0);
    CGameInstance* solid = Create(wall, 100, 0);
    solid->SetDeactivated(1);
    Instance_AddActivationChange(solid);
    EXPECT_FALSE(Run_PlaceFree(self, 90, 0));
    EXPECT_FALSE(Run_PlaceEmpty(self, 90, 0));
    EXPECT_EQ(Run_InstancePlace(self, 90, 0, TARGET_ALL), nullptr);
    EXPECT_FALSE(Run_PlaceMeeting(self, wall, 90, 0));
    Run_MoveContact(self, 0, 0, false);
    EXPECT_FLOAT_EQ(self->i_x, 84);

    // A marked instance never meets, whether or not it is deactivated too.
    solid->SetMarked(1);
    EXPECT_TRUE(Run_PlaceFree(self, 90, 0));
    EXPECT_TRUE(Run_PlaceEmpty(self, 90, 0));
    solid->SetMarked(0);

    Instance_ApplyDeferredChanges();
    ASSERT_EQ(m_room->deactivated.first, solid);
    EXPECT_TRUE(Run_PlaceFree(self, 90, 0));
    EXPECT_TRUE(Run_PlaceEmpty(self, 90, 0));
}

TEST_F(RunCommandsQueryTest, MovesStopAtContactAndLeaveOverlaps)
{
    const int32_t mover = MakeShaped("mover");
    const int32_t wall = MakeShaped("wall", true);
    Prepare();
    CGameInstance* self = Create(mover, 0, 0);
    Create(wall, 100, 0);
    Run_MoveContact(self, 0, 0, false);
    EXPECT_FLOAT_EQ(self->i_x, 84);  // box right 99 meets the wall's left 100 one step on
    // Maximum 0 moves at most 1000 steps.
    self->SetPosition(0, 0);
    Run_MoveContact(self, 180, 0, false);
    EXPECT_NEAR(self->i_x, -1000, 0.01);
    self->SetPosition(0, 0);
    Run_MoveContact(self, 0, 10, false);
    EXPECT_FLOAT_EQ(self->i_x, 10);
    // Stuck inside: nothing moves; moving outside leaves the wall.
    self->SetPosition(95, 0);
    Run_MoveContact(self, 0, 0, false);
    EXPECT_FLOAT_EQ(self->i_x, 95);
    EXPECT_FALSE(Run_MoveOutside(self, 180, 3, false));
    EXPECT_FLOAT_EQ(self->i_x, 92);
    EXPECT_TRUE(Run_MoveOutside(self, 180, -1, false));
    EXPECT_FLOAT_EQ(self->i_x, 84);
}

// A move toward contact over a caller's distance ends early at a stop request, where its last
// step put the instance (a step is read once every SUPPORT_STOP_ROUNDS).
TEST_F(RunCommandsQueryTest, AStopRequestEndsALongMoveToContact)
{
    const int32_t mover = MakeShaped("mover");
    const int32_t wall = MakeShaped("wall", true);
    Prepare();
    CGameInstance* self = Create(mover, 0, 0);
    Create(wall, 100000, 0);
    Code_RequestStop(CODE_STOP_SIGNAL);
    Run_MoveContact(self, 0, 1e9f, true);
    Code_ClearStop();
    EXPECT_FLOAT_EQ(self->i_x, static_cast<float>(SUPPORT_STOP_ROUNDS));
    Run_MoveContact(self, 0, 1e9f, true);
    EXPECT_FLOAT_EQ(self->i_x, 100000 - 16);
}

TEST_F(RunCommandsQueryTest, BouncesReverseTheBlockedComponents)
{
    const int32_t mover = MakeShaped("mover");
    const int32_t wall = MakeShaped("wall", true);
    Prepare();
    CGameInstance* self = Create(mover, 0, 0);
    CGameInstance* block = Create(wall, 20, 0);  // blocks only a move to the right
    struct Case {
        const char* name;
        float x, y, hspeed, vspeed;
        float expectedH, expectedV;
    };
    const Case cases[] = {
        {"horizontal wall only", 0, 0, 8, 4, -8, 4},
        {"free both ways", 0, 0, -8, 4, -8, 4},
        {"vertical wall only", 20, -24, 0, 12, 0, -12},
        {"corner only diagonal", 0, -24, 8, 12, -8, -12},
    };
    for (const Case& c : cases) {
        self->SetPosition(c.x, c.y);
        self->i_xprevious = c.x;
        self->i_yprevious = c.y;
        self->SetHSpeed(c.hspeed);
        self->SetVSpeed(c.vspeed);
        Run_Bounce(self, false, false);
        EXPECT_FLOAT_EQ(self->i_hspeed, c.expectedH) << c.name;
        EXPECT_FLOAT_EQ(self->i_vspeed, c.expectedV) << c.name;
    }
    // Advanced: heading straight at the wall turns back.
    self->SetPosition(0, 0);
    self->SetSpeed(0);
    self->SetDirection(0);
    self->SetSpeed(8);
    Run_Bounce(self, true, false);
    EXPECT_NEAR(self->i_direction, 180, 0.01);
    // Open space: no change.
    block->SetMarked(1);
    self->SetDirection(30);
    Run_Bounce(self, true, false);
    EXPECT_NEAR(self->i_direction, 30, 0.01);
}

TEST_F(RunCommandsQueryTest, SnapRoundsHalvesToEvenAndTowardsSetsTheSpeed)
{
    const int32_t object = MakeObject("dot", -1);
    Prepare();
    CGameInstance* self = Create(object, 15, 25);
    Run_SnapInstance(self, 10, 10);
    EXPECT_EQ(self->i_x, 20);
    EXPECT_EQ(self->i_y, 20);
    self->SetPosition(13, 7);
    Run_SnapInstance(self, 0, 4);
    EXPECT_EQ(self->i_x, 13);
    EXPECT_EQ(self->i_y, 8);
    Run_MoveTowardsPoint(self, 13, 18, 5);
    EXPECT_NEAR(self->i_direction, 270, 0.01);
    EXPECT_NEAR(self->i_vspeed, 5, 0.0001);
    EXPECT_NEAR(self->i_hspeed, 0, 0.0001);
}

}  // namespace
