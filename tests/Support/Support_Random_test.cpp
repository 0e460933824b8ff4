/*
 * Checks the engine's random generator against fixed values and against a second implementation
 * written here. The generator's state is shared by its free functions, so each test seeds it first
 * and gives the reference the same seed. From then on the two must be drawn from in step, one
 * reference draw for each engine draw.
 */
#include "Support/Support_Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

// An independent WELL512 in its published form (mask applied after the shift), seeded as the
// engine seeds its generator.
class ReferenceWell512 {
public:
    explicit ReferenceWell512(int32_t seed)
    {
        uint32_t x = static_cast<uint32_t>(seed);
        for (uint32_t& word : m_state) {
            // The next word grows from the reduced 15-bit word, not from the full product: seed 0
            // gives 2531011 / 65536 = 38, then 38 gives 10663505 / 65536 = 162.
            uint64_t product = static_cast<uint64_t>(x) * 214013u + 2531011u;
            x = static_cast<uint32_t>((product % 4294967296u) / 65536u) % 32768u;
            word = x;
        }
    }
    uint32_t Next()
    {
        uint32_t a = m_state[m_index];
        uint32_t c = m_state[(m_index + 13) & 15];
        uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
        c = m_state[(m_index + 9) & 15];
        c ^= (c >> 11);
        a = m_state[m_index] = b ^ c;
        uint32_t d = a ^ ((a << 5) & 0xDA442D24u);
        // Steps back one place round the ring, 0 going to 15; the new word b ^ c must be stored
        // before this.
        m_index = (m_index + 15) & 15;
        a = m_state[m_index];
        m_state[m_index] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
        return m_state[m_index];
    }

private:
    uint32_t m_state[16] = {};
    unsigned m_index = 0;
};

TEST(Random, FirstValuesOfKnownSeeds)
{
    // Worked out from the algorithm separately; the same on every machine.
    struct {
        int32_t seed;
        uint32_t first[5];
    } const cases[] = {
        {0, {0x27C5F82Du, 0x15B1730Fu, 0xB48C6B74u, 0x6DE81C14u, 0xA6E448CDu}},
        {12345, {0xD240F5C2u, 0x6FB53C88u, 0xE7913336u, 0x41100C7Cu, 0xF628D27Bu}},
        {-1, {0x231CF9D9u, 0x6CD802E6u, 0x08B06007u, 0x96E8D832u, 0x153056E3u}},
    };
    for (const auto& c : cases) {
        // Later cases start after five draws of the case before, so they match only if seeding
        // leaves nothing of those draws.
        EXPECT_EQ(Random_Seed(c.seed), c.seed);
        EXPECT_EQ(Random_GetSeed(), c.seed);
        for (uint32_t expected : c.first)
            EXPECT_EQ(Random_Next(), expected) << "seed " << c.seed;
    }
}

TEST(Random, LongSequencesMatchReference)
{
    for (int32_t seed : {0, 1, 12345, -1, INT32_MIN, INT32_MAX, 2101988}) {
        Random_Seed(seed);
        ReferenceWell512 reference(seed);
        for (int k = 0; k < 2000; ++k) {
            uint32_t expected = reference.Next();
            ASSERT_EQ(Random_Next(), expected) << "seed " << seed << " draw " << k;
        }
    }
}

TEST(Random, DerivedDrawsUseOneNextEach)
{
    Random_Seed(777);
    ReferenceWell512 reference(777);
    for (int k = 0; k < 200; ++k) {
        EXPECT_EQ(Random_Next31(), reference.Next() & 0x7FFFFFFFu);
        EXPECT_EQ(Random_Real(1.0L), static_cast<long double>(reference.Next()) / 4294967296.0L);
        // Kept in a variable because three checks look at this one draw.
        long double real = Random_Real(10.0L);
        EXPECT_EQ(real, 10.0L * (static_cast<long double>(reference.Next()) / 4294967296.0L));
        EXPECT_GE(real, 0.0L);
        EXPECT_LT(real, 10.0L);
    }
}

TEST(Random, IntStaysWithinBound)
{
    struct {
        int32_t n;
        // Unsigned, since the magnitude of INT32_MIN, 2147483648, does not fit int32_t; the
        // largest remainder, 2147483647, still does.
        uint32_t magnitude;
    } const cases[] = {{1, 1}, {-1, 1}, {-5, 5}, {7, 7}, {INT32_MAX, 2147483647u}, {INT32_MIN, 2147483648u}};
    for (const auto& c : cases) {
        Random_Seed(99);
        ReferenceWell512 reference(99);
        for (int k = 0; k < 500; ++k) {
            int32_t value = Random_Int(c.n);
            ASSERT_GE(value, 0) << c.n;
            ASSERT_EQ(static_cast<uint32_t>(value), reference.Next() % c.magnitude) << c.n;
        }
    }
}

TEST(Random, IntOfZeroIsZeroAndDrawsNothing)
{
    Random_Seed(5);
    ReferenceWell512 reference(5);
    EXPECT_EQ(Random_Int(0), 0);
    // Had the call above drawn, this would be the seed's second value and differ from the
    // reference's first.
    EXPECT_EQ(Random_Next(), reference.Next());
}

}  // namespace
