// The world's particles in its step: each library step moves them against the bodies' fixtures
// (static ones hold them, dynamic ones are pushed, sensors let them through), the same scene gives
// the same positions every time, and a huge update speed still ends the frame.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Physics/PhysicsTestSupport.h"

namespace {

constexpr float kRadius = 0.25f;      // metres
constexpr float kGroundTop = 14;      // metres: the top of every ground below
constexpr float kGroundPixels = 140;  // the same in pixels
constexpr float kGroundHalfWidth = 1000;  // pixels: wide enough that no water spills over

class PhysicsWorldParticleStepTest : public PhysicsWorldTest {
protected:
    void SetUp() override
    {
        PhysicsWorldTest::SetUp();
        m_thing = MakeObject("thing", -1);
        ASSERT_EQ(m_world->Particles().SetRadius(kRadius), EParticleResult::Ok);
    }

    // A block of water of half extents (hw, hh) metres centred at (x, y) metres, moving at (vx, vy).
    int32_t Water(float x, float y, float hw, float hh, float vx = 0, float vy = 0)
    {
        CParticleGroupDef def;
        def.position = {x, y};
        def.linearVelocity = {vx, vy};
        def.shape = ParticleShape_Box(hw, hh);
        const int32_t group = m_world->Particles().CreateGroup(def);
        EXPECT_GE(group, 0);
        EXPECT_GT(m_world->Particles().GroupCount(group), 0);
        return group;
    }

    // The library fixture `number` of an instance's body.
    static b2Fixture* LibraryFixture(const CGameInstance* instance, int32_t number = 0)
    {
        const PhysicsFixtureRecord* record = Physics_ObjectOf(instance)->Fixture(number);
        return record != nullptr ? record->fixture : nullptr;
    }

    // Every particle's position, x then y.
    std::vector<float> Positions() const
    {
        std::vector<float> out;
        for (int32_t i = 0; i < m_world->Particles().Count(); ++i) {
            out.push_back(m_world->Particles().Position(i).x);
            out.push_back(m_world->Particles().Position(i).y);
        }
        return out;
    }

    float LowestParticle() const
    {
        float lowest = -1e30f;
        for (int32_t i = 0; i < m_world->Particles().Count(); ++i)
            lowest = std::max(lowest, m_world->Particles().Position(i).y);
        return lowest;
    }

