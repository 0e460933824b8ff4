// The world's particle operations in room units: conversions through the scale, the group
// definition and table, region deletes, data records written into buffers, and the refusals of
// the particle system's parameters.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Buffer/Buffer_Standard.h"
#include "Physics/Particle/Physics_ParticleData.h"
#include "Physics/PhysicsTestSupport.h"

namespace {

class PhysicsWorldParticlesTest : public PhysicsWorldTest {
protected:
    // A water group filling a box of half extents (hw, hh) pixels centred at (x, y).
    int32_t BoxGroup(float x, float y, float hw, float hh, float angle = 0, int64_t category = 0)
    {
        m_world->BeginParticleGroup(kParticleWater, 0, x, y, angle, 0, 0, 0, 0xFFFFFF, 1, 1, category);
        m_world->ParticleGroupBox(hw, hh);
        return m_world->EndParticleGroup();
    }
    bool Marked(int32_t index) const { return (m_world->Particles().Flags(index) & kParticleZombie) != 0; }
    int32_t MarkedCount() const
    {
        int32_t marked = 0;
        for (int32_t i = 0; i < m_world->Particles().Count(); ++i)
            marked += Marked(i) ? 1 : 0;
        return marked;
    }
};

float FloatAt(const IBuffer& buffer, int32_t offset)
{
    float value = 0;
    std::memcpy(&value, buffer.data + offset, sizeof value);
    return value;
}

uint32_t WordAt(const IBuffer& buffer, int32_t offset)
{
    uint32_t value = 0;
    std::memcpy(&value, buffer.data + offset, sizeof value);
    return value;
}

TEST_F(PhysicsWorldParticlesTest, ABoxOfHalfExtents50AtRadius5Holds169Particles)
{
    ASSERT_TRUE(m_world->SetParticleRadius(5));
    EXPECT_FLOAT_EQ(m_world->GetParticleRadius(), 5);
    EXPECT_FLOAT_EQ(m_world->Particles().Radius(), 0.5f);
    const int32_t group = BoxGroup(200, 100, 50, 50);
    ASSERT_EQ(group, 0);
    EXPECT_EQ(m_world->GetParticleGroupCount(group), 169);
    EXPECT_EQ(m_world->Particles().Count(), 169);
    // Half extents of 0 count as one pixel, negative ones as their size.
    EXPECT_EQ(m_world->GetParticleGroupCount(BoxGroup(0, 0, 0, 0)), 1);
    EXPECT_EQ(m_world->GetParticleGroupCount(BoxGroup(0, 0, -50, -50)), 169);
}

TEST_F(PhysicsWorldParticlesTest, GroupsEndedAfterOneShapeShareItAndTakeTheLowestFreeSlot)
{
    ASSERT_TRUE(m_world->SetParticleRadius(5));
    m_world->BeginParticleGroup(0, 0, 100, 100, 0, 0, 0, 0, 0, 1, 1, 0);
    m_world->ParticleGroupCircle(-30);
    const int32_t first = m_world->EndParticleGroup();
    m_world->BeginParticleGroup(0, 0, 400, 100, 0, 0, 0, 0, 0, 1, 1, 0);
    const int32_t second = m_world->EndParticleGroup();
    const int32_t third = m_world->EndParticleGroup();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 2);
    EXPECT_GT(m_world->GetParticleGroupCount(first), 0);
    EXPECT_EQ(m_world->GetParticleGroupCount(second), m_world->GetParticleGroupCount(first));
    EXPECT_FLOAT_EQ(m_world->GetParticleGroupX(second), 400);

