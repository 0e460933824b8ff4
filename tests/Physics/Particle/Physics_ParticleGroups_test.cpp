// Groups: filling shapes on the lattice, contiguous ranges through joins and deletions, slots
// freed and reused, and the group values.
#include "PhysicsParticleTestSupport.h"

#include <cmath>

using namespace PhysicsParticleTest;

TEST(PhysicsParticleGroups, ShapesFillTheLatticeIncludingItsEdge)
{
    struct Case {
        const char* name;
        CParticleShape shape;
        float angle;
        int32_t count;
    };
    const CParticleVec triangle[3] = {{0, 0}, {3, 0}, {0, 3}};
    const Case cases[] = {
        // Half extents 5 m at stride 0.75 m: 13 lattice columns and rows from -4.5 to 4.5.
        {"box", ParticleShape_Box(5, 5), 0, 169},
        // Half extent 3 m is exactly 4 strides: the edge points count.
        {"box edge", ParticleShape_Box(3, 0.75f), 0, 9 * 3},
        // The lattice turns with the group, so the count does not change.
        {"turned box", ParticleShape_Box(5, 5), 0.7f, 169},
        {"circle", ParticleShape_Circle(1.5f), 0, 13},
        // Right triangle of legs 3 m: lattice points with x, y >= 0 and x + y <= 3 (4 strides): 15.
        {"triangle", ParticleShape_Polygon(triangle, 3), 0, 15},
    };
    for (const Case& c : cases) {
        CParticleSystem system = HalfMetre();
        CParticleGroupDef def;
        def.position = {20, -3};
        def.angle = c.angle;
        def.shape = c.shape;
        const int32_t group = system.CreateGroup(def);
        ASSERT_EQ(group, 0) << c.name;
        EXPECT_EQ(system.GroupCount(group), c.count) << c.name;
        EXPECT_EQ(system.Count(), c.count) << c.name;
        EXPECT_NEAR(system.GroupAngle(group), c.angle, 1e-6f) << c.name;
    }
}

TEST(PhysicsParticleGroups, ParticlesTakeTheGroupsMotionColourAndNumber)
{
    CParticleSystem system = HalfMetre();
    CParticleGroupDef def;
    def.position = {1, 2};
    def.linearVelocity = {3, 0};
    def.angularVelocity = 2;
    def.colour = {10, 20, 30, 40};
    def.userData = 7;
    def.shape = ParticleShape_Box(0.75f, 0.1f);  // three particles at x -0.75, 0, 0.75
    ASSERT_EQ(system.CreateGroup(def), 0);
    ASSERT_EQ(system.Count(), 3);
    EXPECT_FLOAT_EQ(system.Position(0).x, 0.25f);
    EXPECT_FLOAT_EQ(system.Position(1).y, 2);
    // v + w x r: the particle 0.75 m right of the centre moves down-right at 2 x 0.75.
    EXPECT_FLOAT_EQ(system.Velocity(2).x, 3);
    EXPECT_FLOAT_EQ(system.Velocity(2).y, 1.5f);
    EXPECT_EQ(system.Colour(1).b, 30);
    EXPECT_EQ(system.UserData(1), 7);
    EXPECT_EQ(system.GroupOf(1), 0);
    EXPECT_FLOAT_EQ(system.GroupMass(0), 3 * system.ParticleMass());
    EXPECT_NEAR(system.GroupCentre(0).x, 1, 1e-6f);
    EXPECT_NEAR(system.GroupAngularVelocity(0), 2, 1e-5f);
    EXPECT_NEAR(system.GroupInertia(0), 2 * system.ParticleMass() * 0.75f * 0.75f, 1e-5f);
}

