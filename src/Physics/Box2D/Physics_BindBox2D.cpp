/*
 * Binds a fixture template to an instance, creating the instance's body on the first bind and
 * adding to it on later ones. BindFixture first goes through its refusals, then looks up the
 * collision category of the instance's object, makes the library fixture and stores it in the
 * physics object under a number. That lookup can alter the world's category table, so a copy taken
 * beforehand tells RefreshFilters which existing fixtures need new filter bits.
 */
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <memory>

#include "Code/Code_Error.h"
#include "Object/Instance_Main.h"
#include "Physics/Physics_Assert.h"
#include "Physics/Physics_Fixture.h"
#include "Physics/Physics_Object.h"
#include "Physics/Physics_World.h"

namespace {

// Applies no scale: template points go to the library as they are, unlike the instance position,
// which BindFixture multiplies by the world's scale.
b2Vec2 Vec(PhysicsPoint point)
{
    return b2Vec2(point.x, point.y);
}

std::vector<b2Vec2> Vecs(const std::vector<PhysicsPoint>& points)
{
    std::vector<b2Vec2> out;
    out.reserve(points.size());
    for (const PhysicsPoint& point : points)
        out.push_back(Vec(point));
    return out;
}

// Creates the library fixture of the template on the body; the shape lives only for the call,
// so a chain is built afresh for every bind. CheckBindable has passed.
b2Fixture* CreateFixture(b2Body* body, const CPhysicsFixture& fixture)
{
    b2FixtureDef def;
    def.friction = fixture.Friction();
    def.restitution = fixture.Restitution();
    def.density = fixture.Density();
    def.isSensor = fixture.Sensor();
    // The library's own filter lets everything through; ours decides (CLibraryCallbacks).
    def.filter.categoryBits = 1;
    def.filter.maskBits = 0xFFFF;
    def.filter.groupIndex = 0;
    // The shapes are declared outside the switch because def.shape points at one of them until
    // body->CreateFixture has cloned it.
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2EdgeShape edge;
    b2ChainShape chain;
    switch (fixture.Shape()) {
    case PhysicsShapeKind::Circle:
        circle.m_radius = fixture.Radius();
        def.shape = &circle;
        break;
    case PhysicsShapeKind::Box:
        polygon.SetAsBox(fixture.HalfWidth(), fixture.HalfHeight());
        // Replaces the default radius that the shape's constructor set; the other straight-edged
        // shapes below get the same value.
        polygon.m_radius = PHYSICS_POLYGON_RADIUS;
        def.shape = &polygon;
        break;
    case PhysicsShapeKind::Polygon: {
        const std::vector<b2Vec2> hull = Vecs(Physics_PolygonHull(fixture.Points()));
        polygon.Set(hull.data(), static_cast<int32>(hull.size()));
        polygon.m_radius = PHYSICS_POLYGON_RADIUS;
        def.shape = &polygon;
        break;
    }
    case PhysicsShapeKind::Edge:
        edge.SetTwoSided(Vec(fixture.Points()[0]), Vec(fixture.Points()[1]));
        edge.m_radius = PHYSICS_POLYGON_RADIUS;
        def.shape = &edge;
        break;
    case PhysicsShapeKind::Chain: {
        // With 4 points a loop makes 4 edges, the last one leading back to the start, and an open
        // chain makes 3. The open chain passes its own end points as the neighbours the library
        // asks for beyond each end.
        const std::vector<b2Vec2> points = Vecs(fixture.Points());
        const int32 count = static_cast<int32>(points.size());
        if (fixture.Loop())
            chain.CreateLoop(points.data(), count);
        else
            chain.CreateChain(points.data(), count, points.front(), points.back());
        chain.m_radius = PHYSICS_POLYGON_RADIUS;
        def.shape = &chain;
        break;
    }
    case PhysicsShapeKind::None:
        // Null tells BindFixture that there is nothing to attach.
        return nullptr;
    }
    return body->CreateFixture(&def);
}

}  // namespace