    // Slot 1 freed by a join and slot 2 by a delete are handed out again, lowest first.
    const int32_t before = m_world->GetParticleGroupCount(first);
    m_world->JoinParticleGroups(first, second);
    EXPECT_EQ(m_world->GetParticleGroupCount(first), 2 * before);
    EXPECT_EQ(m_world->GetParticleGroupCount(second), 0);
    m_world->DeleteParticleGroup(third);
    EXPECT_EQ(m_world->GetParticleGroupCount(third), 0);
    m_world->JoinParticleGroups(first, third);  // an empty slot: nothing
    EXPECT_EQ(m_world->GetParticleGroupCount(first), 2 * before);
    EXPECT_EQ(m_world->EndParticleGroup(), 1);
    EXPECT_EQ(m_world->EndParticleGroup(), 2);
}

TEST_F(PhysicsWorldParticlesTest, GroupValuesComeBackInRoomUnits)
{
    m_world->BeginParticleGroup(kParticleWall, kParticleGroupRigid, 120, 80, 30, 0, 0, 0, 0, 1, 1, 7);
    m_world->ParticleGroupBox(20, 20);
    const int32_t group = m_world->EndParticleGroup();
    ASSERT_GE(group, 0);
    EXPECT_NEAR(m_world->GetParticleGroupAngle(group), -30, 1e-4);
    EXPECT_FLOAT_EQ(m_world->GetParticleGroupX(group), 120);
    EXPECT_FLOAT_EQ(m_world->GetParticleGroupY(group), 80);
    EXPECT_NEAR(m_world->GetParticleGroupCentreX(group), 120, 0.01);
    EXPECT_NEAR(m_world->GetParticleGroupCentreY(group), 80, 0.01);
    EXPECT_EQ(m_world->GetParticleGroupFlags(group), kParticleGroupRigid);
    m_world->SetParticleGroupFlags(group, kParticleGroupSolid);
    EXPECT_EQ(m_world->GetParticleGroupFlags(group), kParticleGroupSolid);
    EXPECT_GT(m_world->GetParticleGroupMass(group), 0);
    // Slots without a group, inside and outside the table, read 0.
    for (const int32_t slot : {-1, group + 1, 1000}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(m_world->GetParticleGroupCount(slot), 0);
        EXPECT_EQ(m_world->GetParticleGroupFlags(slot), 0u);
        EXPECT_EQ(m_world->GetParticleGroupMass(slot), 0);
        EXPECT_EQ(m_world->GetParticleGroupX(slot), 0);
        EXPECT_EQ(m_world->GetParticleGroupAngle(slot), 0);
    }
}

TEST_F(PhysicsWorldParticlesTest, APolygonGroupTakesItsPointsAndRefusesFewerThanThree)
{
    ASSERT_TRUE(m_world->SetParticleRadius(5));
    m_world->BeginParticleGroup(0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0);
    m_world->ParticleGroupPolygon();
    m_world->AddParticleGroupPoint(-50, -50);
    m_world->AddParticleGroupPoint(50, -50);
    std::string report = Reported([&] { EXPECT_EQ(m_world->EndParticleGroup(), -1); });
    EXPECT_NE(report.find("the shape has no area"), std::string::npos) << report;
    m_world->AddParticleGroupPoint(50, 50);
    m_world->AddParticleGroupPoint(-50, 50);
    const int32_t group = m_world->EndParticleGroup();
    EXPECT_EQ(m_world->GetParticleGroupCount(group), 169);
}