    int32_t m_thing = -1;
};

TEST_F(PhysicsWorldParticleStepTest, WaterPouredOnAStaticBoxStaysAboveIt)
{
    Body(m_thing, 100, kGroundPixels + 10, Box(kGroundHalfWidth, 10, 0));
    Water(10, 12.5f, 1.5f, 1);
    const int32_t count = m_world->Particles().Count();
    Frames(120);
    ASSERT_EQ(m_world->Particles().Count(), count);
    // It has fallen onto the box and rests there, one radius above its top (and the skin).
    EXPECT_GT(LowestParticle(), kGroundTop - 2 * kRadius);
    EXPECT_LT(LowestParticle(), kGroundTop);
    for (int32_t i = 0; i < count; ++i)
        EXPECT_LT(m_world->Particles().Position(i).y, kGroundTop - 0.5f * kRadius) << i << " at x " << m_world->Particles().Position(i).x;
}

TEST_F(PhysicsWorldParticleStepTest, ParticlesNeverEnterAStaticBodyOfAnyShape)
{
    CPhysicsFixture edge(3);
    ASSERT_TRUE(edge.SetEdgeShape(-10, 0, 10, 0));
    CPhysicsFixture chain(4);
    chain.SetChainShape(false);
    for (const float x : {-10.0f, -2.0f, 2.0f, 10.0f})
        ASSERT_TRUE(chain.AddPoint(x, 0));
    CPhysicsFixture polygon(5);
    polygon.SetPolygonShape();
    for (const b2Vec2 p : {b2Vec2(-3, 0), b2Vec2(0, -2), b2Vec2(3, 0), b2Vec2(0, 2)})
        ASSERT_TRUE(polygon.AddPoint(p.x, p.y));
    const struct {
        const char* name;
        CPhysicsFixture fixture;
        float x, y;  // pixels
        bool solid;  // else a line at the ground's top, from x 0 to 20 metres
    } cases[] = {
        {"box", Box(kGroundHalfWidth, 10, 0), 100, kGroundPixels + 10, true},
        {"circle", Circle(30, 0), 100, kGroundPixels + 30, true},
        {"polygon", polygon, 100, kGroundPixels + 20, true},
        {"edge", edge, 100, kGroundPixels, false},
        {"chain", chain, 100, kGroundPixels, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        ASSERT_EQ(m_world->Particles().SetRadius(kRadius), EParticleResult::Ok);
        const int32_t thing = MakeObject("thing", -1);
        const CGameInstance* ground = Body(thing, c.x, c.y, c.fixture);
        const b2Fixture* fixture = LibraryFixture(ground);
        ASSERT_NE(fixture, nullptr);
        // Thrown down at the ground as well as falling onto it.
        Water(10, 12.5f, 1.5f, 1, 0, 8);
        int32_t entered = 0;
        for (int32_t frame = 0; frame < 90; ++frame) {
            Frames(1);
            for (int32_t i = 0; i < m_world->Particles().Count(); ++i) {
                const CParticleVec p = m_world->Particles().Position(i);
                const bool inside = c.solid ? fixture->TestPoint(b2Vec2(p.x, p.y))
                                            : p.x >= 0 && p.x <= 20 && p.y >= kGroundTop;
                entered += inside ? 1 : 0;
            }
        }
        EXPECT_EQ(entered, 0);
        // They did reach it.
        EXPECT_GT(LowestParticle(), kGroundTop - 2 * kRadius);
    }
}

TEST_F(PhysicsWorldParticleStepTest, ASensorLetsParticlesThroughWhereASolidFixtureHoldsThem)
{
    for (const bool sensor : {false, true}) {
        SCOPED_TRACE(sensor ? "sensor" : "solid");
        Restart();
        ASSERT_EQ(m_world->Particles().SetRadius(kRadius), EParticleResult::Ok);
        CPhysicsFixture plate = Box(kGroundHalfWidth, 10, 0);
        plate.SetSensor(sensor);
        Body(MakeObject("thing", -1), 100, kGroundPixels + 10, plate);
        Water(10, 12.5f, 1.5f, 1);
        Frames(90);
        if (sensor)
            EXPECT_GT(LowestParticle(), kGroundTop + 2);  // through the plate's bottom and on
        else
            EXPECT_LT(LowestParticle(), kGroundTop);
    }
}

TEST_F(PhysicsWorldParticleStepTest, FallingWaterPushesADynamicBoxBelowIt)
{
    ASSERT_TRUE(m_world->SetGravity(0, 0));
    CGameInstance* box = Body(m_thing, 100, 150, Box(10, 10, 1));
    CPhysicsObject* body = Physics_ObjectOf(box);
    Frames(5);
    ASSERT_EQ(body->GetLinearVelY(), 0);
    // Thrown straight down at the box's top (14 metres) from above.
    Water(10, 12, 0.8f, 0.5f, 0, 6);
    Frames(30);
    EXPECT_GT(body->GetLinearVelY(), 0.01f);
    EXPECT_GT(box->i_y, 150);
    // Pushed straight: the water came down over its middle.
    EXPECT_NEAR(body->GetLinearVelX(), 0, 0.05f);
}

TEST_F(PhysicsWorldParticleStepTest, TheSameSceneGivesTheSamePositions)
{
    const auto scene = [this] {
        Restart();
        EXPECT_EQ(m_world->Particles().SetRadius(kRadius), EParticleResult::Ok);
        const int32_t thing = MakeObject("thing", -1);
        Body(thing, 100, kGroundPixels + 10, Box(kGroundHalfWidth, 10, 0));
        CGameInstance* box = Body(thing, 105, 120, Box(6, 6, 1));
        Water(9, 11, 2, 1.5f, 1, 0);
        Frames(60);
        std::vector<float> positions = Positions();
        positions.push_back(box->i_x);
        positions.push_back(box->i_y);
        positions.push_back(box->i_imageangle);
        return positions;
    };
    const std::vector<float> first = scene();
    const std::vector<float> second = scene();
    ASSERT_EQ(first.size(), second.size());
    ASSERT_GT(first.size(), 3u);
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

TEST_F(PhysicsWorldParticleStepTest, AHugeUpdateSpeedStillEndsTheFrameWithTheParticlesSound)
{
    Body(m_thing, 100, kGroundPixels + 10, Box(kGroundHalfWidth, 10, 0));
    Water(10, 12.5f, 1.5f, 1);
    const int32_t count = m_world->Particles().Count();
    m_world->SetUpdateSpeed(1000000);
    Frames(3);
    EXPECT_EQ(m_world->LastStepCount(), PHYSICS_STEPS_PER_FRAME);
    ASSERT_EQ(m_world->Particles().Count(), count);
    for (int32_t i = 0; i < count; ++i) {
        EXPECT_TRUE(ParticleVec_Finite(m_world->Particles().Position(i))) << i;
        EXPECT_LT(m_world->Particles().Position(i).y, kGroundTop) << i;
    }
}

}  // namespace
