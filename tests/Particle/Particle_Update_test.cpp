// One step of a particle system with a seeded generator: ageing with step and death particles,
// gravity, attractors, deflectors, changers, destroyers, emitter regions and streams, and the
// automatic update of all systems.
#include "ParticleTestSupport.h"

#include "Support/Support_Colour.h"

#include <cmath>

namespace {

// A system with one type of the given life and one resting particle of it at (x, y).
struct Resting {
    int32_t system;
    int32_t type;
};
Resting MakeResting(float x, float y, int32_t life = 100)
{
    // Equal bounds in SetLife take the generator out of the life. It is set before the particle is
    // made because a particle carries its own life from then on.
    Resting r{ParticleSystem_Create(), ParticleType_Create()};
    ParticleType_SetLife(r.type, life, life);
    ParticleSystem_CreateParticles(r.system, x, y, r.type, 1);
    return r;
}

// The system's particles made again at (x, y) after their type changed.
void Respawn(const Resting& r, float x, float y)
{
    // Clearing first keeps the count at one particle, so index 0 is again the one under test.
    // Particles made before a change of speed or colour would keep their old values.
    ParticleSystem_ClearParticles(r.system);
    ParticleSystem_CreateParticles(r.system, x, y, r.type, 1);
}

TEST_F(ParticleTest, StepParticlesAreMadeByLivingParticlesAndStartUnaged)
{
    const Resting r = MakeResting(4, 5, 10);
    const int32_t second = ParticleType_Create();
    ParticleType_SetStep(r.type, 1, second);
    // Two more join the one from MakeResting, so three particles live when the step runs. Each
    // makes one of the second type: 3 + 3 = 6.
    ParticleSystem_CreateParticles(r.system, 4, 5, r.type, 2);
    ParticleSystem_Update(r.system);
    ASSERT_EQ(ParticleSystem_ParticleCount(r.system), 6);
    // The older particles keep the front of the list and the new ones follow, so indices 0 to 2
    // are the makers and 3 to 5 the made.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Particles(r.system)[i].age, 1);
    for (int32_t i = 3; i < 6; ++i) {
        EXPECT_EQ(Particles(r.system)[i].type, second);
        // Age 0 shows that a particle born during the step is not aged by that same step.
        EXPECT_EQ(Particles(r.system)[i].age, 0);
        EXPECT_EQ(Particles(r.system)[i].x, 4.0f);
    }
}

TEST_F(ParticleTest, DyingParticlesMakeTheirDeathParticles)
{
    // With a life of 1, a single update brings the particle to the end of its life.
    const Resting r = MakeResting(0, 0, 1);
    const int32_t second = ParticleType_Create();
    ParticleType_SetDeath(r.type, 2, second);
    ParticleSystem_Update(r.system);
    // The dying particle is removed and leaves two others, so the count is 2 and not 3.
    ASSERT_EQ(ParticleSystem_ParticleCount(r.system), 2);
    EXPECT_EQ(Particles(r.system)[0].type, second);
    // A negative count makes one particle with chance 1 in n.
    ParticleSystem_ClearParticles(r.system);
    ParticleType_SetDeath(r.type, -4, second);
    ParticleSystem_CreateParticles(r.system, 0, 0, r.type, 4000);
    ParticleSystem_Update(r.system);
    // 4000 deaths at 1 in 4 give 1000 on average with a standard deviation of about 27, so 150 is
    // more than five deviations and leaves room for another seed.
    EXPECT_NEAR(ParticleSystem_ParticleCount(r.system), 1000, 150);
}

TEST_F(ParticleTest, ATypeThatSpawnsItselfStopsAtTheSystemLimit)
{
    // A life of 1000 outlasts the 20 steps, so no death lowers the count and growth alone brings
    // it to the limit.
    const Resting r = MakeResting(0, 0, 1000);
    // Every living particle adds one of its own type, so the count at least doubles per step.
    // Unchecked, 20 steps would give 2^20, over a million.
    ParticleType_SetStep(r.type, 1, r.type);
    std::string said;
    for (int32_t step = 0; step < 20; ++step)
        said += ConsoleOf([&] { ParticleSystem_Update(r.system); });
    EXPECT_EQ(ParticleSystem_ParticleCount(r.system), kParticleSystemLimit);
    // One line per step once the system is full, not one per particle.
    int32_t lines = 0;
    for (char c : said)
        lines += c == '\n';
    // At most one line for each of the 20 updates, and at least one, so that reaching the limit
    // does not pass in silence.
    EXPECT_LE(lines, 20);
    EXPECT_GE(lines, 1);
}

TEST_F(ParticleTest, GravityTurnsAndMovesAParticleAtRest)
{
    const Resting r = MakeResting(10, 10);
    // Angles turn counter-clockwise while y grows downwards, so 270 points down the screen and the
    // pull adds to y.
    ParticleType_SetGravity(r.type, 0.5f, 270);
    ParticleSystem_Update(r.system);
    const Particle& p = Particles(r.system)[0];
    EXPECT_NEAR(p.direction, 270.0f, 1e-3);
    EXPECT_NEAR(p.speed, 0.5f, 1e-5);
    EXPECT_NEAR(p.x, 10.0f, 1e-5);
    // The speed gained from gravity already moves the particle in the same step: 10 + 0.5 = 10.5.
    // Moving before applying gravity would leave it at 10.
    EXPECT_NEAR(p.y, 10.5f, 1e-5);
}

TEST_F(ParticleTest, AdditiveAttractorsChangeTheMotionOthersOnlyMove)
{
    for (bool additive : {true, false}) {
        const Resting r = MakeResting(0, 0);
        const int32_t a = ParticleAttractor_Create(r.system);
        ParticleAttractor_SetPosition(r.system, a, 40, 0);
        // Force 1, reach 100 and kind 0, the constant pull: 40 away from the attractor, the
        // particle still gets the full 1.
        ParticleAttractor_SetForce(r.system, a, 1, 100, 0, additive);
        ParticleSystem_Update(r.system);
        const Particle& p = Particles(r.system)[0];
        EXPECT_NEAR(p.x, 1.0f, 1e-5) << additive;
        // Both ways move the particle by 1 towards x = 40. Only the additive pull also enters its
        // speed, so only that one would carry on into later steps.
        EXPECT_NEAR(p.speed, additive ? 1.0f : 0.0f, 1e-5) << additive;
        EXPECT_NEAR(p.direction, 0.0f, 1e-5) << additive;
        // Each round drops its system, type and attractor and the next one makes them anew, so
        // nothing from the first setting reaches the second.
        Particle_Shutdown();
    }
    // Out of reach, the pull is nothing; linear and quadratic kinds weaken with distance.
    struct Case {
        int32_t kind;
        float distance;
        float moved;
    };
    // The particle is 40 from the attractor. Kind 0 with reach 30 does not get to it. With reach
    // 80 the linear share is 1 - 40 / 80 = 0.5, and the quadratic one is its square, 0.25.
    for (const Case& c : {Case{0, 30, 0.0f}, Case{1, 80, 0.5f}, Case{2, 80, 0.25f}}) {
        const Resting r = MakeResting(0, 0);
        const int32_t a = ParticleAttractor_Create(r.system);
        ParticleAttractor_SetPosition(r.system, a, 40, 0);
        ParticleAttractor_SetForce(r.system, a, 1, c.distance, c.kind, false);
        ParticleSystem_Update(r.system);
        EXPECT_NEAR(Particles(r.system)[0].x, c.moved, 1e-5) << c.kind;
        Particle_Shutdown();
    }
}

TEST_F(ParticleTest, HorizontalDeflectorSendsTheParticleBack)
{
    const Resting r = MakeResting(10, 0);
    ParticleType_SetSpeed(r.type, 3, 3, 0, 0);
    // The particle from MakeResting was made before the type had a speed, so it has to be made
    // again to move at 3.
    Respawn(r, 10, 0);
    const int32_t d = ParticleDeflector_Create(r.system);
    ParticleDeflector_SetRegion(r.system, d, 12, 20, -5, 5);
    ParticleDeflector_SetKind(r.system, d, 1);
    ParticleDeflector_SetFriction(r.system, d, 1);
    ParticleSystem_Update(r.system);
    const Particle& p = Particles(r.system)[0];
    // The move from 10 to 13 enters the region that starts at 12. The particle ends 3 behind its
    // starting point, 10 - 3 = 7, so the step back uses the full speed.
    EXPECT_NEAR(p.x, 7.0f, 1e-5);
    EXPECT_NEAR(p.direction, 180.0f, 1e-5);
    // Friction 1 comes off the speed after the bounce: 3 - 1 = 2. Taken off earlier, it would have
    // put x at 8.
    EXPECT_NEAR(p.speed, 2.0f, 1e-5);
    // A vertical one mirrors the motion on y.
    const Resting v = MakeResting(0, 10);
    ParticleType_SetSpeed(v.type, 3, 3, 0, 0);
    ParticleType_SetDirection(v.type, 270, 270, 0, 0);
    Respawn(v, 0, 10);
    // No kind is set here, so this part also depends on a new deflector starting out as the
    // vertical one.
    const int32_t dv = ParticleDeflector_Create(v.system);
    ParticleDeflector_SetRegion(v.system, dv, -5, 5, 12, 20);
    ParticleSystem_Update(v.system);
    // Direction 270 carries the particle from y = 10 to 13, past the edge at 12. It comes back to
    // 10 - 3 = 7 and the angle becomes 360 - 270 = 90.
    EXPECT_NEAR(Particles(v.system)[0].y, 7.0f, 1e-4);
    EXPECT_NEAR(Particles(v.system)[0].direction, 90.0f, 1e-4);
}

TEST_F(ParticleTest, EllipseDestroyerLeavesOnlyTheCorners)
{
    const Resting r = MakeResting(0, 0);
    ParticleSystem_ClearParticles(r.system);
    // One particle on each whole coordinate from 0 to 20 makes 21 * 21 = 441. Their life of 100
    // outlasts the three updates below, so the destroyer alone can remove them.
    for (int32_t y = 0; y <= 20; ++y) {
        for (int32_t x = 0; x <= 20; ++x)
            ParticleSystem_CreateParticles(r.system, static_cast<float>(x), static_cast<float>(y), r.type, 1);
    }
    const int32_t d = ParticleDestroyer_Create(r.system);
    ParticleDestroyer_SetRegion(r.system, d, 0, 20, 0, 20, 1);
    ParticleSystem_Update(r.system);
    ASSERT_GT(ParticleSystem_ParticleCount(r.system), 0);
    // Of the 441 points, 317 lie within 10 of the centre (10, 10), which leaves 124 in the
    // corners, under the bound of 147.
    ASSERT_LT(ParticleSystem_ParticleCount(r.system), 21 * 21 / 3);
    for (const Particle& p : Particles(r.system)) {
        const float nx = (p.x - 10) / 10;
        const float ny = (p.y - 10) / 10;
        // The comparison is strict, so points exactly on the rim, such as (20, 10), have to be
        // gone as well.
        EXPECT_GT(nx * nx + ny * ny, 1.0f) << p.x << "," << p.y;
    }
    // A line destroyer removes nothing; a rectangle one everything inside.
    ParticleDestroyer_SetRegion(r.system, d, 0, 20, 0, 20, 3);
    const int32_t before = ParticleSystem_ParticleCount(r.system);
    ParticleSystem_Update(r.system);
    EXPECT_EQ(ParticleSystem_ParticleCount(r.system), before);
    // The region reaches one past the grid on each side, so the result does not depend on how
    // points exactly on an edge are treated.
    ParticleDestroyer_SetRegion(r.system, d, -1, 21, -1, 21, 0);
    ParticleSystem_Update(r.system);
    EXPECT_EQ(ParticleSystem_ParticleCount(r.system), 0);
}

TEST_F(ParticleTest, ChangersOfTheThreeKinds)
{
    enum { kAll = 0, kShape = 1, kMotion = 2 };
    for (int32_t kind : {kAll, kShape, kMotion}) {
        const Resting r = MakeResting(5, 5, 50);
        ParticleType_SetColour1(r.type, 0x111111);
        Respawn(r, 5, 5);
        const int32_t to = ParticleType_Create();
        ParticleType_SetLife(to, 7, 7);
        ParticleType_SetColour1(to, 0x222222);
        ParticleType_SetSize(to, 3, 3, 0, 0);
        ParticleType_SetDirection(to, 90, 90, 0, 0);
        // The speed is so small that the particle stays inside the region whether or not it takes
        // over the new motion.
        ParticleType_SetSpeed(to, 0.001f, 0.001f, 0, 0);
        const int32_t c = ParticleChanger_Create(r.system);
        ParticleChanger_SetRegion(r.system, c, 0, 10, 0, 10, 0);
        ParticleChanger_SetTypes(r.system, c, r.type, to);
        ParticleChanger_SetKind(r.system, c, kind);
        ParticleSystem_Update(r.system);
        const Particle& p = Particles(r.system)[0];
        // The type changes for all three kinds. They differ in which values the particle takes
        // over: kAll takes life, colour and direction, kShape the colour but not the direction,
        // kMotion the direction but not the colour.
        EXPECT_EQ(p.type, to) << kind;
        // Only kAll takes the new life of 7. The other two keep the 50 the particle was made with,
        // so its remaining time is not cut short.
        EXPECT_EQ(p.life, kind == kAll ? 7 : 50) << kind;
        EXPECT_EQ(p.colour, kind == kMotion ? 0x111111u : 0x222222u) << kind;
        EXPECT_EQ(p.direction, kind == kShape ? 0.0f : 90.0f) << kind;
        Particle_Shutdown();
    }
}

TEST_F(ParticleTest, ChangerToATypeNotInUseChangesNothing)
{
    const Resting r = MakeResting(5, 5, 50);
    const int32_t c = ParticleChanger_Create(r.system);
    ParticleChanger_SetRegion(r.system, c, 0, 10, 0, 10, 0);
    // A negative number, a small one and one far too large. Each round runs one update, which is
    // why the age is 3 after the loop.
    for (int32_t to : {-1, 1, 1000000}) {
        ParticleChanger_SetTypes(r.system, c, r.type, to);
        ParticleSystem_Update(r.system);
        EXPECT_EQ(Particles(r.system)[0].type, r.type) << to;
    }
    // The particle still ages, moves and draws with its own type.
    EXPECT_EQ(Particles(r.system)[0].age, 3);
}

TEST_F(ParticleTest, EmitterBurstsStayInsideTheirRegionShape)
{
    const int32_t ps = ParticleSystem_Create();
    const int32_t t = ParticleType_Create();
    const int32_t e = ParticleEmitter_Create(ps);
    for (int32_t distribution : {0, 1, 2}) {
        for (int32_t shape : {0, 1, 2, 3}) {
            ParticleSystem_ClearParticles(ps);
            ParticleEmitter_SetRegion(ps, e, 10, 30, 100, 140, shape, distribution);
            ParticleEmitter_Burst(ps, e, t, 200);
            // The count has to be exact for every shape: a position that falls outside an ellipse
            // or diamond must not cost a particle.
            ASSERT_EQ(ParticleSystem_ParticleCount(ps), 200) << shape << " " << distribution;
            for (const Particle& p : Particles(ps)) {
                // The region is centred on (20, 120) with half sizes 10 and 20. Scaling by these
                // turns every shape into its unit form, where the edges lie at -1 and 1.
                const float nx = (p.x - 20) / 10;
                const float ny = (p.y - 120) / 20;
                ASSERT_TRUE(std::fabs(nx) <= 1 && std::fabs(ny) <= 1) << p.x << "," << p.y;
                if (shape == 1) {
                    // The small excess over 1 allows for float rounding of points that lie on the
                    // edge itself.
                    ASSERT_LE(nx * nx + ny * ny, 1.0001f);
                } else if (shape == 2) {
                    ASSERT_LE(std::fabs(nx) + std::fabs(ny), 1.0001f);
                } else if (shape == 3) {
                    // A line region runs from corner (10, 100) to corner (30, 140), where both
                    // scaled coordinates are equal.
                    ASSERT_NEAR(nx, ny, 1e-4);
                }
            }
        }
    }
    // A burst of 5 from an ellipse gives exactly 5.
    ParticleSystem_ClearParticles(ps);
    ParticleEmitter_SetRegion(ps, e, 0, 4, 0, 4, 1, 0);
    ParticleEmitter_Burst(ps, e, t, 5);
    EXPECT_EQ(ParticleSystem_ParticleCount(ps), 5);
}

TEST_F(ParticleTest, StreamsEmitEveryStepOrOnceInNSteps)
{
    const int32_t ps = ParticleSystem_Create();
    const int32_t t = ParticleType_Create();
    // The life is far longer than the roughly 2000 steps below, so the counts show emission alone,
    // with no deaths mixed in.
    ParticleType_SetLife(t, 100000, 100000);
    const int32_t e = ParticleEmitter_Create(ps);
    // A positive number is made in every step, so four steps give 4 * 3 = 12.
    ParticleEmitter_Stream(ps, e, t, 3);
    for (int32_t step = 0; step < 4; ++step)
        ParticleSystem_Update(ps);
    EXPECT_EQ(ParticleSystem_ParticleCount(ps), 12);
    // Streamed particles are made last: neither aged nor moved in the step that made them.
    EXPECT_EQ(Particles(ps).back().age, 0);
    ParticleSystem_ClearParticles(ps);
    ParticleEmitter_Stream(ps, e, t, -4);
    for (int32_t step = 0; step < 2000; ++step)
        ParticleSystem_Update(ps);
    // 2000 steps at 1 in 4 give 500 on average with a deviation of about 19, so 80 is some four
    // deviations.
    EXPECT_NEAR(ParticleSystem_ParticleCount(ps), 500, 80);
    // A count of 0 turns the stream off, and the emitter stays in place.
    ParticleEmitter_Stream(ps, e, t, 0);
    const int32_t before = ParticleSystem_ParticleCount(ps);
    ParticleSystem_Update(ps);
    EXPECT_EQ(ParticleSystem_ParticleCount(ps), before);
}

TEST_F(ParticleTest, ColourAndAlphaFollowTheLife)
{
    const Resting r = MakeResting(0, 0, 20);
    ParticleType_SetColour3(r.type, 0x0000FF, 0x00FF00, 0xFF0000);
    ParticleType_SetAlpha3(r.type, 1, 0.5f, 0);
    // A particle made now starts at colour 1, alpha 1.
    ParticleSystem_ClearParticles(r.system);
    ParticleSystem_CreateParticles(r.system, 0, 0, r.type, 1);
    EXPECT_EQ(Particles(r.system)[0].colour, 0x0000FFu);
    for (int32_t step = 0; step < 5; ++step)
        ParticleSystem_Update(r.system);
    // Age 5 of 20 is a quarter of the life, halfway from the first alpha to the second: (1 + 0.5)
    // / 2 = 0.75.
    EXPECT_NEAR(Particles(r.system)[0].alpha, 0.75f, 1e-5);
    for (int32_t step = 0; step < 5; ++step)
        ParticleSystem_Update(r.system);
    // Age 10 of 20 is the exact middle, where the second colour and alpha apply unmixed.
    EXPECT_EQ(Particles(r.system)[0].colour, 0x00FF00u);
    EXPECT_NEAR(Particles(r.system)[0].alpha, 0.5f, 1e-5);
}

TEST_F(ParticleTest, RandomColourModesStayInsideTheirRanges)
{
    const int32_t ps = ParticleSystem_Create();
    const int32_t rgb = ParticleType_Create();
    ParticleType_SetColourRGB(rgb, 10, 20, 100, 110, 200, 210);
    const int32_t hsv = ParticleType_Create();
    // Equal bounds leave the generator no choice, so all ten particles must get the one colour
    // computed below as fixed.
    ParticleType_SetColourHSV(hsv, 40, 40, 255, 255, 200, 200);
    const int32_t mix = ParticleType_Create();
    ParticleType_SetColourMix(mix, 0x000010, 0x000090);
    const int32_t hsvRange = ParticleType_Create();
    ParticleType_SetColourHSV(hsvRange, 20, 60, 100, 200, 150, 250);
    ParticleSystem_CreateParticles(ps, 0, 0, hsvRange, 100);
    ParticleSystem_CreateParticles(ps, 0, 0, rgb, 100);
    ParticleSystem_CreateParticles(ps, 0, 0, hsv, 10);
    ParticleSystem_CreateParticles(ps, 0, 0, mix, 100);
    ColourTriple fixed;
    Colour_MakeTriple(fixed, 40, 255, 200);
    for (const Particle& p : Particles(ps)) {
        // Red is the lowest byte and blue the third. The shift binds tighter than the mask, so no
        // brackets are needed.
        const uint32_t red = p.colour & 0xFF;
        const uint32_t green = p.colour >> 8 & 0xFF;
        const uint32_t blue = p.colour >> 16 & 0xFF;
        if (p.type == rgb) {
            EXPECT_TRUE(red >= 10 && red <= 20 && green >= 100 && green <= 110 && blue >= 200 && blue <= 210)
                << std::hex << p.colour;
        } else if (p.type == hsvRange) {
            // Within the ranges, give or take the rounding of the conversion back.
            const ColourTriple back = Colour_ToHSV(p.colour);
            // Three units of slack on each side cover the rounding to whole bytes on the way to
            // RGB and back.
            EXPECT_TRUE(back[0] >= 17 && back[0] <= 63 && back[1] >= 97 && back[1] <= 203 && back[2] >= 147 &&
                        back[2] <= 253)
                << std::hex << p.colour;
        } else if (p.type == hsv) {
            EXPECT_EQ(p.colour, Colour_FromHSV(fixed));
        } else {
            // Both ends of the mix differ in red alone, from 0x10 to 0x90, so green and blue must
            // stay 0 wherever the mix falls.
            EXPECT_TRUE(red >= 0x10 && red <= 0x90 && green == 0 && blue == 0) << std::hex << p.colour;
        }
    }
}

TEST_F(ParticleTest, UpdateAllStepsOnlyAutomaticSystems)
{
    const Resting on = MakeResting(0, 0);
    const Resting off = MakeResting(0, 0);
    ParticleSystem_SetAutoUpdate(off.system, false);
    Particle_UpdateAll();
    EXPECT_EQ(Particles(on.system)[0].age, 1);
    EXPECT_EQ(Particles(off.system)[0].age, 0);
    // Switching off the automatic update affects only Particle_UpdateAll; a direct call still
    // steps the system.
    ParticleSystem_Update(off.system);
    EXPECT_EQ(Particles(off.system)[0].age, 1);
}

TEST_F(ParticleTest, DepthQueriesCountAutomaticallyDrawnSystems)
{
    // With no system at all, the query returns the marker value and not some ordinary depth.
    EXPECT_EQ(ParticleSystem_MaxDepth(), kParticleNoDepth);
    const int32_t a = ParticleSystem_Create();
    const int32_t b = ParticleSystem_Create();
    const int32_t c = ParticleSystem_Create();
    ParticleSystem_SetDepth(a, 10);
    ParticleSystem_SetDepth(b, -5);
    ParticleSystem_SetDepth(c, 50);
    ParticleSystem_SetAutoDraw(c, false);
    // The deepest value is 50, but its system is not drawn automatically, so 10 is the largest
    // that counts.
    EXPECT_EQ(ParticleSystem_MaxDepth(), 10.0f);
    EXPECT_EQ(ParticleSystem_NextDepthBelow(10), -5.0f);
    // The search is strictly below the given depth. If it could return -5 again, a caller walking
    // down through the depths would never finish.
    EXPECT_EQ(ParticleSystem_NextDepthBelow(-5), kParticleNoDepth);
    ParticleSystem_SetDepth(b, std::nanf(""));
    // Comparisons with a NaN are false, so a system with such a depth is passed over and the walk
    // below 10 finds nothing.
    EXPECT_EQ(ParticleSystem_NextDepthBelow(10), kParticleNoDepth);
}

}  // namespace