TEST_F(PhysicsWorldParticlesTest, RegionsMarkTheParticlesInsideThemInPixels)
{
    // A row of particles at x = 0, 10, ..., 90 pixels on y = 0.
    const auto row = [&] {
        m_world->Particles().Clear();
        for (int32_t i = 0; i < 10; ++i)
            m_world->CreateParticle(0, 10.0f * i, 0, 0, 0, 0, 1, 0);
    };
    const PhysicsPoint triangle[] = {{-5, -5}, {26, -5}, {-5, 26}};
    const PhysicsPoint line[] = {{-5, 0}, {100, 0}, {200, 0}};
    // Nine points: the ninth would take the whole row into the hull.
    const PhysicsPoint nine[] = {{-5, -5}, {15, -5}, {15, 5}, {-5, 5}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {200, 0}};
    struct Case {
        const char* name;
        std::function<void()> region;
        int32_t marked;
    };
    const Case cases[] = {
        {"circle", [&] { m_world->DeleteParticleRegionCircle(40, 0, 15); }, 3},
        {"negative radius", [&] { m_world->DeleteParticleRegionCircle(40, 0, -15); }, 3},
        {"box", [&] { m_world->DeleteParticleRegionBox(0, 0, 25, 1); }, 3},
        {"negative box", [&] { m_world->DeleteParticleRegionBox(90, 0, -5, -5); }, 1},
        {"triangle", [&] { m_world->DeleteParticleRegionPoly(triangle, 3); }, 3},
        {"two points", [&] { m_world->DeleteParticleRegionPoly(triangle, 2); }, 0},
        {"collinear", [&] { m_world->DeleteParticleRegionPoly(line, 3); }, 0},
        {"first eight of nine", [&] { m_world->DeleteParticleRegionPoly(nine, 9); }, 2},
        {"not finite", [&] { m_world->DeleteParticleRegionCircle(kPhysicsNaN, 0, 15); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        row();
        c.region();
        EXPECT_EQ(MarkedCount(), c.marked);
        EXPECT_EQ(m_world->Particles().Count(), 10);
    }
}

TEST_F(PhysicsWorldParticlesTest, FlagsAreSetByIndexOrByCategory)
{
    for (int64_t category : {3, 4, 3})
        m_world->CreateParticle(0, 0, 0, 0, 0, 0, 1, category);
    m_world->SetParticleCategoryFlags(3, kParticleViscous);
    EXPECT_EQ(m_world->Particles().Flags(0), kParticleViscous);
    EXPECT_EQ(m_world->Particles().Flags(1), 0u);
    EXPECT_EQ(m_world->Particles().Flags(2), kParticleViscous);
    m_world->SetParticleCategoryFlags(0, kParticlePowder);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(m_world->Particles().Flags(i), kParticlePowder);
    m_world->SetParticleFlags(1, kParticleWall | 1024);
    m_world->SetParticleFlags(3, kParticleWall);   // out of range: nothing
    m_world->SetParticleFlags(-1, kParticleWall);  // out of range: nothing
    EXPECT_EQ(m_world->Particles().Flags(1), kParticleWall | 1024);
    EXPECT_EQ(m_world->Particles().Flags(2), kParticlePowder);
    // A deleted particle is marked and goes at the next step, the others keeping their order.
    m_world->DeleteParticle(0);
    m_world->DeleteParticle(7);
    EXPECT_TRUE(Marked(0));
    m_world->Particles().Step(1.0f / 60, {0, 0}, {}, nullptr);
    ASSERT_EQ(m_world->Particles().Count(), 2);
    EXPECT_EQ(m_world->Particles().UserData(0), 4);
    EXPECT_EQ(m_world->Particles().UserData(1), 3);
}

TEST_F(PhysicsWorldParticlesTest, DataRecordsLieAfterTheBufferPositionWhichStays)
{
    m_world->CreateParticle(0, 10, 20, 30, -40, 0x332211, 0.5, 9);
    m_world->CreateParticle(1, 11, 21, 0, 0, 0, 1, -2);
    m_world->CreateParticle(0, 12, 22, 0, 0, 0, 1, 0);
    Buffer_Standard buffer(8, BUFFER_GROW, 1);
    buffer.Seek(0, 4);
    m_world->GetParticleData(&buffer, kParticleDataPosition);
    EXPECT_EQ(buffer.position, 4);
    EXPECT_EQ(buffer.used, 4 + 24);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(FloatAt(buffer, 4 + 8 * i), 10.0f + i, 1e-4);
        EXPECT_NEAR(FloatAt(buffer, 8 + 8 * i), 20.0f + i, 1e-4);
    }

    // One particle, every field, in the record's order.
    Buffer_Standard record(0, BUFFER_GROW, 1);
    m_world->GetParticleDataParticle(0, &record, 31);
    EXPECT_EQ(record.position, 0);
    EXPECT_EQ(record.used, 28);
    EXPECT_EQ(WordAt(record, 0), 0u);
    EXPECT_NEAR(FloatAt(record, 4), 10, 1e-4);
    EXPECT_NEAR(FloatAt(record, 12), 30, 1e-4);
    EXPECT_NEAR(FloatAt(record, 16), -40, 1e-4);
    EXPECT_EQ(WordAt(record, 20), 0x7F332211u);
    EXPECT_EQ(WordAt(record, 24), 9u);

    // Ranges without particles write nothing.
    Buffer_Standard empty(0, BUFFER_GROW, 1);
    m_world->GetParticleDataParticle(3, &empty, 31);
    m_world->GetParticleDataParticle(-1, &empty, 31);
    m_world->GetParticleGroupData(0, &empty, 31);
    m_world->GetParticleData(nullptr, 31);
    EXPECT_EQ(empty.used, 0);

    // A fixed buffer takes the values that fit, one by one.
    Buffer_Standard small(20, BUFFER_FIXED, 1);
    std::memset(small.data, 0xEE, 20);
    m_world->GetParticleData(&small, kParticleDataPosition);
    EXPECT_EQ(small.position, 0);
    EXPECT_NEAR(FloatAt(small, 12), 21, 1e-4);
    EXPECT_NEAR(FloatAt(small, 16), 12, 1e-4);
}

TEST_F(PhysicsWorldParticlesTest, AGroupsDataCoversItsOwnRange)
{
    m_world->CreateParticle(0, 0, 0, 0, 0, 0, 1, 5);
    const int32_t group = BoxGroup(100, 100, 0, 0, 0, 6);
    ASSERT_GE(group, 0);
    Buffer_Standard buffer(0, BUFFER_GROW, 1);
    m_world->GetParticleGroupData(group, &buffer, kParticleDataCategory | kParticleDataFlags);
    EXPECT_EQ(buffer.used, 8);
    EXPECT_EQ(WordAt(buffer, 4), 6u);
}

TEST_F(PhysicsWorldParticlesTest, ParametersRefuseWhatWouldBreakTheSolver)
{
    m_world->CreateParticle(0, 0, 0, 0, 0, 0, 1, 0);
    m_world->CreateParticle(0, 0, 0, 0, 0, 0, 1, 0);
    struct Case {
        const char* name;
        std::function<bool()> set;
        bool accepted;
        const char* report;  // a part of it; "" for none
    };
    const Case cases[] = {
        {"radius 0", [&] { return m_world->SetParticleRadius(0); }, false, "radius: the value must be above 0"},
        {"radius below 0", [&] { return m_world->SetParticleRadius(-3); }, false, "radius"},
        {"radius NaN", [&] { return m_world->SetParticleRadius(kPhysicsNaN); }, false, "radius"},
        {"density 0", [&] { return m_world->SetParticleDensity(0); }, false, "density"},
        {"density infinite", [&] { return m_world->SetParticleDensity(kPhysicsInf); }, false, "density"},
        {"damping below 0", [&] { return m_world->SetParticleDamping(-1); }, false, "damping"},
        {"gravity scale NaN", [&] { return m_world->SetParticleGravityScale(kPhysicsNaN); }, false, "gravity scale"},
        {"maximum below the count", [&] { return m_world->SetParticleMaxCount(1); }, false,
         "the maximum is below the particle count"},
        {"maximum below 0", [&] { return m_world->SetParticleMaxCount(-1); }, false, "0 (none) or above"},
        {"maximum at the count", [&] { return m_world->SetParticleMaxCount(2); }, true, ""},
        {"no maximum", [&] { return m_world->SetParticleMaxCount(0); }, true, ""},
        {"gravity scale below 0", [&] { return m_world->SetParticleGravityScale(-2); }, true, ""},
        {"damping 0", [&] { return m_world->SetParticleDamping(0); }, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float radius = m_world->GetParticleRadius();
        const float density = m_world->Particles().Density();
        bool accepted = !c.accepted;
        const std::string report = Reported([&] { accepted = c.set(); });
        EXPECT_EQ(accepted, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(report, "");
        } else {
            EXPECT_NE(report.find(c.report), std::string::npos) << report;
            EXPECT_FLOAT_EQ(m_world->GetParticleRadius(), radius);
            EXPECT_FLOAT_EQ(m_world->Particles().Density(), density);
        }
    }
    EXPECT_FLOAT_EQ(m_world->Particles().GravityScale(), -2);
    // A maximum reached refuses the next particle with a message.
    ASSERT_TRUE(m_world->SetParticleMaxCount(2));
    const std::string report = Reported([&] { EXPECT_EQ(m_world->CreateParticle(0, 0, 0, 0, 0, 0, 1, 0), -1); });
    EXPECT_NE(report.find("maximum"), std::string::npos) << report;
}

TEST_F(PhysicsWorldParticlesTest, AGroupEmptiedByDeletionsFreesItsSlotAtTheNextStep)
{
    ASSERT_TRUE(m_world->SetParticleRadius(5));
    const int32_t emptied = BoxGroup(100, 100, 20, 20);
    const int32_t kept = BoxGroup(400, 100, 20, 20);
    m_world->DeleteParticleRegionBox(100, 100, 30, 30);
    EXPECT_GT(m_world->GetParticleGroupCount(emptied), 0);
    m_world->Particles().Step(1.0f / 60, {0, 0}, {}, nullptr);
    EXPECT_EQ(m_world->GetParticleGroupCount(emptied), 0);
    EXPECT_EQ(m_world->Particles().Count(), m_world->GetParticleGroupCount(kept));
    // The freed slot is handed out again and the data of the old index writes nothing.
    Buffer_Standard buffer(0, BUFFER_GROW, 1);
    m_world->GetParticleGroupData(emptied, &buffer, kParticleDataPosition);
    EXPECT_EQ(buffer.used, 0);
    EXPECT_EQ(BoxGroup(0, 0, 20, 20), emptied);
}

TEST_F(PhysicsWorldParticlesTest, HostileSizesAndNumbersAreRefusedWithAMessage)
{
    struct Case {
        const char* name;
        std::function<int32_t()> make;
        const char* report;  // a part of it
    };
    const Case cases[] = {
        {"infinite position", [&] { return m_world->CreateParticle(0, kPhysicsInf, 0, 0, 0, 0, 1, 0); },
         "not a finite number"},
        {"NaN velocity", [&] { return m_world->CreateParticle(0, 0, 0, kPhysicsNaN, 0, 0, 1, 0); },
         "not a finite number"},
        {"a box too big to fill", [&] { return BoxGroup(0, 0, 1e30f, 1e30f); }, "too many particles"},
        {"an infinite box", [&] { return BoxGroup(0, 0, kPhysicsInf, 1); }, "physics particle group"},
        {"a group at NaN", [&] { return BoxGroup(kPhysicsNaN, 0, 10, 10); }, "not a finite number"},
        {"a tiny radius",
         [&] {
             EXPECT_TRUE(m_world->SetParticleRadius(1e-6f));
             return BoxGroup(0, 0, 50, 50);
         },
         "too many particles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t made = 0;
        const std::string report = Reported([&] { made = c.make(); });
        EXPECT_EQ(made, -1);
        EXPECT_NE(report.find(c.report), std::string::npos) << report;
        EXPECT_EQ(m_world->Particles().Count(), 0);
    }
}

}  // namespace
