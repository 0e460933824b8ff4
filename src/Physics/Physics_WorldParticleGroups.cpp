// The particle group definition scripts build on a world and the groups it makes: the builder
// keeps the definition in metres and radians, the solver's group slots are the script indices.
#include "Physics/Particle/Physics_ParticleData.h"
#include "Physics/Physics_World.h"
#include "Physics/Physics_WorldParticleReport.h"

namespace {

// Forwards the script's group calls to two objects. BeginParticleGroup hands the common properties
// to m_groupBuilder, the shape and point calls add to that same builder, and EndParticleGroup has
// it create the group in m_particles and returns the index. The remaining methods take such an
// index straight to m_particles, so they don't see a definition still being built. Lengths are
// multiplied by m_scale going in and divided by it coming out.
constexpr float kRadiansToDegrees = static_cast<float>(180.0 / PHYSICS_PI);
constexpr float kDegreesToRadians = static_cast<float>(PHYSICS_PI / 180.0);

// A half extent of a group box: 0 counts as 1 pixel.
float GroupHalfExtent(float pixels)
{
    // Only an exact 0 is replaced, and before scaling: at a scale of 0.1 a 0 ends up as 0.1
    // metres, while 0.5 or a negative value passes through as given.
    return pixels == 0 ? 1.0f : pixels;
}

}  // namespace

void CPhysicsWorld::BeginParticleGroup(uint32_t flags, uint32_t groupFlags, float x, float y, float angle, float vx,
                                       float vy, float angularVelocity, uint32_t colour, double alpha, float strength,
                                       int64_t category)
{
    CParticleGroupDef def;
    def.flags = flags;
    def.groupFlags = groupFlags;
    def.position = {x * m_scale, y * m_scale};
    def.angle = Physics_RoomToBodyAngle(angle);
    def.linearVelocity = {vx * m_scale, vy * m_scale};
    // Unlike the angle above, the spin takes the plain factor: 180 degrees becomes about 3.14159
    // radians, and GetParticleGroupAngVel applies the inverse.
    def.angularVelocity = angularVelocity * kDegreesToRadians;
    def.colour = ParticleData_Colour(colour, alpha);
    def.strength = strength;
    def.userData = category;
    m_groupBuilder.Begin(def);
}

void CPhysicsWorld::ParticleGroupCircle(float radius)
{
    m_groupBuilder.Circle(radius * m_scale);
}

void CPhysicsWorld::ParticleGroupBox(float halfWidth, float halfHeight)
{
    m_groupBuilder.Box(GroupHalfExtent(halfWidth) * m_scale, GroupHalfExtent(halfHeight) * m_scale);
}

void CPhysicsWorld::ParticleGroupPolygon()
{
    m_groupBuilder.Polygon();
}

void CPhysicsWorld::AddParticleGroupPoint(float x, float y)
{
    // Only scaled: the position given to BeginParticleGroup is not added here.
    m_groupBuilder.AddPoint({x * m_scale, y * m_scale});
}

int32_t CPhysicsWorld::EndParticleGroup()
{
    EParticleResult why = EParticleResult::Ok;
    // A negative result means no group was made; only then is the reason in why read, and the
    // script still receives the negative index.
    const int32_t group = m_groupBuilder.End(m_particles, &why);
    if (group < 0)
        PhysicsParticle_Report("group", why);
    return group;
}

void CPhysicsWorld::JoinParticleGroups(int32_t a, int32_t b)
{
    m_particles.JoinGroups(a, b);
}

void CPhysicsWorld::DeleteParticleGroup(int32_t group)
{
    m_particles.DeleteGroup(group);
}

void CPhysicsWorld::SetParticleGroupFlags(int32_t group, uint32_t flags)
{
    m_particles.SetGroupFlags(group, flags);
}

uint32_t CPhysicsWorld::GetParticleGroupFlags(int32_t group) const
{
    return m_particles.GroupFlags(group);
}

int32_t CPhysicsWorld::GetParticleGroupCount(int32_t group) const
{
    return m_particles.GroupCount(group);
}

float CPhysicsWorld::GetParticleGroupMass(int32_t group) const
{
    return m_particles.GroupMass(group);
}

float CPhysicsWorld::GetParticleGroupInertia(int32_t group) const
{
    // Handed back as the solver holds it, like the mass: m_scale is not divided out.
    return m_particles.GroupInertia(group);
}

float CPhysicsWorld::GetParticleGroupCentreX(int32_t group) const
{
    // Undoes the scaling of BeginParticleGroup, so m_scale must not be 0: at 0.1, 32 metres reads
    // as 320 pixels.
    return m_particles.GroupCentre(group).x / m_scale;
}

float CPhysicsWorld::GetParticleGroupCentreY(int32_t group) const
{
    return m_particles.GroupCentre(group).y / m_scale;
}

float CPhysicsWorld::GetParticleGroupVelX(int32_t group) const
{
    return m_particles.GroupLinearVelocity(group).x / m_scale;
}

float CPhysicsWorld::GetParticleGroupVelY(int32_t group) const
{
    return m_particles.GroupLinearVelocity(group).y / m_scale;
}

float CPhysicsWorld::GetParticleGroupAngVel(int32_t group) const
{
    return m_particles.GroupAngularVelocity(group) * kRadiansToDegrees;
}

float CPhysicsWorld::GetParticleGroupX(int32_t group) const
{
    return m_particles.GroupPosition(group).x / m_scale;
}

float CPhysicsWorld::GetParticleGroupY(int32_t group) const
{
    return m_particles.GroupPosition(group).y / m_scale;
}

float CPhysicsWorld::GetParticleGroupAngle(int32_t group) const
{
    return m_particles.GroupAngle(group) * kRadiansToDegrees;
}
