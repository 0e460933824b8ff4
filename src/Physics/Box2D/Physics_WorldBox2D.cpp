/*
 * Holds the library world and the list of objects whose bodies live in it, and converts between
 * room and body units. Objects enter and leave the list from their own constructor and destructor.
 * Destroying a body or fixture during a library step or a collision dispatch only queues it, and
 * DestroyDeferred empties the queues later. On teardown joints go first, then objects are
 * detached, and the library world frees the bodies.
 */
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Base/Base_Console.h"
#include "Object/Instance_Main.h"
#include "Physics/Box2D/Physics_CallbacksBox2D.h"
#include "Physics/Physics_Assert.h"
#include "Physics/Physics_Joint.h"
#include "Physics/Physics_Object.h"
#include "Physics/Physics_World.h"

// The build stops if these constants drift from the library's own limits.
static_assert(PHYSICS_LINEAR_SLOP == b2_linearSlop && PHYSICS_POLYGON_POINTS == b2_maxPolygonVertices);

bool Physics_IsValidScale(float scale)
{
    return std::isfinite(scale) && scale > 0;
}

// The sign flips because room angles and body angles turn in opposite senses: 90 degrees becomes
// about -1.571 radians.
float Physics_RoomToBodyAngle(float degrees)
{
    return static_cast<float>(-static_cast<double>(degrees) * PHYSICS_PI / 180.0);
}

float Physics_BodyToRoomAngle(float radians)
{
    return static_cast<float>(-static_cast<double>(radians) * 180.0 / PHYSICS_PI);
}

// Turns the offset with the body: (1, 0) at a quarter turn gives about (0, 1).
void Physics_RotateOffset(float x, float y, float radians, float* outX, float* outY)
{
    if (x == 0 && y == 0) {
        *outX = x;
        *outY = y;
        return;
    }
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    *outX = x * c - y * s;
    *outY = x * s + y * c;
}

CPhysicsWorld::CPhysicsWorld(float scale, int32_t updateSpeed)
    : m_world(std::make_unique<b2World>(b2Vec2(0.0f, 10.0f))),
      m_callbacks(std::make_unique<CLibraryCallbacks>(this)),
      m_updateSpeed(updateSpeed),
      m_scale(Physics_IsValidScale(scale) ? scale : 0.1f)
{
    if (!Physics_IsValidScale(scale))
        DebugConsole.Output("Physics world scale %g is not above 0: 0.1 metres a pixel is used\n", static_cast<double>(scale));
    m_world->SetContactListener(m_callbacks.get());
    m_world->SetContactFilter(m_callbacks.get());
    // Forces are cleared once a frame, not after each of its library steps.
    m_world->SetAutoClearForces(false);
}

// Copies settings only: the new world starts with no bodies or joints.
std::unique_ptr<CPhysicsWorld> CPhysicsWorld::CopyFrom(const CPhysicsWorld& source)
{
    auto copy = std::make_unique<CPhysicsWorld>(source.m_scale, source.m_updateSpeed);
    copy->m_iterations = source.m_iterations;
    copy->m_world->SetGravity(source.m_world->GetGravity());
    return copy;
}

CPhysicsWorld::~CPhysicsWorld()
{
    // Joints and particle groups go before the bodies once the world has them. The bodies go
    // with the library world; their instances keep no pointer into it.
    PhysicsJoint_DestroyAllOf(this);
    // Detached objects skip DestroyBody in their destructor, leaving the bodies to m_world.reset()
    // below.
    ReleaseObjects(false);
    m_world->SetContactListener(nullptr);
    m_world->SetContactFilter(nullptr);
    m_world.reset();
}

// An invalid scale leaves the old one in place. Bodies keep their metres, so one at 5 shows at
// pixel 50 with scale 0.1 and at 100 with 0.05, offsets aside.
bool CPhysicsWorld::SetScale(float scale)
{
    if (!Physics_IsValidScale(scale))
        return false;
    m_scale = scale;
    return true;
}

