/*
 * Turns the world's bodies into plain collider records for the particle solver and feeds the
 * solver's impulses back to them. The link between both halves is the body number in a collider,
 * an index into the list of bodies built alongside. That list holds plain pointers, so no body may
 * be destroyed between the two calls.
 */
#include "Physics/Box2D/Physics_ParticleCollidersBox2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "Physics/Physics_Object.h"
#include "Physics/Physics_World.h"

namespace {

CParticleVec ColliderPoint(const b2Transform& transform, const b2Vec2& local)
{
    const b2Vec2 p = b2Mul(transform, local);
    return {p.x, p.y};
}

// The collider of one shape (a chain's segment `child`) with the body's motion; false for a shape
// the solver has no kind for.
bool ShapeCollider(const b2Body& body, const b2Shape& shape, int32 child, CParticleCollider& out)
{
    const b2Transform& transform = body.GetTransform();
    // For a circle this is its real radius; for polygons and edges it is the thin skin the library
    // keeps around them.
    out.radius = shape.m_radius;
    switch (shape.GetType()) {
    case b2Shape::e_circle: {
        const auto& circle = static_cast<const b2CircleShape&>(shape);
        out.kind = EParticleCollider::Circle;
        out.count = 1;
        out.points[0] = ColliderPoint(transform, circle.m_p);
        break;
    }
    case b2Shape::e_polygon: {
        const auto& polygon = static_cast<const b2PolygonShape&>(shape);
        out.kind = EParticleCollider::Polygon;
        // Capped so that the loop cannot write past the room in out.points.
        out.count = std::min<int32_t>(polygon.m_count, kParticleColliderPoints);
        for (int32 i = 0; i < out.count; ++i)
            out.points[i] = ColliderPoint(transform, polygon.m_vertices[i]);
        break;
    }
    case b2Shape::e_edge: {
        const auto& edge = static_cast<const b2EdgeShape&>(shape);
        out.kind = EParticleCollider::Edge;
        out.count = 2;
        out.points[0] = ColliderPoint(transform, edge.m_vertex1);
        out.points[1] = ColliderPoint(transform, edge.m_vertex2);
        break;
    }
    case b2Shape::e_chain: {
        // A chain stores only its vertices, so the segment is built as a temporary edge and its
        // end points copied out.
        b2EdgeShape segment;
        static_cast<const b2ChainShape&>(shape).GetChildEdge(&segment, child);
        out.kind = EParticleCollider::Edge;
        out.count = 2;
        out.points[0] = ColliderPoint(transform, segment.m_vertex1);
        out.points[1] = ColliderPoint(transform, segment.m_vertex2);
        break;
    }
    default:
        return false;
    }
    // The library's linear velocity is that of the centre of mass, so the two belong together: a
    // surface point moves at velocity plus spin times its offset from the centre. With velocity
    // (1, 0), spin 2 and offset (0, 1), that is (-1, 0).
    const b2Vec2 centre = body.GetWorldCenter();
    const b2Vec2 velocity = body.GetLinearVelocity();
    out.centre = {centre.x, centre.y};
    out.velocity = {velocity.x, velocity.y};
    out.angularVelocity = body.GetAngularVelocity();
    out.dynamic = body.GetType() == b2_dynamicBody;
    return true;
}

}  // namespace

void PhysicsParticles_Colliders(const CPhysicsWorld& world, std::vector<CParticleCollider>& colliders,
                                std::vector<b2Body*>& bodies)
{
    colliders.clear();
    bodies.clear();
    for (const CPhysicsObject* object : world.Objects()) {
        b2Body* body = object->Body();
        if (body == nullptr || !body->IsEnabled())
            continue;
        // The index this body will get if it is added below. A body that yields no collider is not
        // added, so the next one takes the same number.
        const auto number = static_cast<int32_t>(bodies.size());
        bool used = false;
        for (int32_t n = 0; n < object->FixtureCount(); ++n) {
            const PhysicsFixtureRecord* record = object->Fixture(n);
            // Removed fixtures leave null records behind, as their numbers are not reused.
            if (record == nullptr || record->fixture == nullptr || record->fixture->IsSensor())
                continue;
            const b2Shape& shape = *record->fixture->GetShape();
            // Circles, polygons and edges have one child; a chain of 4 stored vertices has 3.
            for (int32 child = 0; child < shape.GetChildCount(); ++child) {
                CParticleCollider collider;
                if (!ShapeCollider(*body, shape, child, collider))
                    continue;
                collider.body = number;
                colliders.push_back(collider);
                used = true;
            }
        }
        // Added once, after all its fixtures, so colliders of one body share one entry.
        if (used)
            bodies.push_back(body);
    }
}

// The bodies must be the list filled together with the colliders the solver was given, or the
// numbers name the wrong bodies.
void PhysicsParticles_ApplyImpulses(const std::vector<CParticleImpulse>& impulses, const std::vector<b2Body*>& bodies)
{
    for (const CParticleImpulse& given : impulses) {
        if (given.body < 0 || given.body >= static_cast<int32_t>(bodies.size()))
            continue;
        b2Body* body = bodies[static_cast<size_t>(given.body)];
        // One NaN or infinity would enter the body's velocity and spread to its position in the
        // next step.
        if (body->GetType() != b2_dynamicBody || !ParticleVec_Finite(given.impulse) || !ParticleVec_Finite(given.point))
            continue;
        body->ApplyLinearImpulse(b2Vec2(given.impulse.x, given.impulse.y), b2Vec2(given.point.x, given.point.y), true);
    }
}
