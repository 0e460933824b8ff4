// Particle data as scripts read it: the records the data builtins write into a buffer, and the
// colour and selection rules of particle drawing.
#pragma once

#include "Physics/Particle/Physics_ParticleSystem.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Field bits of a record, written in this order, little-endian.
constexpr uint32_t kParticleDataFlags = 1;      // unsigned 32-bit
constexpr uint32_t kParticleDataPosition = 2;   // x then y, 32-bit floats, pixels
constexpr uint32_t kParticleDataVelocity = 4;   // x then y, 32-bit floats, pixels per second
constexpr uint32_t kParticleDataColour = 8;     // unsigned 32-bit: alpha, blue, green, red from the top
constexpr uint32_t kParticleDataCategory = 16;  // signed 32-bit user number

// Bytes of one particle's record with these fields.
size_t ParticleData_RecordSize(uint32_t fields);
// Writes the records of particles first to end - 1 into out, positions and velocities divided by
// scale (metres per pixel); nothing when the range is not within 0..count or scale is not above 0.
// Writes whole records while they fit and answers the bytes written.
size_t ParticleData_Write(const CParticleSystem& system, uint32_t fields, int32_t first, int32_t end, float scale,
                          std::span<uint8_t> out);

// A colour from a colour word (red in the low byte) and an alpha of 0 to 1, stored as int(alpha × 255).
CParticleColour ParticleData_Colour(uint32_t word, double alpha);
// The colour packed for a vertex: alpha, red, green, blue from the top byte down.
uint32_t ParticleData_VertexColour(CParticleColour colour);
// Whether a particle of these flags and user number is drawn for a type mask and category
// (category 0: any; flags 0 are drawn whatever the mask).
bool ParticleData_Drawn(uint32_t flags, int64_t userData, uint32_t typeMask, int64_t category);
// The corners of a particle's quad at p, the rectangle (left, top) to (right, bottom) relative to
// p: top-left, top-right, bottom-right, bottom-left, turned counter-clockwise on the screen (y
// down) by angle radians unless |angle| < 0.001.
void ParticleData_QuadCorners(CParticleVec p, float left, float top, float right, float bottom, float angle,
                              CParticleVec (&out)[4]);
