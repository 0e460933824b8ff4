/*
 * Collects a group definition and polygon points over several calls, then hands them to a particle
 * system.
 */
#include "Physics/Particle/Physics_ParticleGroupBuilder.h"

#include <cmath>

void CParticleGroupBuilder::Begin(const CParticleGroupDef& values)
{
    // The assignment replaces the whole definition, so the shape is saved around it. Polygon
    // points sit outside the definition and survive anyway.
    const CParticleShape shape = m_def.shape;
    m_def = values;
    m_def.shape = shape;
}

void CParticleGroupBuilder::Circle(float radius)
{
    m_def.shape = ParticleShape_Circle(std::fabs(radius));
    m_pointCount = 0;
}

void CParticleGroupBuilder::Box(float halfWidth, float halfHeight)
{
    m_def.shape = ParticleShape_Box(std::fabs(halfWidth), std::fabs(halfHeight));
    m_pointCount = 0;
}

void CParticleGroupBuilder::Polygon()
{
    m_def.shape = CParticleShape{};
    m_def.shape.kind = EParticleShape::Polygon;
    m_pointCount = 0;
}

void CParticleGroupBuilder::AddPoint(CParticleVec point)
{
    if (m_def.shape.kind == EParticleShape::Polygon && m_pointCount < kParticlePolygonMax)
        m_points[m_pointCount++] = point;
}

int32_t CParticleGroupBuilder::End(CParticleSystem& system, EParticleResult* why) const
{
    if (m_def.shape.kind != EParticleShape::Polygon)
        return system.CreateGroup(m_def, why);
    // The hull goes into a copy, so the collected points remain and can make further groups.
    CParticleGroupDef def = m_def;
    def.shape = ParticleShape_Polygon(m_points, m_pointCount);
    return system.CreateGroup(def, why);
}
