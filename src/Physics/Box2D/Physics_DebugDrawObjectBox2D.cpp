// One instance's debug view: its fixtures and joints drawn by the engine, in the current colour.
#include <box2d/box2d.h>

#include "Physics/Box2D/Physics_JointBox2D.h"
#include "Physics/Physics_DebugDraw.h"
#include "Physics/Physics_Object.h"
#include "Physics/Physics_World.h"

namespace {

// Half the width of a revolute joint's cross, so the cross spans 4 by 4 pixels whatever the
// world's scale.
constexpr float kCrossPixels = 2;

// Circles around the body origin (their own offset is not used) and polygon outlines; edges and
// chains are not drawn.
void DrawBodyFixtures(const b2Body* body, float k)
{
    const b2Transform& transform = body->GetTransform();
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
        const b2Shape* shape = fixture->GetShape();
        if (shape->GetType() == b2Shape::e_circle) {
            PhysicsDebug_Ellipse(transform.p.x * k, transform.p.y * k, shape->m_radius * k, true);
        } else if (shape->GetType() == b2Shape::e_polygon) {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            const int32 count = polygon->m_count;
            for (int32 i = 0; i < count; ++i) {
                // Vertices are stored relative to the body, so the transform places them in the
                // world before k turns metres into pixels. The remainder in the next line joins
                // the last vertex to the first.
                const b2Vec2 a = b2Mul(transform, polygon->m_vertices[i]);
                const b2Vec2 b = b2Mul(transform, polygon->m_vertices[(i + 1) % count]);
                PhysicsDebug_Line(a.x * k, a.y * k, b.x * k, b.y * k);
            }
        }
    }
}

// Draws one joint as seen from `body`, which matters for the prismatic and pulley kinds. A joint
// without an engine record is skipped.
void DrawLibraryJoint(const b2Body* body, b2Joint* joint, float k)
{
    const CPhysicsJoint* record = PhysicsJoint_OfLibrary(joint);
    if (record == nullptr)
        return;
    // Anchors are converted to pixels here, so the lines below need no further scaling and the
    // cross offsets can be added directly.
    const b2Vec2 anchorA = k * joint->GetAnchorA();
    switch (record->Kind()) {
    case EPhysicsJointKind::Revolute:
        PhysicsDebug_Line(anchorA.x - kCrossPixels, anchorA.y - kCrossPixels, anchorA.x + kCrossPixels,
                          anchorA.y + kCrossPixels);
        PhysicsDebug_Line(anchorA.x - kCrossPixels, anchorA.y + kCrossPixels, anchorA.x + kCrossPixels,
                          anchorA.y - kCrossPixels);
        break;
    case EPhysicsJointKind::Prismatic: {
        // The line runs from anchor A to the position of the body being viewed, so the two bodies
        // of one joint show different lines.
        const b2Vec2 origin = k * body->GetPosition();
        PhysicsDebug_Line(anchorA.x, anchorA.y, origin.x, origin.y);
        break;
    }
    case EPhysicsJointKind::Distance: {
        const b2Vec2 anchorB = k * joint->GetAnchorB();
        PhysicsDebug_Line(anchorA.x, anchorA.y, anchorB.x, anchorB.y);
        break;
    }
    case EPhysicsJointKind::Pulley: {
        const auto* pulley = static_cast<const b2PulleyJoint*>(joint);
        const b2Vec2 groundA = k * pulley->GetGroundAnchorA();
        const b2Vec2 groundB = k * pulley->GetGroundAnchorB();
        // Picks the rope on this body's side: anchor A with ground anchor A, or anchor B with
        // ground anchor B. The line between the two ground anchors is the same from either side.
        const bool isA = joint->GetBodyA() == body;
        const b2Vec2 anchor = isA ? anchorA : k * joint->GetAnchorB();
        const b2Vec2 ground = isA ? groundA : groundB;
        PhysicsDebug_Line(anchor.x, anchor.y, ground.x, ground.y);
        PhysicsDebug_Line(groundA.x, groundA.y, groundB.x, groundB.y);
        break;
    }
    // Joints of other kinds draw nothing.
    default:
        break;
    }
}

}  // namespace

// Draws nothing for an instance without a physics object, body or world. It sets no colour itself,
// so the caller chooses it beforehand.
void Physics_InstanceDrawDebug(const CGameInstance* instance)
{
    const CPhysicsObject* object = Physics_ObjectOf(instance);
    if (object == nullptr || object->Body() == nullptr || object->World() == nullptr)
        return;
    // Pixels per metre, the reciprocal of the world's scale: 0.1 gives 10, so a radius of 0.5
    // metres is drawn as 5 pixels.
    const float k = 1.0f / object->World()->Scale();
    const b2Body* body = object->Body();
    DrawBodyFixtures(body, k);
    // The library lists a joint with both of its bodies, so it appears in the view of each
    // instance it connects. Drawing both instances of a pulley shows both ropes.
    for (const b2JointEdge* edge = body->GetJointList(); edge != nullptr; edge = edge->next)
        DrawLibraryJoint(body, edge->joint, k);
}
