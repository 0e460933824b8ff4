// The step: zombies go, water spreads on a floor, rigid blocks keep their shape, walls stay, bodies
// are pushed, and the same start gives the same positions.
#include "PhysicsParticleTestSupport.h"

#include <cmath>

using namespace PhysicsParticleTest;

TEST(PhysicsParticleStep, ZombieParticleIsGoneAfterOneStep)
{
    CParticleSystem system = HalfMetre();
    CParticleDef def;
    def.position = {0, 0};
    def.userData = 1;
    system.CreateParticle(def);
    def.flags = kParticleZombie;
    def.userData = 2;
    system.CreateParticle(def);
    def.flags = kParticleWater;
    def.position = {5, 0};
    def.userData = 3;
    system.CreateParticle(def);
    system.SetFlags(0, kParticleZombie | kParticleViscous);
    system.Step(kStep, kGravity, {}, nullptr);
    ASSERT_EQ(system.Count(), 1);
    EXPECT_EQ(system.UserData(0), 3);
}

TEST(PhysicsParticleStep, WaterBlockSpreadsOnTheFloorAndStaysAboveIt)
{
    CParticleSystem system = HalfMetre();
    const float half = 2.5f;
    const int32_t group = Block(system, 0, kFloorTop - half - 0.5f, half, half);
    const float width = Measure(system, 0, system.Count()).Width() + 2 * system.Radius();
    bool spread = false;
    for (int32_t step = 0; step < 150 && !spread; ++step) {
        StepFrames(system, 1, Floor());
        const Extent e = Measure(system, 0, system.Count());
        ASSERT_LT(e.bottom, kFloorTop) << "step " << step;
        spread = e.Width() > 1.5f * width;
    }
    EXPECT_TRUE(spread);
    EXPECT_EQ(system.GroupCount(group), 49);
}

TEST(PhysicsParticleStep, RigidBlockFallsAsOneAndKeepsItsWidth)
{
    CParticleSystem system = HalfMetre();
    const int32_t group = Block(system, 0, kFloorTop - 5, 2, 1, kParticleWater, kParticleGroupRigid);
    const float width = Measure(system, 0, system.Count()).Width();
    StepFrames(system, 30, Floor());
    // Falling: every particle has the group's velocity, and the group reports it.
    EXPECT_GT(system.GroupLinearVelocity(group).y, 2);
    EXPECT_NEAR(system.Velocity(0).y, system.Velocity(system.Count() - 1).y, 1e-3f);
    StepFrames(system, 120, Floor());
    const Extent e = Measure(system, 0, system.Count());
    EXPECT_NEAR(e.Width(), width, 0.01f * width);
    EXPECT_LT(e.bottom, kFloorTop);
    EXPECT_GT(e.bottom, kFloorTop - 1);
    EXPECT_NEAR(system.GroupAngle(group), 0, 0.01f);
}

TEST(PhysicsParticleStep, WallParticlesStayWhileWaterLandsOnThem)
{
    CParticleSystem system = HalfMetre();
    Block(system, 0, 0, 3, 0.1f, kParticleWall);  // a shelf of wall particles
    const int32_t walls = system.Count();
    Block(system, 0, -2, 1.5f, 1);
    std::vector<CParticleVec> before;
    for (int32_t i = 0; i < walls; ++i)
        before.push_back(system.Position(i));
    StepFrames(system, 60, {});
    for (int32_t i = 0; i < walls; ++i) {
        EXPECT_EQ(system.Position(i).x, before[i].x);
        EXPECT_EQ(system.Position(i).y, before[i].y);
        EXPECT_EQ(system.Velocity(i).y, 0);
    }
    // The water rests on the shelf: neighbour pressure keeps every particle above it.
    for (int32_t i = walls; i < system.Count(); ++i)
        EXPECT_LT(system.Position(i).y, -0.25f) << i;
}

