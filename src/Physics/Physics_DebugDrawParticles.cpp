// The particle view: the solver's particles as circle outlines in their colours.
#include "Graphics/Graphics_Colour.h"
#include "Physics/Particle/Physics_ParticleSystem.h"
#include "Physics/Physics_DebugDraw.h"

namespace {

constexpr uint32_t kUncolouredParticle = 0xFFFFFF;

uint32_t ParticleDebugColour(const CParticleColour& colour)
{
    // All four bytes must be 0: a black particle with a non-zero alpha stays black.
    if (colour.r == 0 && colour.g == 0 && colour.b == 0 && colour.a == 0)
        return kUncolouredParticle;
    return colour.r | (static_cast<uint32_t>(colour.g) << 8) | (static_cast<uint32_t>(colour.b) << 16);
}

}  // namespace

void Physics_ParticlesDrawDebug(const CParticleSystem& system, float pixelsPerMetre)
{
    // The loop overwrites the current colour, so its low 24 bits are kept here and put back after
    // the last particle.
    const uint32_t callerColour = GR_GetColour() & 0x00FFFFFF;
    // Radius and centres are scaled by the same factor, so the outlines keep their proportion to
    // the spacing of the particles.
    const float radius = system.Radius() * pixelsPerMetre;
    for (int32_t i = 0; i < system.Count(); ++i) {
        const CParticleVec centre = system.Position(i);
        GR_SetColour(ParticleDebugColour(system.Colour(i)));
        PhysicsDebug_Ellipse(centre.x * pixelsPerMetre, centre.y * pixelsPerMetre, radius, true);
    }
    GR_SetColour(callerColour);
}
