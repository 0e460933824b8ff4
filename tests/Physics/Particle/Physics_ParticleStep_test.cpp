// The step: zombies go, water spreads on a floor, rigid blocks keep their shape, walls stay, bodies
// are pushed, and the same start gives the same positions.
#include "PhysicsParticleTestSupport.h"

#include <cmath>

using namespace PhysicsParticleTest;

namespace {

// How far the second particle is right of the first.
float Gap(const CParticleSystem& system)
{
    return system.Position(1).x - system.Position(0).x;
}

}  // namespace

TEST(PhysicsParticleStep, ZombieParticleIsGoneAfterOneStep)
{
    // Covers both ways to become a zombie: particle 1 is created with the flag and particle 0 gets
    // it later through SetFlags. The third particle survives and moves down to index 0, which is
    // why its number is read there.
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
    // The block's lower edge starts 0.5 m above the floor. At a stride of 0.75 m a half extent of
    // 2.5 m takes 3 strides each way, so there are 7 x 7 = 49 particles.
    const int32_t group = Block(system, 0, kFloorTop - half - 0.5f, half, half);
    // The centres span 4.5 m, and a radius on each side makes 5.5 m. The water must therefore
    // reach more than 8.25 m between its outermost centres, within 150 steps.
    const float width = Measure(system, 0, system.Count()).Width() + 2 * system.Radius();
    bool spread = false;
    for (int32_t step = 0; step < 150 && !spread; ++step) {
        StepFrames(system, 1, Floor());
        const Extent e = Measure(system, 0, system.Count());
        // Checked after each step and not just at the end, so a particle that slips into the floor
        // is caught at the step where it happens.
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
    // Half a second of free fall covers about 1.25 m and reaches about 5 m/s. The lowest row
    // starts at 5.75, so the block is still clear of the floor at 10.
    StepFrames(system, 30, Floor());
    // Falling: every particle has the group's velocity, and the group reports it.
    EXPECT_GT(system.GroupLinearVelocity(group).y, 2);
    EXPECT_NEAR(system.Velocity(0).y, system.Velocity(system.Count() - 1).y, 1e-3f);
    // Two more seconds are enough to land and settle. The width of the 5 columns is 3 m, so the 1%
    // allowed below is 3 cm.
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
    // Taken before the water is added, so indexes below this count are wall particles and the rest
    // are water.
    const int32_t walls = system.Count();
    Block(system, 0, -2, 1.5f, 1);
    std::vector<CParticleVec> before;
    for (int32_t i = 0; i < walls; ++i)
        before.push_back(system.Position(i));
    // There are no colliders, so only the shelf can hold the water up. In free fall it would drop
    // about 5 m in this second.
    StepFrames(system, 60, {});
    for (int32_t i = 0; i < walls; ++i) {
        // Compared exactly, since a wall particle must not move at all, not even by a rounding
        // error.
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
    // The plank spans the full width between the walls and lies above the floor, so the water has
    // to land on it. The colliders are passed as const and not changed between steps, so it stays
    // at this height although it is dynamic.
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
        // The plank is the only dynamic collider, so each reported impulse must carry its body
        // number; the static walls may not appear.
        EXPECT_EQ(i.body, 5);
        down += i.impulse.y;
    }
    // Over two seconds the plank carries the water's weight: about mass x g x time.
    const float weight = system.ParticleMass() * system.Count() * kGravity.y * 2;
    // The bounds are wide because the water first falls about 3 m, pushing nothing, and then lands
    // with the speed it gained.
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
        // Each behaviour runs once in a solid group and once in a plain one, in the same box, so
        // the two blocks can also meet.
        Block(system, -3, 0, 2, 2, f, kParticleGroupSolid);
        Block(system, 3, 0, 2, 2, f);
        StepFrames(system, 90, box);
        for (int32_t i = 0; i < system.Count(); ++i) {
            const CParticleVec p = system.Position(i);
            // Tested before the bounds, so that a value which has become NaN or infinite is
            // reported as such and not as a particle outside a wall.
            ASSERT_TRUE(ParticleVec_Finite(p)) << f;
            ASSERT_GT(p.x, -10) << f;
            ASSERT_LT(p.x, 10) << f;
            ASSERT_LT(p.y, 10) << f;
        }
    }
}

TEST(PhysicsParticleStep, SpringAndElasticBlocksKeepTheirShapeBetterThanWater)
{
    // Dropped from the same height onto the floor, water flattens; linked blocks stay taller.
    const auto height = [](uint32_t flags) {
        CParticleSystem system = HalfMetre();
        Block(system, 0, kFloorTop - 4, 2, 2, flags);
        StepFrames(system, 150, Floor());
        // With y growing downwards the highest particle has the smallest y, so the search starts
        // from a huge value and takes the minimum.
        float top = 1e30f;
        for (int32_t i = 0; i < system.Count(); ++i)
            top = std::min(top, system.Position(i).y);
        return kFloorTop - top;
    };
    const float water = height(kParticleWater);
    // The linked blocks must stand more than 1 m taller than the water, a margin that small
    // differences in settling cannot make up.
    EXPECT_GT(height(kParticleElastic), water + 1);
    EXPECT_GT(height(kParticleSpring), water + 1);
}

