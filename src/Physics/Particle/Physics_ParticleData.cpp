/*
 * Turns particle values into packed bytes, colours and quad corners. ParticleData_RecordSize fixes
 * the length of a record and ParticleData_Write emits its fields through Put32 and PutFloat, which
 * advance a shared write position without checking for space. The remaining functions are
 * independent helpers that keep no state.
 */
#include "Physics/Particle/Physics_ParticleData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Appends 4 little-endian bytes of a 32-bit value.
void Put32(uint8_t*& at, uint32_t value)
{
    // Shifting makes the byte order independent of the machine's own.
    for (int32_t k = 0; k < 4; ++k)
        *at++ = static_cast<uint8_t>(value >> (8 * k));
}

void PutFloat(uint8_t*& at, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Put32(at, bits);
}

}  // namespace

size_t ParticleData_RecordSize(uint32_t fields)
{
    // These sizes must match what ParticleData_Write emits, since its check for space relies on
    // them. Unknown bits add nothing.
    size_t size = 0;
    size += (fields & kParticleDataFlags) ? 4 : 0;
    size += (fields & kParticleDataPosition) ? 8 : 0;
    size += (fields & kParticleDataVelocity) ? 8 : 0;
    size += (fields & kParticleDataColour) ? 4 : 0;
    size += (fields & kParticleDataCategory) ? 4 : 0;
    return size;
}

size_t ParticleData_Write(const CParticleSystem& system, uint32_t fields, int32_t first, int32_t end, float scale,
                          std::span<uint8_t> out)
{
    const size_t record = ParticleData_RecordSize(fields);
    // Written as !(scale > 0) so that NaN is refused too. An empty system also ends here, as first
    // cannot be below a count of 0.
    if (first < 0 || first >= system.Count() || end < first || end > system.Count() || !(scale > 0) ||
        !std::isfinite(scale) || record == 0)
        return 0;
    const float inverse = 1 / scale;
    uint8_t* at = out.data();
    size_t written = 0;
    // Position and velocity make 16 bytes, so a 40-byte buffer takes two records and 32 is
    // returned.
    for (int32_t i = first; i < end && written + record <= out.size(); ++i) {
        if (fields & kParticleDataFlags)
            Put32(at, system.Flags(i));
        if (fields & kParticleDataPosition) {
            PutFloat(at, system.Position(i).x * inverse);
            PutFloat(at, system.Position(i).y * inverse);
        }
        if (fields & kParticleDataVelocity) {
            PutFloat(at, system.Velocity(i).x * inverse);
            PutFloat(at, system.Velocity(i).y * inverse);
        }
        if (fields & kParticleDataColour) {
            const CParticleColour c = system.Colour(i);
            Put32(at, (uint32_t{c.a} << 24) | (uint32_t{c.b} << 16) | (uint32_t{c.g} << 8) | c.r);
        }
        if (fields & kParticleDataCategory)
            Put32(at, static_cast<uint32_t>(static_cast<uint64_t>(system.UserData(i))));
        written += record;
    }
    return written;
}

CParticleColour ParticleData_Colour(uint32_t word, double alpha)
{
    // Clamping would let NaN through, so a non-finite alpha becomes 0. An alpha of 0.5 is stored
    // as 127, the fraction being cut off.
    const double a = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 0.0;
    return {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word >> 16),
            static_cast<uint8_t>(static_cast<int32_t>(a * 255))};
}

uint32_t ParticleData_VertexColour(CParticleColour colour)
{
    return (uint32_t{colour.a} << 24) | (uint32_t{colour.r} << 16) | (uint32_t{colour.g} << 8) | colour.b;
}

bool ParticleData_Drawn(uint32_t flags, int64_t userData, uint32_t typeMask, int64_t category)
{
    return (flags == 0 || (flags & typeMask) != 0) && (category == 0 || userData == category);
}

void ParticleData_QuadCorners(CParticleVec p, float left, float top, float right, float bottom, float angle,
                              CParticleVec (&out)[4])
{
    const CParticleVec corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    const bool turned = std::fabs(angle) >= 0.001f;
    const float c = turned ? std::cos(angle) : 1, s = turned ? std::sin(angle) : 0;
    // The sine is negated because y grows downwards.
    for (int32_t k = 0; k < 4; ++k)
        out[k] = p + ParticleVec_Rotate(corners[k], c, -s);
}
