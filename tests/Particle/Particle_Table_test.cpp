// Particle types, systems and parts: ids reused lowest first, defaults after creation and
// clearing, the creation of particles at a point with its messages and limits.
#include "ParticleTestSupport.h"

namespace {

TEST_F(ParticleTest, TypeAndSystemIdsAreReusedLowestFirst)
{
    EXPECT_EQ(ParticleType_Create(), 0);
    EXPECT_EQ(ParticleType_Create(), 1);
    ParticleType_Destroy(0);
    EXPECT_FALSE(ParticleType_Exists(0));
    EXPECT_EQ(ParticleType_Create(), 0);
    for (int32_t expected : {0, 1, 2})
        EXPECT_EQ(ParticleSystem_Create(), expected);
    ParticleSystem_Destroy(1);
    EXPECT_FALSE(ParticleSystem_Exists(1));
    EXPECT_EQ(ParticleSystem_Create(), 1);
    for (int32_t bad : {-1, 3, 1000000})
        EXPECT_FALSE(ParticleSystem_Exists(bad)) << bad;
}

// Ids freed in mixed order come back lowest first, each once however often it was freed, in every
// table whose ids are slots; emptying a table starts its ids from 0 again.
TEST_F(ParticleTest, FreedIdsComeBackLowestFirstInEveryTable)
{
    const int32_t host = ParticleSystem_Create();
    struct Table {
        const char* name;
        int32_t (*create)();
        void (*destroy)(int32_t);
        bool (*exists)(int32_t);
        void (*destroyAll)();
    };
    static int32_t s_host = -1;
    s_host = host;
    const Table tables[] = {
        {"types", ParticleType_Create, ParticleType_Destroy, ParticleType_Exists, ParticleType_FreeAll},
        {"systems", ParticleSystem_Create, ParticleSystem_Destroy, ParticleSystem_Exists, ParticleSystem_DestroyAll},
        {"emitters", [] { return ParticleEmitter_Create(s_host); }, [](int32_t id) { ParticleEmitter_Destroy(s_host, id); },
         [](int32_t id) { return ParticleEmitter_Exists(s_host, id); }, [] { ParticleEmitter_DestroyAll(s_host); }},
        {"changers", [] { return ParticleChanger_Create(s_host); }, [](int32_t id) { ParticleChanger_Destroy(s_host, id); },
         [](int32_t id) { return ParticleChanger_Exists(s_host, id); }, [] { ParticleChanger_DestroyAll(s_host); }},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        // The systems table already holds the host at 0.
        const int32_t first = t.create == ParticleSystem_Create ? 1 : 0;
        for (int32_t i = first; i < 12; ++i)
            ASSERT_EQ(t.create(), i);
        for (int32_t id : {9, 3, 11, 5, 3, 9, 7})
            t.destroy(id);
        for (int32_t id : {3, 5, 7, 9, 11})
            EXPECT_FALSE(t.exists(id)) << id;
        t.destroy(-1);
        t.destroy(40);
        for (int32_t expected : {3, 5, 7, 9, 11, 12, 13})
            EXPECT_EQ(t.create(), expected);
        t.destroy(12);
        t.destroy(4);
        EXPECT_EQ(t.create(), 4);
        EXPECT_EQ(t.create(), 12);
        EXPECT_EQ(t.create(), 14);
        if (t.destroyAll != ParticleSystem_DestroyAll) {
            t.destroyAll();
            EXPECT_EQ(t.create(), 0);
            EXPECT_EQ(t.create(), 1);
        }
    }
    ParticleSystem_DestroyAll();
    EXPECT_EQ(ParticleSystem_Create(), 0);
}

TEST_F(ParticleTest, ReusedTypeStartsClearedWithoutTheOldAdditiveBlending)
{
    const int32_t t = ParticleType_Create();
    ParticleType_SetBlend(t, true);
    ParticleType_SetColourRGB(t, 1, 2, 3, 4, 5, 6);
    ParticleType_SetLife(t, 5, 6);
    // Clearing keeps the additive flag and colour values 4..6.
    ParticleType_Clear(t);
    const ParticleType* cleared = ParticleType_Get(t);
    EXPECT_EQ(cleared->additive, 1);
    EXPECT_EQ(cleared->colour[3], 4u);
    EXPECT_EQ(cleared->colour[0], 0xFFFFFFu);
    EXPECT_EQ(cleared->lifeMin, 100);
    // A type made in a freed slot owes nothing to the type that held the id before.
    ParticleType_Destroy(t);
    ASSERT_EQ(ParticleType_Create(), t);
    const ParticleType* fresh = ParticleType_Get(t);
    EXPECT_EQ(fresh->additive, 0);
    EXPECT_EQ(fresh->colour[3], 0u);
    EXPECT_EQ(fresh->gravityDirection, 270.0f);
    EXPECT_EQ(fresh->sprite, -1);
}

TEST_F(ParticleTest, SettersStoreTheirArgumentsAndActOnlyOnTypesInUse)
{
    const int32_t t = ParticleType_Create();
    ParticleType_SetAlpha2(t, 0.2f, 1.0f);
    EXPECT_FLOAT_EQ(ParticleType_Get(t)->alpha2, 0.6f);
    ParticleType_SetSprite(t, 4, false, true, false);
    ParticleType_SetShape(t, 20);  // stored as given, and the sprite is dropped
    EXPECT_EQ(ParticleType_Get(t)->sprite, -1);
    EXPECT_EQ(ParticleType_Get(t)->shape, 20);
    ParticleType_SetLife(t, -5, 3);
    EXPECT_EQ(ParticleType_Get(t)->lifeMin, -5);
    // Setters on ids that name no type change nothing and do not fail.
    for (int32_t bad : {-1, 1, 99}) {
        ParticleType_SetLife(bad, 1, 1);
        ParticleType_SetColour3(bad, 1, 2, 3);
    }
    EXPECT_EQ(ParticleType_Record(99), nullptr);
}

TEST_F(ParticleTest, CreationGrowsTheArrayInStepsOfOneHundred)
{
    const int32_t ps = ParticleSystem_Create();
    const int32_t t = ParticleType_Create();
    ParticleSystem_CreateParticles(ps, 0, 0, t, 250);
    EXPECT_EQ(ParticleSystem_ParticleCount(ps), 250);
    EXPECT_EQ(Particles(ps).capacity(), 300u);
    ParticleSystem_CreateParticles(ps, 0, 0, t, 0);
    ParticleSystem_CreateParticles(ps, 0, 0, t, -3);
    EXPECT_EQ(ParticleSystem_ParticleCount(ps), 250);
    ParticleSystem_ClearParticles(ps);
    EXPECT_EQ(ParticleSystem_ParticleCount(ps), 0);
    EXPECT_EQ(Particles(ps).capacity(), 0u);
    EXPECT_EQ(ParticleSystem_ParticleCount(7), 0);
}

TEST_F(ParticleTest, BadIdsGiveOnlyTheirMessage)
{
    const int32_t ps = ParticleSystem_Create();
    const int32_t t = ParticleType_Create();
    EXPECT_EQ(ConsoleOf([&] { ParticleSystem_CreateParticles(ps + 1, 0, 0, t + 1, 5); }),
              "part_particles_create :: particle system does not exist!\n");
    EXPECT_EQ(ConsoleOf([&] { ParticleSystem_CreateParticlesColour(ps, 0, 0, t + 1, 0xFF, 5); }),
              "part_particles_create :: particle type does not exist!\n");
    // A burst of a type that does not exist says so once, not once per particle.
    const int32_t e = ParticleEmitter_Create(ps);
    EXPECT_EQ(ConsoleOf([&] { ParticleEmitter_Burst(ps, e, t + 1, 1000); }),
              "part_particles_create :: particle type does not exist!\n");
    // A count of -n is one particle with chance 1 in n, the most negative count included.
    ParticleEmitter_Burst(ps, e, t, 0);
    ParticleEmitter_Burst(ps, e, t, INT32_MIN);
    EXPECT_EQ(ParticleSystem_ParticleCount(ps), 0);
    ParticleEmitter_Burst(ps, e, t, -1);
    EXPECT_EQ(ParticleSystem_ParticleCount(ps), 1);
}

TEST_F(ParticleTest, ASystemHoldsAtMostItsLimitAndSaysSoOncePerCall)
{
    const int32_t ps = ParticleSystem_Create();
    const int32_t t = ParticleType_Create();
    const std::string said = ConsoleOf([&] { ParticleSystem_CreateParticles(ps, 0, 0, t, INT32_MAX); });
    EXPECT_EQ(ParticleSystem_ParticleCount(ps), kParticleSystemLimit);
    EXPECT_EQ(said, "part_particles_create :: particle system 0 is full, 2147383647 particles not made\n");
    EXPECT_LE(Particles(ps).capacity(), static_cast<size_t>(kParticleSystemLimit));
}

// All systems together hold at most kParticleTotalLimit particles: past it every way of making
// particles (creation, coloured creation, bursts, streams) makes none and says so once; the total
// counts down as particles die, are cleared, or their system goes.
TEST_F(ParticleTest, AllSystemsTogetherHoldAtMostTheTotalLimit)
{
    const int32_t shortLived = ParticleType_Create();
    ParticleType_SetLife(shortLived, 1, 1);
    const int32_t lasting = ParticleType_Create();
    // Systems filled to their own limit (the first with particles that die in one step), and one
    // with the rest of the total.
    constexpr int32_t kFull = kParticleTotalLimit / kParticleSystemLimit;
    constexpr int32_t kRest = kParticleTotalLimit % kParticleSystemLimit;
    static_assert(kFull >= 2, "the total holds two full systems");
    for (int32_t i = 0; i <= kFull; ++i) {
        const int32_t ps = ParticleSystem_Create();
        const int32_t n = i < kFull ? kParticleSystemLimit : kRest;
        EXPECT_EQ(ConsoleOf([&] { ParticleSystem_CreateParticles(ps, 0, 0, i == 0 ? shortLived : lasting, n); }), "");
    }
    ASSERT_EQ(CParticleList::LiveTotal(), kParticleTotalLimit);
    const int32_t late = ParticleSystem_Create();
    const std::string full = "part_particles_create :: all particle systems are full (" +
                             std::to_string(kParticleTotalLimit) + " particles together), ";
    EXPECT_EQ(ConsoleOf([&] { ParticleSystem_CreateParticles(late, 0, 0, lasting, 5); }), full + "5 particles not made\n");
    EXPECT_EQ(ConsoleOf([&] { ParticleSystem_CreateParticlesColour(late, 0, 0, lasting, 0xFF, 2); }),
              full + "2 particles not made\n");
    const int32_t e = ParticleEmitter_Create(late);
    EXPECT_EQ(ConsoleOf([&] { ParticleEmitter_Burst(late, e, lasting, 3); }), full + "3 particles not made\n");
    ParticleEmitter_Stream(late, e, shortLived, 4);
    EXPECT_EQ(ConsoleOf([&] { ParticleSystem_Update(late); }), full + "4 particles not made\n");
    EXPECT_EQ(ParticleSystem_ParticleCount(late), 0);
    EXPECT_EQ(CParticleList::LiveTotal(), kParticleTotalLimit);

    // The first system's particles die in one step: as many can be made again anywhere.
    ParticleSystem_Update(0);
    EXPECT_EQ(ParticleSystem_ParticleCount(0), 0);
    EXPECT_EQ(CParticleList::LiveTotal(), kParticleTotalLimit - kParticleSystemLimit);
    // The step particles of a full system are refused by that system's own limit.
    ParticleType_SetStep(lasting, 1, lasting);
    EXPECT_EQ(ConsoleOf([&] { ParticleSystem_Update(1); }),
              "part_particles_create :: particle system 1 is full, " + std::to_string(kParticleSystemLimit) +
                  " particles not made\n");
    constexpr int32_t kHalf = kParticleSystemLimit / 2;
    ParticleSystem_CreateParticles(0, 0, 0, lasting, kHalf);
    ParticleEmitter_Stream(late, e, shortLived, 0);
    EXPECT_EQ(ConsoleOf([&] { ParticleSystem_CreateParticles(late, 0, 0, lasting, kHalf - 1); }), "");
    // Far from its own limit, the late system meets the total's; so do the step particles it makes.
    EXPECT_EQ(ConsoleOf([&] { ParticleSystem_CreateParticles(late, 0, 0, lasting, 2); }), full + "1 particles not made\n");
    EXPECT_EQ(ConsoleOf([&] { ParticleSystem_Update(late); }), full + std::to_string(kHalf) + " particles not made\n");
    EXPECT_EQ(ParticleSystem_ParticleCount(late), kHalf);
    EXPECT_EQ(CParticleList::LiveTotal(), kParticleTotalLimit);

    ParticleSystem_ClearParticles(late);
    ParticleSystem_Destroy(1);
    ParticleSystem_Clear(kFull);
    EXPECT_EQ(CParticleList::LiveTotal(), kParticleTotalLimit - kHalf - kParticleSystemLimit - kRest);
    EXPECT_EQ(ConsoleOf([&] { ParticleSystem_CreateParticles(late, 0, 0, lasting, 5); }), "");
    Particle_Shutdown();
    EXPECT_EQ(CParticleList::LiveTotal(), 0);
}

TEST_F(ParticleTest, ColouredCreationOverridesTheStartColour)
{
    const int32_t ps = ParticleSystem_Create();
    const int32_t t = ParticleType_Create();
    ParticleType_SetColour1(t, 0x123456);
    ParticleSystem_CreateParticles(ps, 5, 6, t, 1);
    ParticleSystem_CreateParticlesColour(ps, 5, 6, t, 0x00FF00, 2);
    ASSERT_EQ(Particles(ps).size(), 3u);
    EXPECT_EQ(Particles(ps)[0].colour, 0x123456u);
    EXPECT_EQ(Particles(ps)[1].colour, 0x00FF00u);
    EXPECT_EQ(Particles(ps)[2].colour, 0x00FF00u);
    EXPECT_EQ(Particles(ps)[2].x, 5.0f);
}

TEST_F(ParticleTest, PartsHaveIdsOfTheirOwnSystemAndTheirDefaults)
{
    const int32_t a = ParticleSystem_Create();
    const int32_t b = ParticleSystem_Create();
    EXPECT_EQ(ParticleEmitter_Create(a), 0);
    EXPECT_EQ(ParticleEmitter_Create(a), 1);
    EXPECT_EQ(ParticleEmitter_Create(b), 0);
    ParticleEmitter_Destroy(a, 0);
    EXPECT_FALSE(ParticleEmitter_Exists(a, 0));
    EXPECT_TRUE(ParticleEmitter_Exists(b, 0));
    EXPECT_EQ(ParticleEmitter_Create(a), 0);
    EXPECT_EQ(ParticleEmitter_Create(a + 5), -1);
    EXPECT_EQ(ParticleAttractor_Create(a), 0);
    EXPECT_EQ(ParticleSystem_Get(a)->attractors[0].additive, 1);
    EXPECT_EQ(ParticleChanger_Create(a), 0);
    EXPECT_EQ(ParticleSystem_Get(a)->changers[0].fromType, -1);
    EXPECT_EQ(ParticleSystem_Get(a)->changers[0].toType, -1);
    ParticleDeflector_Create(a);
    ParticleDeflector_SetFriction(a, 0, 2);
    ParticleDeflector_Clear(a, 0);
    EXPECT_EQ(ParticleSystem_Get(a)->deflectors[0].friction, 0.0f);
    EXPECT_TRUE(ParticleDeflector_Exists(a, 0));
    ParticleDestroyer_Create(a);
    ParticleDestroyer_DestroyAll(a);
    EXPECT_FALSE(ParticleDestroyer_Exists(a, 0));
    EXPECT_TRUE(ParticleSystem_Get(a)->destroyers.empty());
    // Destroying the system takes its parts; a new system under the id starts without them.
    ParticleSystem_Destroy(a);
    EXPECT_EQ(ParticleEmitter_Create(a), -1);
    ASSERT_EQ(ParticleSystem_Create(), a);
    EXPECT_FALSE(ParticleEmitter_Exists(a, 0));
}

TEST_F(ParticleTest, ANewEmitterBurstsAtTheOrigin)
{
    const int32_t ps = ParticleSystem_Create();
    const int32_t t = ParticleType_Create();
    const int32_t e = ParticleEmitter_Create(ps);
    ParticleEmitter_Burst(ps, e, t, 3);
    ASSERT_EQ(ParticleSystem_ParticleCount(ps), 3);
    for (const Particle& p : Particles(ps)) {
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.y, 0.0f);
    }
}

TEST_F(ParticleTest, InitAndShutdownLeaveTheModuleEmptyEvenWhenRepeated)
{
    Particle_Shutdown();
    Particle_Shutdown();
    ParticleSystem_Create();
    ParticleType_Create();
    Particle_Init();
    EXPECT_EQ(ParticleSystem_TableSize(), 0);
    EXPECT_EQ(ParticleType_Create(), 0);
    EXPECT_EQ(ParticleSystem_MaxDepth(), kParticleNoDepth);
    Particle_Shutdown();
    EXPECT_FALSE(ParticleType_Exists(0));
    EXPECT_EQ(Particle_ShapeTexture(0), -1);
}

}  // namespace