// Answers the fixture's number within the instance's physics object, or -1 when refused. The
// offset, damping, awake flag and body type count only on the bind that creates the body; later
// binds add just the fixture.
int32_t CPhysicsWorld::BindFixture(const CPhysicsFixture& fixture, CGameInstance* instance, float offsetX,
                                   float offsetY)
{
    if (instance == nullptr || !fixture.CheckBindable(instance))
        return -1;
    // The library allows no new bodies or fixtures while the world is locked, that is, during a
    // step.
    if (!Physics_CheckUnlocked(m_world->IsLocked()))
        return -1;
    if (m_dispatching) {
        // The message appears only when the counter stands exactly at the limit. The counter is
        // then moved one past it, so further binds in the same dispatch are refused without
        // repeating the message.
        if (m_eventFixtures == PHYSICS_EVENT_FIXTURES_PER_FRAME) {
            char text[96];
            std::snprintf(text, sizeof text, "the Collision events of one frame may bind at most %d fixtures",
                          PHYSICS_EVENT_FIXTURES_PER_FRAME);
            Physics_Refuse(text);
        }
        if (m_eventFixtures >= PHYSICS_EVENT_FIXTURES_PER_FRAME) {
            m_eventFixtures = PHYSICS_EVENT_FIXTURES_PER_FRAME + 1;
            return -1;
        }
    }
    CPhysicsObject* object = Physics_ObjectOf(instance);
    // A body belongs to one library world, so a fixture of this world cannot be added to an object
    // of another.
    if (object != nullptr && object->World() != this) {
        Error_ShowAction("Cannot bind a fixture to an instance whose body is in another room's physics world", false);
        return -1;
    }
    if (object != nullptr && object->LiveFixtureCount() >= PHYSICS_FIXTURES_PER_BODY) {
        Error_ShowAction("Cannot bind a fixture: the instance's body already holds 1024 fixtures", false);
        return -1;
    }
    // Binding may give the object a slot and other slots its bit: only their fixtures change.
    PhysicsCollisionCategory before[PHYSICS_CATEGORIES];
    // Must be copied before GetCategoryFor, which may change the table; RefreshFilters compares
    // the two at the end.
    std::copy(std::begin(m_categories), std::end(m_categories), std::begin(before));
    const int32_t slot = GetCategoryFor(instance->i_objindex);
    const uint32_t category = slot >= 0 ? m_categories[slot].bit : 0;
    const uint32_t mask = slot >= 0 ? m_categories[slot].mask : 0;
    int32_t number = -1;
    if (object != nullptr) {
        b2Fixture* made = CreateFixture(object->Body(), fixture);
        if (made == nullptr)
            return -1;
        number = object->AddFixture(made, category, mask, fixture.Group());
        // Goes by the object's own category slot, which may differ from the one just looked up
        // through the instance's present object index, and corrects the record if they disagree.
        RefreshFixture(*object->Fixture(number));
    } else {
        const float angle = Physics_RoomToBodyAngle(instance->i_imageangle);
        float rx = 0;
        float ry = 0;
        const bool finite = std::isfinite(instance->i_x) && std::isfinite(instance->i_y) && std::isfinite(angle) &&
                            std::isfinite(offsetX) && std::isfinite(offsetY);
        if (!Physics_Check(finite, "the instance's position and angle and the fixture's offset must be finite numbers"))
            return -1;
        // The offset is turned by the body's angle and taken off the instance's position before
        // scaling. With x = 100, rx = 10 and a scale of 0.1 the body lies at (100 - 10) * 0.1 = 9
        // metres.
        Physics_RotateOffset(offsetX, offsetY, angle, &rx, &ry);
        b2BodyDef def;
        // A positive density wins over the kinematic flag; a template with neither gives a static
        // body.
        def.type = fixture.Density() > 0 ? b2_dynamicBody : fixture.Kinematic() ? b2_kinematicBody : b2_staticBody;
        def.angle = angle;
        def.position = b2Vec2((instance->i_x - rx) * m_scale, (instance->i_y - ry) * m_scale);
        // Finite inputs are not enough: the subtraction or the scaling can still overflow a float.
        if (!Physics_Check(def.position.IsValid(), "the body's position in metres must be finite numbers"))
            return -1;
        def.linearDamping = fixture.LinearDamping();
        def.angularDamping = fixture.AngularDamping();
        def.awake = fixture.Awake();
        def.allowSleep = true;
        def.enabled = true;
        b2Body* body = m_world->CreateBody(&def);
        b2Fixture* made = CreateFixture(body, fixture);
        if (made == nullptr) {
            // No physics object owns the new body yet, so it has to be removed here or it would
            // stay in the world without an owner.
            m_world->DestroyBody(body);
            return -1;
        }
        auto created = std::make_unique<CPhysicsObject>(this, body, instance, slot, offsetX, offsetY);
        number = created->AddFixture(made, category, mask, fixture.Group());
        // From here the instance owns the physics object, and later binds take the other branch.
        instance->physicsObject = std::move(created);
    }
    RefreshFilters(before);
    // Only binds that succeeded during the dispatch count towards the limit.
    if (m_dispatching && number >= 0)
        ++m_eventFixtures;
    return number;
}