TEST(PhysicsParticleStep, WaterStaysInABoxAndPushesADynamicBody)
{
    CParticleSystem system = HalfMetre();
    // A box of static walls and, across it, a dynamic plank the water falls on.
    std::vector<CParticleCollider> colliders = {Box(-10, 10, 10, 12), Box(-12, -10, -10, 12), Box(10, -10, 12, 12)};
    CParticleCollider plank = Box(-10, 6, 10, 7);
    plank.dynamic = true;
    plank.body = 5;
    plank.centre = {0, 6.5f};
    colliders.push_back(plank);
    Block(system, 0, 0, 3, 3);
    std::vector<CParticleImpulse> impulses;
    StepFrames(system, 120, colliders, &impulses);
    const Extent e = Measure(system, 0, system.Count());
    EXPECT_GT(e.left, -10);
    EXPECT_LT(e.right, 10);
    EXPECT_LT(e.bottom, 6);
    ASSERT_FALSE(impulses.empty());
    float down = 0;
    for (const CParticleImpulse& i : impulses) {
        EXPECT_EQ(i.body, 5);
        down += i.impulse.y;
    }
    // Over two seconds the plank carries the water's weight: about mass x g x time.
    const float weight = system.ParticleMass() * system.Count() * kGravity.y * 2;
    EXPECT_GT(down, 0.5f * weight);
    EXPECT_LT(down, 2.0f * weight);
}

TEST(PhysicsParticleStep, BehavioursKeepParticlesFiniteAndInTheBox)
{
    const uint32_t flags[] = {kParticleViscous,
                              kParticlePowder,
                              kParticleTensile,
                              kParticleSpring,
                              kParticleElastic,
                              kParticleColourMixing | kParticleViscous,
                              kParticleSpring | kParticleElastic | kParticleTensile};
    const std::vector<CParticleCollider> box = {Box(-10, 10, 10, 12), Box(-12, -10, -10, 12), Box(10, -10, 12, 12)};
    for (const uint32_t f : flags) {
        CParticleSystem system = HalfMetre();
        Block(system, -3, 0, 2, 2, f, kParticleGroupSolid);
        Block(system, 3, 0, 2, 2, f);
        StepFrames(system, 90, box);
        for (int32_t i = 0; i < system.Count(); ++i) {
            const CParticleVec p = system.Position(i);
            ASSERT_TRUE(ParticleVec_Finite(p)) << f;
            ASSERT_GT(p.x, -10) << f;
            ASSERT_LT(p.x, 10) << f;
            ASSERT_LT(p.y, 10) << f;
        }
    }
}

TEST(PhysicsParticleStep, ElasticBlockKeepsItsShapeBetterThanWater)
{
    // Dropped from the same height onto the floor, water flattens; an elastic block stays taller.
    float heights[2];
    const uint32_t flags[2] = {kParticleWater, kParticleElastic};
    for (int32_t k = 0; k < 2; ++k) {
        CParticleSystem system = HalfMetre();
        Block(system, 0, kFloorTop - 4, 2, 2, flags[k]);
        StepFrames(system, 150, Floor());
        float top = 1e30f;
        for (int32_t i = 0; i < system.Count(); ++i)
            top = std::min(top, system.Position(i).y);
        heights[k] = kFloorTop - top;
    }
    EXPECT_GT(heights[1], heights[0] + 1);
}

TEST(PhysicsParticleStep, ColourMixingMovesNeighbourColoursTogether)
{
    CParticleSystem system = HalfMetre();
    CParticleDef def;
    def.flags = kParticleColourMixing;
    def.colour = {200, 0, 0, 255};
    system.CreateParticle(def);
    def.position = {0.6f, 0};
    def.colour = {0, 0, 200, 255};
    system.CreateParticle(def);
    system.Step(kStep, {}, {}, nullptr);
    EXPECT_LT(system.Colour(0).r, 200);
    EXPECT_GT(system.Colour(1).r, 0);
    EXPECT_EQ(system.Colour(0).r + system.Colour(1).r, 200);
}

TEST(PhysicsParticleStep, TwoRunsGiveIdenticalPositions)
{
    const auto run = [] {
        CParticleSystem system = HalfMetre();
        Block(system, 0, 0, 3, 3);
        Block(system, 4, -4, 1, 1, kParticleViscous | kParticleTensile, kParticleGroupRigid);
        StepFrames(system, 90, {Box(-10, 8, 10, 12)});
        std::vector<float> out;
        for (int32_t i = 0; i < system.Count(); ++i) {
            out.push_back(system.Position(i).x);
            out.push_back(system.Position(i).y);
        }
        return out;
    };
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << i;
}
