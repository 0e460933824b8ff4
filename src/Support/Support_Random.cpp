#include "Support/Support_Random.h"

#include <array>

namespace {

constexpr int kStateWords = 16;

struct RandomState {
    std::array<uint32_t, kStateWords> words{};
    uint32_t index = 0;
    int32_t seed = 0;
};

constexpr RandomState RandomStateFromSeed(int32_t seed)
{
    RandomState state;
    state.seed = seed;
    uint32_t x = static_cast<uint32_t>(seed);
    for (uint32_t& word : state.words) {
        x = ((x * 214013u + 2531011u) >> 16) & 0x7FFFu;
        word = x;
    }
    return state;
}

// Before the first seeding the generator already runs as if seeded with 0 (an all-zero WELL512
// state would answer 0 for ever).
RandomState g_Random = RandomStateFromSeed(0);

}  // namespace

int32_t Random_Seed(int32_t seed)
{
    g_Random = RandomStateFromSeed(seed);
    return seed;
}

int32_t Random_GetSeed()
{
    return g_Random.seed;
}

uint32_t Random_Next()
{
    auto& s = g_Random.words;
    uint32_t& index = g_Random.index;

    uint32_t a = s[index];
    uint32_t c = s[(index + 13) & 15];
    uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    c = s[(index + 9) & 15];
    c ^= c >> 11;
    a = s[index] = b ^ c;
    uint32_t d = a ^ ((a & 0xFED22169u) << 5);
    index = (index + 15) & 15;
    a = s[index];
    s[index] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
    return s[index];
}

uint32_t Random_Next31()
{
    return Random_Next() & 0x7FFFFFFFu;
}

long double Random_Real(long double x)
{
    // 2^-32 is exact in every floating type, so the unit draw is exact and below 1.
    long double unit = static_cast<long double>(Random_Next()) * 0x1p-32L;
    return x == 1.0L ? unit : x * unit;
}

int32_t Random_Int(int32_t n)
{
    if (n == 0)
        return 0;
    // |n| computed in unsigned arithmetic: defined for INT32_MIN as well (2^31).
    uint32_t bound = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    return static_cast<int32_t>(Random_Next() % bound);
}
