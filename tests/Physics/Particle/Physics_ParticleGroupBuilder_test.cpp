// Building groups step by step: the shape kept between groups, polygons point by point.
#include "Physics/Particle/Physics_ParticleGroupBuilder.h"

#include "PhysicsParticleTestSupport.h"

using namespace PhysicsParticleTest;

TEST(PhysicsParticleGroupBuilder, TwoGroupsEndedAfterOneCircleShareIt)
{
    CParticleSystem system = HalfMetre();
    CParticleGroupBuilder builder;
    CParticleGroupDef values;
    values.position = {0, 0};
    builder.Begin(values);
    builder.Circle(-1.5f);  // the magnitude counts
    ASSERT_EQ(builder.End(system), 0);
    values.position = {10, 0};
    values.userData = 3;
    builder.Begin(values);
    ASSERT_EQ(builder.End(system), 1);
    EXPECT_EQ(system.GroupCount(0), 13);
    EXPECT_EQ(system.GroupCount(1), 13);
    EXPECT_FLOAT_EQ(system.GroupCentre(1).x, 10);
    EXPECT_EQ(system.UserData(13), 3);
    builder.Box(-0.75f, 0);
    EParticleResult why = EParticleResult::Ok;
    EXPECT_EQ(builder.End(system, &why), -1);  // no height
    EXPECT_EQ(why, EParticleResult::BadShape);
}

TEST(PhysicsParticleGroupBuilder, PolygonsTakeAtMostEightPointsAndNeedThree)
{
    CParticleSystem system = HalfMetre();
    CParticleGroupBuilder builder;
    builder.Begin(CParticleGroupDef{});
    builder.AddPoint({1, 1});  // not a polygon yet: ignored
    builder.Polygon();
    builder.AddPoint({0, 0});
    builder.AddPoint({3, 0});
    EParticleResult why = EParticleResult::Ok;
    EXPECT_EQ(builder.End(system, &why), -1);
    EXPECT_EQ(why, EParticleResult::BadShape);
    builder.AddPoint({0, 3});
    for (int32_t k = 0; k < 10; ++k)
        builder.AddPoint({100, 100});  // beyond the eighth point: ignored
    EXPECT_EQ(builder.PointCount(), 8);
    // The hull of (0,0), (3,0), (0,3) and five times (100,100) is a quadrilateral.
    ASSERT_EQ(builder.End(system), 0);
    EXPECT_GT(system.GroupCount(0), 15);
    builder.Polygon();
    EXPECT_EQ(builder.PointCount(), 0);
    builder.AddPoint({0, 0});
    builder.AddPoint({3, 0});
    builder.AddPoint({0, 3});
    EXPECT_EQ(builder.End(system), 1);
    EXPECT_EQ(system.GroupCount(1), 15);
}
