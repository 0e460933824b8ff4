// A fixed pseudo-random sequence for tests that apply changes in a repeatable order.
#pragma once

#include <cstdint>

class CTestRandom {
public:
    explicit CTestRandom(uint32_t seed) : m_seed(seed) {}

    // The next value, 0 to n - 1.
    uint32_t Next(uint32_t n)
    {
        m_seed = m_seed * 1103515245u + 12345u;
        return (m_seed >> 16) % n;
    }

private:
    uint32_t m_seed;
};
