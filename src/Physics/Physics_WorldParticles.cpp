// The world's particles in room units: single particles, region deletes, flags and the particle
// system's parameters. Pixels become metres through the scale on the way in and back on the way out.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Code/Code_Error.h"
#include "Physics/Particle/Physics_ParticleData.h"
#include "Physics/Physics_Fixture.h"
#include "Physics/Physics_World.h"
#include "Physics/Physics_WorldParticleReport.h"

// Passes calls on single particles, regions and system parameters to m_particles, and turns the
// solver's refusals into messages. CreateParticle and the parameter setters get an
// EParticleResult; a refusal goes through PhysicsParticle_Report, which EndParticleGroup uses too,
// and the caller still gets a negative index or false. Deletes and flag changes report nothing
// here. The message is built in a fixed 200-byte buffer, where snprintf cuts longer text and still
// terminates it.
void PhysicsParticle_Report(const char* what, EParticleResult why)
{
    char text[200];
    std::snprintf(text, sizeof text, "physics particle %s: %s", what, ParticleResult_Text(why));
    Error_ShowAction(text, false);
}

namespace {

// A parameter change the solver answered: false with a message when it refused.
bool ParameterSet(const char* what, EParticleResult result)
{
    if (result == EParticleResult::Ok)
        return true;
    PhysicsParticle_Report(what, result);
    return false;
}

}  // namespace

int32_t CPhysicsWorld::CreateParticle(uint32_t flags, float x, float y, float vx, float vy, uint32_t colour,
                                      double alpha, int64_t category)
{
    CParticleDef def;
    def.flags = flags;
    def.position = {x * m_scale, y * m_scale};
    def.velocity = {vx * m_scale, vy * m_scale};
    def.colour = ParticleData_Colour(colour, alpha);
    // Kept as user data, the value SetParticleCategoryFlags selects particles by.
    def.userData = category;
    EParticleResult why = EParticleResult::Ok;
    const int32_t index = m_particles.CreateParticle(def, &why);
    if (index < 0)
        PhysicsParticle_Report("create", why);
    return index;
}

void CPhysicsWorld::DeleteParticle(int32_t index)
{
    m_particles.DeleteParticle(index);
}

void CPhysicsWorld::DeleteParticleRegionCircle(float x, float y, float radius)
{
    // The sign of the radius is dropped: at a scale of 0.1, -20 pixels deletes within 2 metres,
    // just as 20 does.
    m_particles.DeleteInShape(ParticleShape_Circle(std::fabs(radius * m_scale)), {x * m_scale, y * m_scale});
}

void CPhysicsWorld::DeleteParticleRegionBox(float x, float y, float halfWidth, float halfHeight)
{
    // Signs are dropped as for the circle, but a half extent of 0 stays 0, unlike in a group box.
    const CParticleShape box = ParticleShape_Box(std::fabs(halfWidth * m_scale), std::fabs(halfHeight * m_scale));
    m_particles.DeleteInShape(box, {x * m_scale, y * m_scale});
}

void CPhysicsWorld::DeleteParticleRegionPoly(const PhysicsPoint* points, int32_t count)
{
    // Fewer than three points enclose no area; the test also keeps a negative count from reaching
    // the code below.
    if (points == nullptr || count < 3)
        return;
    CParticleVec metres[kParticlePolygonMax];
    // The array has a fixed size, so points past kParticlePolygonMax are left out and the polygon
    // is made of the first ones.
    const int32_t used = std::min(count, kParticlePolygonMax);
    for (int32_t i = 0; i < used; ++i)
        metres[i] = {points[i].x * m_scale, points[i].y * m_scale};
    // The points already carry their place in the room, so the shape is given a zero offset.
    m_particles.DeleteInShape(ParticleShape_Polygon(metres, used), {});
}

void CPhysicsWorld::SetParticleFlags(int32_t index, uint32_t flags)
{
    m_particles.SetFlags(index, flags);
}

void CPhysicsWorld::SetParticleCategoryFlags(int64_t category, uint32_t flags)
{
    m_particles.SetFlagsByUserData(category, flags);
}

float CPhysicsWorld::GetParticleRadius() const
{
    return m_particles.Radius() / m_scale;
}

bool CPhysicsWorld::SetParticleRadius(float pixels)
{
    // Only the radius is a length and needs the scale; density, damping and gravity scale go in as
    // given. Judging the value is left to the solver, whose answer becomes the result.
    return ParameterSet("radius", m_particles.SetRadius(pixels * m_scale));
}

bool CPhysicsWorld::SetParticleDensity(float density)
{
    return ParameterSet("density", m_particles.SetDensity(density));
}

bool CPhysicsWorld::SetParticleDamping(float damping)
{
    return ParameterSet("damping", m_particles.SetDamping(damping));
}

bool CPhysicsWorld::SetParticleGravityScale(float scale)
{
    return ParameterSet("gravity scale", m_particles.SetGravityScale(scale));
}

bool CPhysicsWorld::SetParticleMaxCount(int32_t count)
{
    // 0 means no maximum, so the solver's "above 0" would mislead here.
    if (count < 0) {
        Error_ShowAction("physics particle maximum: the maximum must be 0 (none) or above", false);
        return false;
    }
    return ParameterSet("maximum", m_particles.SetMaxCount(count));
}