bool CPhysicsWorld::SetGravity(float x, float y)
{
    if (!Physics_Check(std::isfinite(x) && std::isfinite(y), "the gravity must be finite numbers"))
        return false;
    m_world->SetGravity(b2Vec2(x, y));
    if (x == 0 && y == 0)
        return true;
    // The library does not wake sleeping bodies when gravity changes; without this, resting ones
    // would ignore the new pull.
    for (b2Body* body = m_world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        if (body->GetType() == b2_dynamicBody && !body->IsAwake())
            body->SetAwake(true);
    }
    return true;
}

float CPhysicsWorld::GravityX() const
{
    return m_world->GetGravity().x;
}

float CPhysicsWorld::GravityY() const
{
    return m_world->GetGravity().y;
}

bool CPhysicsWorld::Locked() const
{
    return m_world->IsLocked();
}

void CPhysicsWorld::AddObject(CPhysicsObject* object)
{
    m_objects.push_back(object);
}

void CPhysicsWorld::RemoveObject(CPhysicsObject* object)
{
    // From the newest: a world frees its bodies newest first, so that is found at once.
    const auto found = std::find(m_objects.rbegin(), m_objects.rend(), object);
    // A reverse iterator's base() lies one element further on, so next() steps back to the element
    // found.
    if (found != m_objects.rend())
        m_objects.erase(std::next(found).base());
}

void CPhysicsWorld::DestroyBody(b2Body* body)
{
    if (body == nullptr)
        return;
    // Must come before the body goes, because the library frees a body's joints along with it.
    PhysicsJoint_DestroyWithBody(this, body);
    for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        fixture->GetUserData().pointer = 0;
    // The instance link is cut at once, since a queued body stays in the library world after its
    // object is gone.
    body->GetUserData().pointer = 0;
    if (m_dispatching || m_world->IsLocked()) {
        m_deferredBodies.push_back(body);
        return;
    }
    for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        ForgetFixture(fixture);
    m_world->DestroyBody(body);
}

void CPhysicsWorld::DestroyFixture(b2Fixture* fixture)
{
    if (fixture == nullptr)
        return;
    fixture->GetUserData().pointer = 0;
    ForgetFixture(fixture);
    if (m_dispatching || m_world->IsLocked()) {
        m_deferredFixtures.push_back(fixture);
        return;
    }
    fixture->GetBody()->DestroyFixture(fixture);
}

// Must run while the library world is unlocked, as it really destroys what was queued.
void CPhysicsWorld::DestroyDeferred()
{
    // Fixtures first: a deferred body may own some of them.
    for (b2Fixture* fixture : m_deferredFixtures) {
        // A fixture whose body is queued too is skipped: destroying the body frees it.
        const bool bodyGoes = std::find(m_deferredBodies.begin(), m_deferredBodies.end(), fixture->GetBody()) !=
                              m_deferredBodies.end();
        if (!bodyGoes)
            fixture->GetBody()->DestroyFixture(fixture);
    }
    m_deferredFixtures.clear();
    for (b2Body* body : m_deferredBodies)
        m_world->DestroyBody(body);
    m_deferredBodies.clear();
}

void CPhysicsWorld::DestroyAllObjects()
{
    ReleaseObjects(true);
}

void CPhysicsWorld::ReleaseObjects(bool destroyBodies)
{
    // Newest first; freeing an object takes it out of the list.
    while (!m_objects.empty()) {
        CPhysicsObject* object = m_objects.back();
        CGameInstance* instance = object->Instance();
        if (!destroyBodies)
            object->Detach();
        // Resetting the pointer runs the object's destructor, which takes it off the list and,
        // unless it was detached, destroys its body. An object its instance does not own is only
        // taken off the list, so that the loop ends.
        if (instance != nullptr && instance->physicsObject.get() == object)
            instance->physicsObject.reset();
        else
            RemoveObject(object);
    }
}
