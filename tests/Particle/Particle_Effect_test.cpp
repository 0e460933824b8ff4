// The twelve effects: the systems and types they make, the particles of each kind and size in the
// system below or above the instances, the speed factor, and rain and snow over the room.
#include "ParticleTestSupport.h"

#include "Particle/Particle_Effect.h"
#include "Room/Room_Main.h"
#include "Run/Run_State.h"

#include <memory>
#include <vector>

namespace {

class EffectTest : public ParticleTest {
protected:
    void TearDown() override
    {
        Run_FreeRoomStates();
        g_Run.fps = 0;
        ParticleTest::TearDown();
    }
    // A current room of the given size and speed.
    static void StartRoom(int32_t width, int32_t height, int32_t speed)
    {
        std::vector<std::unique_ptr<CGameRoom>> states;
        states.push_back(std::make_unique<CGameRoom>());
        states[0]->width = width;
        states[0]->height = height;
        states[0]->speed = speed;
        Run_ReplaceRoomStates(std::move(states), 0);
    }
};

TEST_F(EffectTest, TheFirstEffectMakesTwoSystemsAndThirtyFiveTypes)
{
    Effect_Create(true, kEffectRing, 10, 10, 0, 0xFF);
    EXPECT_EQ(Effect_BelowSystem(), 0);
    EXPECT_EQ(Effect_AboveSystem(), 1);
    EXPECT_EQ(ParticleSystem_Get(0)->depth, 100000.0f);
    EXPECT_EQ(ParticleSystem_Get(1)->depth, -100000.0f);
    EXPECT_EQ(ParticleType_Create(), 35);
    // Types are made once; systems a script destroyed are made again.
    ParticleSystem_Destroy(Effect_AboveSystem());
    Effect_Create(false, kEffectStar, 10, 10, 0, 0xFF);
    EXPECT_EQ(ParticleType_Create(), 36);
    EXPECT_EQ(ParticleSystem_ParticleCount(Effect_AboveSystem()), 1);
    // A kind outside 0..11 makes nothing.
    for (int32_t kind : {-1, 12, 99})
        Effect_Create(false, kind, 10, 10, 0, 0xFF);
    EXPECT_EQ(ParticleSystem_ParticleCount(Effect_AboveSystem()), 1);
}

TEST_F(EffectTest, EveryKindAndSizeMakesParticlesInItsSystem)
{
    StartRoom(200, 100, 30);
    // Particles per size (small, medium, large); smoke makes one per puff.
    const int32_t counts[12][3] = {{21, 21, 21}, {1, 1, 1}, {1, 1, 1}, {75, 150, 250}, {6, 11, 16}, {6, 11, 16},
                                   {1, 1, 1},    {1, 1, 1}, {1, 1, 1}, {1, 1, 1},      {2, 5, 9},   {1, 3, 7}};
    for (int32_t kind = 0; kind < 12; ++kind) {
        for (int32_t size = 0; size < 3; ++size) {
            for (bool below : {true, false}) {
                Effect_Create(below, kind, 50, 50, size, 0x00FF00);
                const int32_t mine = below ? Effect_BelowSystem() : Effect_AboveSystem();
                const int32_t other = below ? Effect_AboveSystem() : Effect_BelowSystem();
                EXPECT_EQ(ParticleSystem_ParticleCount(mine), counts[kind][size]) << kind << " " << size;
                EXPECT_EQ(ParticleSystem_ParticleCount(other), 0) << kind << " " << size;
                // All but the explosion's core take the effect's colour.
                for (const Particle& p : ParticleSystem_Get(mine)->particles) {
                    EXPECT_TRUE(p.colour == 0x00FF00u || (kind == kEffectExplosion && p.colour == 0)) << kind;
                    EXPECT_GE(p.life, 1) << kind;
                }
                Effect_Clear();
            }
        }
    }
    // A size other than 0 and 2 is medium.
    Effect_Create(true, kEffectFirework, 0, 0, 5, 0);
    EXPECT_EQ(ParticleSystem_ParticleCount(Effect_BelowSystem()), 150);
}

TEST_F(EffectTest, SpeedFactorAtSixtyFramesInARoomOfSpeedSixty)
{
    StartRoom(100, 100, 60);
    g_Run.fps = 60;
    EXPECT_FLOAT_EQ(Effect_SpeedFactor(), 0.5f);
    Effect_Create(true, kEffectExplosion, 0, 0, 1, 0);
    const ParticleType* mediumA = ParticleType_Get(2);  // after the small pair
    ASSERT_NE(mediumA, nullptr);
    EXPECT_FLOAT_EQ(mediumA->speed.min, 2.0f);
    EXPECT_EQ(mediumA->lifeMin, 24);
    EXPECT_EQ(mediumA->lifeMax, 34);
    // At room speed 30 or below the factor is 1 whatever the frame rate; a slow frame rate rules.
    struct Case {
        int32_t speed, fps;
        float f;
    };
    for (const Case& c : {Case{30, 200, 1.0f}, Case{60, 30, 1.0f}, Case{120, 60, 0.5f}, Case{60, 55, 0.5f}}) {
        StartRoom(100, 100, c.speed);
        g_Run.fps = c.fps;
        EXPECT_FLOAT_EQ(Effect_SpeedFactor(), c.f) << c.speed << " " << c.fps;
    }
}

TEST_F(EffectTest, RainAndSnowFallFromAboveTheRoomWhereverAsked)
{
    // Without a room they make nothing.
    Effect_Create(true, kEffectRain, 5, 5, 2, 0);
    Effect_Create(true, kEffectSnow, 5, 5, 2, 0);
    EXPECT_EQ(ParticleSystem_ParticleCount(Effect_BelowSystem()), 0);
    StartRoom(300, 200, 30);
    for (int32_t i = 0; i < 20; ++i)
        Effect_Create(true, kEffectRain, 5000, 5000, 2, 0);
    ASSERT_EQ(ParticleSystem_ParticleCount(Effect_BelowSystem()), 180);
    for (const Particle& p : ParticleSystem_Get(Effect_BelowSystem())->particles) {
        EXPECT_TRUE(p.y >= -30 && p.y < -10) << p.y;
        EXPECT_TRUE(p.x >= 0 && p.x < 360) << p.x;
        EXPECT_EQ(p.life, 40);
    }
    Effect_Clear();
    Effect_Create(false, kEffectSnow, 5000, 5000, 1, 0);
    ASSERT_EQ(ParticleSystem_ParticleCount(Effect_AboveSystem()), 3);
    for (const Particle& p : ParticleSystem_Get(Effect_AboveSystem())->particles) {
        EXPECT_TRUE(p.x >= -60 && p.x < 300) << p.x;
        EXPECT_EQ(p.life, 100);
    }
}

}  // namespace