TEST(PhysicsParticleStep, PairBehavioursActOnlyWithTheirFlag)
{
    // Two particles side by side, a the left one, without gravity: what one step does to them
    // with the flag, against the same pair as water.
    struct Case {
        const char* name;
        uint32_t flags;
        uint32_t groupFlags;  // of the left particle's group
        float gap;
        float spin;  // the particles move up and down at this speed in opposite directions
        bool (*changed)(const CParticleSystem& flagged, const CParticleSystem& water);
    };
    // The gaps from 0.5 to 0.9 m are below the particle diameter of 1 m, so the two particles
    // touch. Each check compares the flagged pair with a water pair of the same gap and spin, and
    // the margin keeps rounding from passing as an effect.
    const Case cases[] = {
        {"viscous slows sliding", kParticleViscous, 0, 0.8f, 1,
         [](const CParticleSystem& f, const CParticleSystem& w) { return f.Velocity(0).y < w.Velocity(0).y - 0.01f; }},
        {"powder pushes close pairs apart", kParticlePowder, 0, 0.5f, 0,
         [](const CParticleSystem& f, const CParticleSystem& w) { return Gap(f) > Gap(w) + 0.01f; }},
        {"tensile pulls a loose pair together", kParticleTensile, 0, 0.9f, 0,
         [](const CParticleSystem& f, const CParticleSystem& w) { return Gap(f) < Gap(w) - 0.001f; }},
        {"a solid group pushes others out", kParticleWater, kParticleGroupSolid, 0.5f, 0,
         [](const CParticleSystem& f, const CParticleSystem& w) { return Gap(f) > Gap(w) + 0.01f; }},
    };
    for (const Case& c : cases) {
        const auto pair = [&](uint32_t flags, uint32_t groupFlags) {
            CParticleSystem system = HalfMetre();
            for (int32_t k = 0; k < 2; ++k) {
                CParticleGroupDef def;
                def.flags = flags;
                // Only the left group gets the group flags, so the solid case tests a solid group
                // against a particle from another group.
                def.groupFlags = k == 0 ? groupFlags : 0;
                def.position = {k * c.gap, 0};
                def.linearVelocity = {0, k == 0 ? c.spin : -c.spin};
                // A circle of 0.1 m covers just the lattice point at its centre, so each group is
                // a single particle.
                def.shape = ParticleShape_Circle(0.1f);
                system.CreateGroup(def);
            }
            system.Step(kStep, {}, {}, nullptr);
            return system;
        };
        EXPECT_TRUE(c.changed(pair(c.flags, c.groupFlags), pair(kParticleWater, 0))) << c.name;
    }
}

TEST(PhysicsParticleStep, SpinningRigidGroupTurnsWhole)
{
    CParticleSystem system = HalfMetre();
    CParticleGroupDef def;
    def.groupFlags = kParticleGroupRigid;
    def.position = {3, 4};
    def.angularVelocity = 1;
    def.shape = ParticleShape_Box(2, 1);
    const int32_t group = system.CreateGroup(def);
    // The first and last particles are opposite corners of the block, 3 m by 1.5 m apart, or about
    // 3.35 m.
    const float span = ParticleVec_Length(system.Position(system.Count() - 1) - system.Position(0));
    for (int32_t step = 0; step < 60; ++step)
        system.Step(kStep, {}, {}, nullptr);
    // Sixty steps of 1/60 s at 1 radian per second turn the group by 1 radian. Without gravity its
    // centre must stay at (3, 4).
    EXPECT_NEAR(system.GroupAngle(group), 1, 0.02f);
    EXPECT_NEAR(system.GroupAngularVelocity(group), 1, 0.02f);
    EXPECT_NEAR(system.GroupCentre(group).x, 3, 1e-3f);
    EXPECT_NEAR(system.GroupPosition(group).y, 4, 1e-3f);
    // Corner to corner keeps its length, now turned by the group's angle.
    const CParticleVec diagonal = system.Position(system.Count() - 1) - system.Position(0);
    EXPECT_NEAR(ParticleVec_Length(diagonal), span, 1e-3f);
}

TEST(PhysicsParticleStep, ColourMixingMovesNeighbourColoursTogether)
{
    CParticleSystem system = HalfMetre();
    CParticleDef def;
    def.flags = kParticleColourMixing;
    def.colour = {200, 0, 0, 255};
    system.CreateParticle(def);
    // The first particle stays at the default position, and 0.6 m is within the 1 m diameter, so
    // the two are in contact for the single step.
    def.position = {0.6f, 0};
    def.colour = {0, 0, 200, 255};
    system.CreateParticle(def);
    system.Step(kStep, {}, {}, nullptr);
    EXPECT_LT(system.Colour(0).r, 200);
    EXPECT_GT(system.Colour(1).r, 0);
    // Mixing only moves colour between the pair: what one loses in red the other gains, so the sum
    // stays exactly 200.
    EXPECT_EQ(system.Colour(0).r + system.Colour(1).r, 200);
}

TEST(PhysicsParticleStep, TwoRunsGiveIdenticalPositions)
{
    const auto run = [] {
        // Each run builds its own system, so nothing carries over from the first to the second.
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
    // Must hold before the loop, which indexes the second run by the size of the first. The
    // positions are then compared exactly, so even a different order of summing forces could show.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << i;
}
