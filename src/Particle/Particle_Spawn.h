// Making one particle from its type, and its colour over life.
#pragma once

#include <cstdint>

struct Particle;

// Fills a new particle at (x, y) from the type's ranges (the order of the random draws: speed,
// direction, orientation, life, colour, size, frame offset, wiggle phase); nothing for a type
// not in use.
void Particle_Spawn(float x, float y, int32_t type, Particle* particle);
// The particle's colour from its type and age: the start colour at age 0, the mix over life
// after that (two and three colour modes).
void Particle_ComputeColour(Particle* particle);
// The triangle wave of the wiggles: t in [0, 4) to [-1, 1].
inline float Particle_Triangle(float t)
{
    return (t > 2.0f ? 4.0f - t : t) - 1.0f;
}
