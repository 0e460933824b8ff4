// The particle data records, the colour conversions and the drawing selection.
#include "Physics/Particle/Physics_ParticleData.h"

#include "PhysicsParticleTestSupport.h"

#include <cstring>

using namespace PhysicsParticleTest;

namespace {

// Checks how particle values are turned into byte records, colours and quad corners for drawing.
// ThreeParticles supplies a system with known values, ParticleData_Write copies chosen fields of a
// range into a buffer, and U32At and F32At read the words back as little-endian. Buffers are
// mostly prefilled with 0xEE, so a byte written past the reported size shows up. The colour,
// selection and corner functions are called directly without a system.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at)
{
    // The top byte is widened to unsigned before the shift, because as an int a value of 128 or
    // more would move into the sign bit.
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (uint32_t{bytes[at + 3]} << 24);
}

float F32At(const std::vector<uint8_t>& bytes, size_t at)
{
    const uint32_t bits = U32At(bytes, at);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Three particles at scale 0.1: positions (1, 2), (3, 4), (5, 6) metres and their numbers.
CParticleSystem ThreeParticles()
{
    CParticleSystem system;
    for (int32_t i = 0; i < 3; ++i) {
        CParticleDef def;
        // Bit 20 rides along with the viscous flag, so the test can see that the flags word is
        // written out whole.
        def.flags = kParticleViscous | (1u << 20);
        def.position = {1.0f + 2 * i, 2.0f + 2 * i};
        def.velocity = {-0.5f, 0.25f};
        def.colour = {1, 2, 3, 4};
        def.userData = -7 - i;
        system.CreateParticle(def);
    }
    return system;
}

}  // namespace

TEST(PhysicsParticleData, PositionsOfThreeParticlesAre24BytesOfFloats)
{
    const CParticleSystem system = ThreeParticles();
    std::vector<uint8_t> out(64, 0xEE);
    // Positions are divided by the scale, so 1 m at 0.1 becomes 10. Three records of two floats
    // take 24 bytes, and byte 24 must keep its fill.
    EXPECT_EQ(ParticleData_Write(system, kParticleDataPosition, 0, 3, 0.1f, out), 24u);
    EXPECT_FLOAT_EQ(F32At(out, 0), 10);
    EXPECT_FLOAT_EQ(F32At(out, 4), 20);
    EXPECT_FLOAT_EQ(F32At(out, 16), 50);
    EXPECT_FLOAT_EQ(F32At(out, 20), 60);
    EXPECT_EQ(out[24], 0xEE);
}

TEST(PhysicsParticleData, AllFieldsAreWrittenInOrder)
{
    const CParticleSystem system = ThreeParticles();
    const uint32_t all = kParticleDataFlags | kParticleDataPosition | kParticleDataVelocity | kParticleDataColour |
                         kParticleDataCategory;
    // 4 bytes of flags, 8 of position, 8 of velocity, 4 of colour and 4 of category make 28, with
    // the fields at offsets 0, 4, 12, 20 and 24.
    ASSERT_EQ(ParticleData_RecordSize(all), 28u);
    std::vector<uint8_t> out(28);
    ASSERT_EQ(ParticleData_Write(system, all, 1, 2, 0.1f, out), 28u);
    EXPECT_EQ(U32At(out, 0), kParticleViscous | (1u << 20));
    EXPECT_FLOAT_EQ(F32At(out, 4), 30);
    EXPECT_FLOAT_EQ(F32At(out, 8), 40);
    EXPECT_FLOAT_EQ(F32At(out, 12), -5);
    EXPECT_FLOAT_EQ(F32At(out, 16), 2.5f);
    EXPECT_EQ(U32At(out, 20), 0x04030201u);
    EXPECT_EQ(static_cast<int32_t>(U32At(out, 24)), -8);
}

TEST(PhysicsParticleData, BadRangesWriteNothingAndShortBuffersOnlyWholeRecords)
{
    const CParticleSystem system = ThreeParticles();
    std::vector<uint8_t> out(64, 0xEE);
    struct Case {
        int32_t first, end;
        float scale;
        size_t bytes;
    };
    // The end index is exclusive and may not pass the count of 3. Only the last case is a valid
    // range, with one particle and 8 bytes; a scale of zero or below also writes nothing.
    const Case cases[] = {{-1, 2, 0.1f, 0}, {3, 3, 0.1f, 0}, {2, 1, 0.1f, 0}, {0, 4, 0.1f, 0},
                          {0, 3, 0, 0},     {0, 3, -1, 0},   {1, 1, 0.1f, 0}, {2, 3, 0.1f, 8}};
    for (const Case& c : cases)
        EXPECT_EQ(ParticleData_Write(system, kParticleDataPosition, c.first, c.end, c.scale, out), c.bytes)
            << c.first << " " << c.end << " " << c.scale;
    EXPECT_EQ(ParticleData_Write(system, 0, 0, 3, 0.1f, out), 0u);
    std::vector<uint8_t> shortBuffer(20, 0xEE);
    // Twenty bytes hold two whole records of 8, and the remaining 4 bytes stay untouched.
    EXPECT_EQ(ParticleData_Write(system, kParticleDataPosition, 0, 3, 0.1f, shortBuffer), 16u);
    EXPECT_EQ(shortBuffer[16], 0xEE);
    EXPECT_EQ(ParticleData_Write(system, kParticleDataPosition, 0, 3, 0.1f, {}), 0u);
}

TEST(PhysicsParticleData, ColoursAndDrawingSelection)
{
    // Red is the low byte of the packed colour. Alpha is clamped to 0..1 before scaling, so 0.5
    // gives 127.5, cut to 127, and NaN counts as 0.
    const CParticleColour c = ParticleData_Colour(0x332211, 0.5);
    EXPECT_EQ(c.r, 0x11);
    EXPECT_EQ(c.g, 0x22);
    EXPECT_EQ(c.b, 0x33);
    EXPECT_EQ(c.a, 127);  // truncated
    EXPECT_EQ(ParticleData_Colour(0, 2).a, 255);
    EXPECT_EQ(ParticleData_Colour(0, -1).a, 0);
    EXPECT_EQ(ParticleData_Colour(0, std::nan("")).a, 0);
    EXPECT_EQ(ParticleData_VertexColour(c), 0x7F112233u);
    // A filter value of 0 lets anything through. Otherwise one shared flag bit is enough, and the
    // category must be equal.
    EXPECT_TRUE(ParticleData_Drawn(0, 5, 0, 0));
    EXPECT_FALSE(ParticleData_Drawn(kParticleViscous, 5, kParticlePowder, 0));
    EXPECT_TRUE(ParticleData_Drawn(kParticleViscous, 5, kParticlePowder | kParticleViscous, 5));
    EXPECT_FALSE(ParticleData_Drawn(kParticleViscous, 5, kParticleViscous, 6));
}

TEST(PhysicsParticleData, QuadCornersTurnCounterClockwiseOnTheScreen)
{
    CParticleVec out[4];
    // An angle this small counts as no turn: really turning by 0.0005 would move a corner by up to
    // 0.001, more than the float comparison allows.
    ParticleData_QuadCorners({100, 50}, -2, -1, 2, 1, 0.0005f, out);
    EXPECT_FLOAT_EQ(out[0].x, 98);
    EXPECT_FLOAT_EQ(out[0].y, 49);
    EXPECT_FLOAT_EQ(out[2].x, 102);
    EXPECT_FLOAT_EQ(out[2].y, 51);
    // A quarter turn: the right edge's middle (2, 0) goes up the screen to (0, -2).
    ParticleData_QuadCorners({0, 0}, 0, 0, 2, 1, static_cast<float>(M_PI / 2), out);
    // Corners run left-top, right-top, right-bottom, left-bottom, so out[1] starts as (2, 0) and
    // out[3] as (0, 1), which turns to (1, 0).
    EXPECT_NEAR(out[1].x, 0, 1e-5f);
    EXPECT_NEAR(out[1].y, -2, 1e-5f);
    EXPECT_NEAR(out[3].x, 1, 1e-5f);
    EXPECT_NEAR(out[3].y, 0, 1e-5f);
}
