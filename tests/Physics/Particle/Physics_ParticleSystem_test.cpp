// Parameters and particles: defaults, refusals of values that would break the step, and hostile
// inputs that must change nothing.
#include "PhysicsParticleTestSupport.h"

#include <cmath>
#include <limits>

using namespace PhysicsParticleTest;

namespace {
// Drives a particle system through its public calls and compares result codes, counts and
// positions with exact expectations. Cases start from either a default system or the fixture
// helpers' half-metre one, where lattice points lie 0.75 m apart, and the expected particle counts
// follow from that spacing. Refused calls are followed by reads of the state they could have
// altered, so a code returned after a partial change still fails. Steps are run late in the
// hostile cases, once the bad values are in place, to show that they do no delayed harm.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

TEST(PhysicsParticleSystem, DefaultsAreOneMetreAndNoMaximum)
{
    const CParticleSystem system;
    EXPECT_EQ(system.Radius(), 1);
    EXPECT_EQ(system.Density(), 1);
    EXPECT_EQ(system.Damping(), 1);
    EXPECT_EQ(system.GravityScale(), 1);
    EXPECT_EQ(system.MaxCount(), 0);
    EXPECT_EQ(system.Count(), 0);
    // Stride 0.75 of a diameter: 1.5 m squared at density 1.
    EXPECT_FLOAT_EQ(system.ParticleMass(), 2.25f);
}

TEST(PhysicsParticleSystem, SettersRefuseWhatWouldBreakTheStep)
{
    CParticleSystem system;
    struct Case {
        const char* name;
        // A pointer to member lets one table drive four different setters, which share the
        // signature of a float in and a result code out.
        EParticleResult (CParticleSystem::*set)(float);
        float value;
        EParticleResult expected;
    };
    // Non-finite input has its own code, so NaN must be detected before any range test: NaN
    // compares false with everything and could slip past a check such as value <= 0.
    const Case cases[] = {
        {"radius 0", &CParticleSystem::SetRadius, 0, EParticleResult::BadValue},
        {"radius -1", &CParticleSystem::SetRadius, -1, EParticleResult::BadValue},
        {"radius NaN", &CParticleSystem::SetRadius, kNaN, EParticleResult::NotFinite},
        {"radius inf", &CParticleSystem::SetRadius, kInf, EParticleResult::NotFinite},
        {"density 0", &CParticleSystem::SetDensity, 0, EParticleResult::BadValue},
        {"density NaN", &CParticleSystem::SetDensity, kNaN, EParticleResult::NotFinite},
        {"damping -0.5", &CParticleSystem::SetDamping, -0.5f, EParticleResult::BadValue},
        {"damping inf", &CParticleSystem::SetDamping, kInf, EParticleResult::NotFinite},
        {"gravity scale NaN", &CParticleSystem::SetGravityScale, kNaN, EParticleResult::NotFinite},
    };
    for (const Case& c : cases) {
        // The parentheses around system.*c.set are required, because a call binds tighter than the
        // .* operator.
        EXPECT_EQ((system.*c.set)(c.value), c.expected) << c.name;
    }
    EXPECT_EQ(system.Radius(), 1);
    EXPECT_EQ(system.Density(), 1);
    EXPECT_EQ(system.Damping(), 1);
    EXPECT_EQ(system.GravityScale(), 1);
    // The accepted side of the limits: gravity may be reversed by a negative scale, and damping
    // may be exactly 0 although -0.5 is refused above.
    EXPECT_EQ(system.SetGravityScale(-2), EParticleResult::Ok);
    EXPECT_EQ(system.SetDamping(0), EParticleResult::Ok);
}

TEST(PhysicsParticleSystem, MaximumBelowTheCountIsRefusedAndLimitsCreation)
{
    CParticleSystem system = HalfMetre();
    // Half extents of 0.75 at a 0.75 stride put points at -0.75, 0 and 0.75 on each axis, so 3 by
    // 3.
    Block(system, 0, 0, 0.75f, 0.75f);  // 9
    EXPECT_EQ(system.SetMaxCount(8), EParticleResult::BelowCount);
    EXPECT_EQ(system.SetMaxCount(-1), EParticleResult::BadValue);
    EXPECT_EQ(system.MaxCount(), 0);
    // With 9 particles present, a maximum of 12 leaves room for 3 of the next block's 9.
    ASSERT_EQ(system.SetMaxCount(12), EParticleResult::Ok);
    // A group stops filling at the maximum; a single particle beyond it is refused.
    const int32_t group = Block(system, 10, 0, 0.75f, 0.75f);
    EXPECT_EQ(system.GroupCount(group), 3);
    EParticleResult why = EParticleResult::Ok;
    EXPECT_EQ(system.CreateParticle(CParticleDef{}, &why), -1);
    EXPECT_EQ(why, EParticleResult::Full);
    EXPECT_EQ(system.Count(), 12);
    // Setting 0 lifts the maximum even though 12 particles exist; it is not treated as a limit
    // below the count. The next particle then takes index 12, the old count.
    EXPECT_EQ(system.SetMaxCount(0), EParticleResult::Ok);
    EXPECT_EQ(system.CreateParticle(CParticleDef{}), 12);
}

TEST(PhysicsParticleSystem, CapacityBoundsEveryCountWithoutAMaximum)
{
    // 1023 by 1023 lattice points, then single particles up to the capacity; nothing more fits.
    CParticleSystem system = HalfMetre();
    // 511 strides to each side of the centre plus the centre itself give 1023 points a side,
    // 1,046,529 in total.
    const float half = 511 * 0.75f;
    const int32_t group = Block(system, 0, 0, half, half);
    ASSERT_EQ(system.GroupCount(group), 1023 * 1023);
    // A new particle's index equals the count before it. ASSERT ends the test at the first
    // mismatch instead of reporting it again on each later pass.
    for (int32_t index = system.Count(); index < kParticleCapacity; ++index)
        ASSERT_EQ(system.CreateParticle(CParticleDef{}), index);
    ASSERT_EQ(system.Count(), kParticleCapacity);
    EParticleResult why = EParticleResult::Ok;
    EXPECT_EQ(system.CreateParticle(CParticleDef{}, &why), -1);
    EXPECT_EQ(why, EParticleResult::Full);
    // A small block on a full system still gets a group, index 1, which holds no particles. This
    // differs from a shape that is too large by itself, which gets -1.
    EXPECT_EQ(Block(system, 0, 0, 1, 1), 1);
    EXPECT_EQ(system.GroupCount(1), 0);
    // A shape whose lattice alone is beyond the capacity is refused whole.
    EXPECT_EQ(Block(system, 0, 0, 512 * 0.75f, 512 * 0.75f), -1);
    EXPECT_EQ(system.Count(), kParticleCapacity);
}

TEST(PhysicsParticleSystem, HostileDefinitionsAreRefusedAndChangeNothing)
{
    CParticleSystem system = HalfMetre();
    Block(system, 0, 0, 0.75f, 0.75f);
    // Used twice: all three points lie on one line and enclose no area, while the first two alone
    // are too few for a polygon.
    const CParticleVec line[3] = {{0, 0}, {1, 1}, {2, 2}};
    const CParticleVec nanPoint[3] = {{0, 0}, {kNaN, 1}, {2, 0}};
    struct Case {
        const char* name;
        CParticleGroupDef def;
        EParticleResult expected;
    };
    std::vector<Case> cases;
    // Each case starts from a valid 1 by 1 box and alters one thing, so the expected code can come
    // from that change alone.
    const auto add = [&](const char* name, EParticleResult expected, auto change) {
        CParticleGroupDef def;
        def.shape = ParticleShape_Box(1, 1);
        change(def);
        cases.push_back({name, def, expected});
    };
    add("NaN position", EParticleResult::NotFinite, [](CParticleGroupDef& d) { d.position.x = kNaN; });
    add("infinite angle", EParticleResult::NotFinite, [](CParticleGroupDef& d) { d.angle = kInf; });
    add("NaN velocity", EParticleResult::NotFinite, [](CParticleGroupDef& d) { d.linearVelocity.y = kNaN; });
    add("NaN spin", EParticleResult::NotFinite, [](CParticleGroupDef& d) { d.angularVelocity = kNaN; });
    add("NaN strength", EParticleResult::NotFinite, [](CParticleGroupDef& d) { d.strength = kNaN; });
    add("no shape", EParticleResult::BadShape, [](CParticleGroupDef& d) { d.shape = {}; });
    add("radius 0", EParticleResult::BadShape, [](CParticleGroupDef& d) { d.shape = ParticleShape_Circle(0); });
    add("NaN radius", EParticleResult::BadShape, [](CParticleGroupDef& d) { d.shape = ParticleShape_Circle(kNaN); });
    add("infinite box", EParticleResult::BadShape, [](CParticleGroupDef& d) { d.shape = ParticleShape_Box(kInf, 1); });
    add("collinear polygon", EParticleResult::BadShape,
        [&](CParticleGroupDef& d) { d.shape = ParticleShape_Polygon(line, 3); });
    add("two points", EParticleResult::BadShape,
        [&](CParticleGroupDef& d) { d.shape = ParticleShape_Polygon(line, 2); });
    add("NaN point", EParticleResult::BadShape,
        [&](CParticleGroupDef& d) { d.shape = ParticleShape_Polygon(nanPoint, 3); });
    // About 2.7 million points a side, some 7e12 in all, which does not fit in 32 bits; the size
    // has to be judged without an int32_t product.
    add("huge box", EParticleResult::TooMany, [](CParticleGroupDef& d) { d.shape = ParticleShape_Box(1e6f, 1e6f); });
    add("polygon of 9 points", EParticleResult::BadShape, [](CParticleGroupDef& d) {
        // Kind and count are written directly, bypassing ParticleShape_Polygon, so CreateGroup has
        // to check the count itself.
        d.shape.kind = EParticleShape::Polygon;
        d.shape.count = 9;
    });
    // 3e38 is a finite float but its double is not, so the diameter overflows; the answer must
    // still be TooMany, not BadShape.
    add("huge circle", EParticleResult::TooMany, [](CParticleGroupDef& d) { d.shape = ParticleShape_Circle(3e38f); });
    for (const Case& c : cases) {
        // Reset for each case, so a code left by the previous one cannot satisfy the check.
        EParticleResult why = EParticleResult::Ok;
        EXPECT_EQ(system.CreateGroup(c.def, &why), -1) << c.name;
        EXPECT_EQ(why, c.expected) << c.name;
    }
    CParticleDef particle;
    particle.velocity.x = kInf;
    EXPECT_EQ(system.CreateParticle(particle), -1);
    // Clears the infinite velocity, leaving the NaN position as the sole reason for the second
    // refusal.
    particle = {};
    particle.position.y = kNaN;
    EXPECT_EQ(system.CreateParticle(particle), -1);
    EXPECT_EQ(system.Count(), 9);
    // Refused groups must not use up a slot either: just the first block's remains.
    EXPECT_EQ(system.GroupSlots(), 1);
    // Out-of-range indices read 0 and change nothing.
    for (const int32_t index : {-1, 9, 1 << 30}) {
        // Index 9 is one past the last particle, the nearest invalid value above the range.
        system.DeleteParticle(index);
        system.SetFlags(index, kParticleZombie);
        EXPECT_EQ(system.Flags(index), 0u);
        EXPECT_FALSE(system.GroupExists(index));
        EXPECT_EQ(system.GroupCount(index), 0);
        EXPECT_FALSE(system.JoinGroups(0, index));
        EXPECT_FALSE(system.DeleteGroup(index));
    }
    EXPECT_EQ(system.DeleteInShape(ParticleShape_Circle(5), {kNaN, 0}), 0);
    // Stepping before the last count would expose a removal left pending by the calls above.
    system.Step(kStep, kGravity, {}, nullptr);
    EXPECT_EQ(system.Count(), 9);
}

TEST(PhysicsParticleSystem, HostileStepsAndCollidersChangeNothingOrStayFinite)
{
    CParticleSystem system = HalfMetre();
    Block(system, 0, 0, 1.5f, 1.5f);
    const int32_t count = system.Count();
    const CParticleVec start = system.Position(0);
    // 1e-45f rounds to the smallest positive float. It passes a dt > 0 test, but its reciprocal
    // overflows to infinity.
    for (const float dt : {0.0f, -1.0f, kNaN, kInf, 1e-45f})
        system.Step(dt, kGravity, {}, nullptr);
    EXPECT_EQ(system.Position(0).x, start.x);
    EXPECT_EQ(system.Position(0).y, start.y);
    CParticleCollider bad = Box(-5, 2, 5, 3);
    bad.points[1].x = kNaN;
    CParticleCollider tooMany = Box(-5, 2, 5, 3);
    // The count claims 100 points while the collider was built as a box, so trusting it would read
    // past the points.
    tooMany.count = 100;
    CParticleCollider empty;
    const std::vector<CParticleCollider> colliders = {bad, tooMany, empty};
    system.Step(kStep, {kNaN, kInf}, colliders, nullptr);
    // The scale is finite and therefore accepted, yet multiplying it by a gravity component larger
    // than about 1.13 overflows a float.
    ASSERT_EQ(system.SetGravityScale(3e38f), EParticleResult::Ok);
    StepFrames(system, 5, colliders);
    for (int32_t i = 0; i < system.Count(); ++i)
        ASSERT_TRUE(ParticleVec_Finite(system.Position(i))) << i;
    // Particles far apart, even at the largest floats, never meet and never overflow the grid; a
    // collider out there and a rigid group of them stay finite.
    CParticleDef def;
    // The two particles sit at opposite corners; their separation of 6e38 on each axis exceeds the
    // largest float, about 3.4e38.
    def.position = {3e38f, -3e38f};
    system.CreateParticle(def);
    def.position = {-3e38f, 3e38f};
    system.CreateParticle(def);
    CParticleGroupDef far;
    far.groupFlags = kParticleGroupRigid;
    // Neighbouring floats here are about 2e31 apart, so lattice offsets below a metre round away
    // and the group's particles coincide.
    far.position = {3.4e38f, 3.4e38f};
    far.angularVelocity = 1e30f;
    far.shape = ParticleShape_Box(1, 1);
    ASSERT_GE(system.CreateGroup(far), 0);
    ASSERT_EQ(system.SetGravityScale(1), EParticleResult::Ok);
    // The second box spans nearly the whole float range, so its width overflows if computed in
    // float.
    StepFrames(system, 2, {Box(3e38f, 3e38f, 3.4e38f, 3.4e38f), Box(-3.4e38f, -3.4e38f, 3.4e38f, 3.4e38f)});
    // The first block has 5 by 5 particles and the far group 3 by 3, so 25 + 2 + 9 = 36; a
    // particle dropped for its extreme position would show here.
    EXPECT_EQ(system.Count(), count + 2 + 9);
    for (int32_t i = 0; i < system.Count(); ++i)
        ASSERT_TRUE(ParticleVec_Finite(system.Position(i))) << i;
}
