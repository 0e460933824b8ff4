// The engine's own pseudo-random generator (WELL512): a given seed reproduces the same sequence on
// every machine. Process-wide state, main thread only.
#pragma once

#include <cstdint>

// Keeps the seed, refills the state from it and answers the seed.
int32_t Random_Seed(int32_t seed);
// The seed last given to Random_Seed (0 before any).
int32_t Random_GetSeed();
// 32 random bits.
uint32_t Random_Next();
// Random_Next() without its top bit.
uint32_t Random_Next31();
// A number in [0, x): x times Random_Next() / 2^32, in extended precision.
long double Random_Real(long double x);
// A number in [0, |n| - 1]; 0 for n = 0 (no draw is made then).
int32_t Random_Int(int32_t n);