TEST(PhysicsParticleGroups, DeletionKeepsTheOrderAndEmptiedGroupsFreeTheirSlot)
{
    CParticleSystem system = HalfMetre();
    const int32_t a = Block(system, 0, 0, 0.75f, 0.1f);   // 3 particles: 0..2
    const int32_t b = Block(system, 10, 0, 0.75f, 0.1f);  // 3 particles: 3..5
    CParticleDef single;
    single.position = {-5, -5};
    single.userData = 42;
    ASSERT_EQ(system.CreateParticle(single), 6);
    system.DeleteParticle(1);
    system.DeleteParticle(3);
    system.DeleteParticle(4);
    system.DeleteParticle(5);
    // Marked only: the particles are there until the next step.
    EXPECT_EQ(system.Count(), 7);
    EXPECT_EQ(system.GroupCount(b), 3);
    system.Step(kStep, {}, {}, nullptr);
    ASSERT_EQ(system.Count(), 3);
    EXPECT_FLOAT_EQ(system.Position(0).x, -0.75f);
    EXPECT_FLOAT_EQ(system.Position(1).x, 0.75f);
    EXPECT_EQ(system.UserData(2), 42);
    EXPECT_EQ(system.GroupFirst(a), 0);
    EXPECT_EQ(system.GroupCount(a), 2);
    // The emptied group is gone; its slot reads 0 and is the next one handed out.
    EXPECT_FALSE(system.GroupExists(b));
    EXPECT_EQ(system.GroupCount(b), 0);
    EXPECT_FLOAT_EQ(system.GroupMass(b), 0);
    EXPECT_EQ(Block(system, 20, 0, 0.75f, 0.1f), b);
    EXPECT_EQ(system.GroupFirst(b), 3);
    EXPECT_EQ(system.GroupCount(b), 3);
}

TEST(PhysicsParticleGroups, JoinMovesTheSecondGroupToTheEndOfTheFirst)
{
    CParticleSystem system = HalfMetre();
    const int32_t a = Block(system, 0, 0, 0.75f, 0.1f);   // 0..2
    const int32_t c = Block(system, 10, 0, 0, 0.1f);      // rejected: no width
    const int32_t b = Block(system, 20, 0, 0.75f, 0.1f);  // 3..5
    const int32_t d = Block(system, 30, 0, 0.1f, 0.1f);   // 6
    EXPECT_EQ(c, -1);
    system.SetGroupFlags(b, kParticleGroupSolid);
    ASSERT_TRUE(system.JoinGroups(d, a));
    EXPECT_FALSE(system.GroupExists(a));
    EXPECT_EQ(system.GroupFirst(b), 0);
    EXPECT_EQ(system.GroupFirst(d), 3);
    EXPECT_EQ(system.GroupCount(d), 4);
    EXPECT_FLOAT_EQ(system.Position(3).x, 30);
    EXPECT_FLOAT_EQ(system.Position(4).x, -0.75f);
    for (int32_t i = 3; i < 7; ++i)
        EXPECT_EQ(system.GroupOf(i), d);
    EXPECT_FALSE(system.JoinGroups(d, d));
    EXPECT_FALSE(system.JoinGroups(d, a));
    ASSERT_TRUE(system.JoinGroups(d, b));
    EXPECT_EQ(system.GroupFirst(d), 0);
    EXPECT_EQ(system.GroupCount(d), 7);
    EXPECT_EQ(system.GroupFlags(d), kParticleGroupSolid);
}

TEST(PhysicsParticleGroups, DeletedGroupFreesItsSlotAndLosesItsParticlesAtTheStep)
{
    CParticleSystem system = HalfMetre();
    const int32_t a = Block(system, 0, 0, 0.75f, 0.1f);
    const int32_t b = Block(system, 10, 0, 0.75f, 0.1f);
    ASSERT_TRUE(system.DeleteGroup(a));
    EXPECT_FALSE(system.GroupExists(a));
    EXPECT_FALSE(system.DeleteGroup(a));
    EXPECT_EQ(system.Flags(0) & kParticleZombie, kParticleZombie);
    system.Step(kStep, {}, {}, nullptr);
    EXPECT_EQ(system.Count(), 3);
    EXPECT_EQ(system.GroupFirst(b), 0);
    EXPECT_EQ(system.GroupCount(b), 3);
}

TEST(PhysicsParticleGroups, RegionsMarkTheParticlesInside)
{
    CParticleSystem system = HalfMetre();
    Block(system, 0, 0, 3, 0.1f);  // 9 particles from -3 to 3 in steps of 0.75
    EXPECT_EQ(system.DeleteInShape(ParticleShape_Circle(1), {0, 0}), 3);
    EXPECT_EQ(system.DeleteInShape(ParticleShape_Box(0.5f, 0.5f), {3, 0}), 1);
    const CParticleVec far[3] = {{10, 10}, {11, 10}, {10, 11}};
    EXPECT_EQ(system.DeleteInShape(ParticleShape_Polygon(far, 3), {}), 0);
    system.Step(kStep, {}, {}, nullptr);
    EXPECT_EQ(system.Count(), 5);
}
