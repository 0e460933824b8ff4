/*
 * Ties one library body to one game instance. Setters check their arguments and, where the change
 * needs it, that the world is unlocked, before they touch the body; getters read the body
 * directly. Construction links body, instance and world, and destruction or Detach undoes the
 * link. After Detach the body pointer is null, so setters return false and getters answer 0 or
 * false. Fixtures are kept as numbered records, and each library fixture carries the address of
 * its record. Angles cross this interface in degrees, while the library works in radians.
 */
#include <box2d/box2d.h>

#include <cmath>

#include "Object/Instance_Main.h"
#include "Physics/Box2D/Physics_CallbacksBox2D.h"
#include "Physics/Physics_Assert.h"
#include "Physics/Physics_Object.h"
#include "Physics/Physics_World.h"

namespace {

bool Finite2(float a, float b)
{
    return std::isfinite(a) && std::isfinite(b);
}

// Keeps the sign, unlike Physics_BodyToRoomAngle, which flips it. The product is formed in double
// so that rounding to float happens once, at the end.
float Degrees(float radians)
{
    return static_cast<float>(static_cast<double>(radians) * 180.0 / PHYSICS_PI);
}

float Radians(float degrees)
{
    return static_cast<float>(static_cast<double>(degrees) * PHYSICS_PI / 180.0);
}

}  // namespace

// The body and world must not be null here. The world's list holds a plain pointer to this object;
// the instance's physicsObject is what owns it.
CPhysicsObject::CPhysicsObject(CPhysicsWorld* world, b2Body* body, CGameInstance* instance, int32_t categorySlot,
                               float offsetX, float offsetY)
    : m_world(world),
      m_body(body),
      m_instance(instance),
      m_categorySlot(categorySlot),
      m_offsetX(offsetX),
      m_offsetY(offsetY)
{
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(instance);
    // Gives the previous position a value before the first step, equal to where the body starts.
    StorePreviousPosition();
    world->AddObject(this);
}

CPhysicsObject::~CPhysicsObject()
{
    // A detached object no longer has a say over its body, which goes with the library world
    // instead.
    if (m_world == nullptr)
        return;
    m_world->RemoveObject(this);
    // This clears the fixtures' user data before the members are destroyed, so no fixture still
    // points at a record when m_fixtures frees them.
    m_world->DestroyBody(m_body);
}

// Cuts the object loose without destroying the body. A second call does nothing more, as m_world
// is already null.
void CPhysicsObject::Detach()
{
    if (m_world != nullptr)
        m_world->RemoveObject(this);
    m_world = nullptr;
    m_body = nullptr;
}

// The body test comes first because Detach nulls m_world along with m_body, and Locked() would
// then be called through a null pointer.
bool CPhysicsObject::Changeable() const
{
    return m_body != nullptr && Physics_CheckUnlocked(m_world->Locked());
}

// Returns the fixture's number, which is its slot in m_fixtures. Slots are not reused: with
// fixtures 0, 1 and 2, removing 1 leaves an empty slot, and the next fixture becomes 3.
int32_t CPhysicsObject::AddFixture(b2Fixture* fixture, uint32_t category, uint32_t mask, int16_t group)
{
    auto record = std::make_unique<PhysicsFixtureRecord>();
    record->fixture = fixture;
    record->owner = this;
    record->number = FixtureCount();
    record->category = category;
    record->mask = mask;
    record->group = group;
    // The record lives on the heap, so this address stays good when m_fixtures grows and moves its
    // pointers.
    fixture->GetUserData().pointer = reinterpret_cast<uintptr_t>(record.get());
    m_fixtures.push_back(std::move(record));
    ++m_liveFixtures;
    return m_fixtures.back()->number;
}

// Null for a detached object, a number out of range or a removed fixture, so callers must test the
// result.
PhysicsFixtureRecord* CPhysicsObject::Fixture(int32_t number) const
{
    if (m_body == nullptr || number < 0 || number >= FixtureCount())
        return nullptr;
    return m_fixtures[static_cast<size_t>(number)].get();
}

bool CPhysicsObject::RemoveFixture(int32_t number)
{
    PhysicsFixtureRecord* record = Fixture(number);
    if (record == nullptr || !Changeable())
        return false;
    // The world clears the fixture's user data even when it puts the destruction off, so this must
    // run before the record is freed below.
    m_world->DestroyFixture(record->fixture);
    m_fixtures[static_cast<size_t>(number)].reset();
    --m_liveFixtures;
    return true;
}

// The world calls this once a frame before its library steps, so the previous position is the one
// at the start of the frame, however many steps follow.
void CPhysicsObject::StorePreviousPosition()
{
    if (m_body == nullptr)
        return;
    m_previousX = m_body->GetPosition().x;
    m_previousY = m_body->GetPosition().y;
}

// Takes world metres, not pixels: at a scale of 0.1, an instance at pixel 50 is passed as 5. The
// angle and velocity are kept.
bool CPhysicsObject::SetPosition(float x, float y)
{
    if (!Physics_Check(Finite2(x, y), "a body's position must be finite numbers") || !Changeable())
        return false;
    m_body->SetTransform(b2Vec2(x, y), m_body->GetAngle());
    // Moving a body does not wake it in the library, so a sleeping one would otherwise stay asleep
    // at its new place.
    m_body->SetAwake(true);
    return true;
}

bool CPhysicsObject::SetRotation(float degrees)
{
    if (!Physics_Check(std::isfinite(degrees), "a body's angle must be a finite number") || !Changeable())
        return false;
    m_body->SetTransform(m_body->GetPosition(), Radians(degrees));
    m_body->SetAwake(true);
    return true;
}

bool CPhysicsObject::SetLinearVelocity(float vx, float vy)
{
    if (!Physics_Check(Finite2(vx, vy), "a body's velocity must be finite numbers") || !Changeable())
        return false;
    // The library ignores a velocity given to a static body, so the type must change first. The
    // body stays kinematic afterwards, even if its velocity is later set to 0; a zero velocity
    // leaves a static body static.
    if (vx * vx + vy * vy > 0 && m_body->GetType() == b2_staticBody)
        m_body->SetType(b2_kinematicBody);
    if (m_body->GetType() != b2_staticBody)
        m_body->SetLinearVelocity(b2Vec2(vx, vy));
    m_body->SetAwake(true);
    return true;
}

bool CPhysicsObject::SetAngularVelocity(float degreesPerSecond)
{
    if (!Physics_Check(std::isfinite(degreesPerSecond), "a body's angular velocity must be a finite number") || !Changeable())
        return false;
    // Unlike a linear velocity, a spin does not turn a static body kinematic: the value is dropped
    // and the call still returns true.
    if (m_body->GetType() != b2_staticBody)
        m_body->SetAngularVelocity(Radians(degreesPerSecond));
    m_body->SetAwake(true);
    return true;
}

// The centre is in the body's own coordinates and the inertia is about the body's origin. With
// mass 2 and centre (1, 2), the inertia must be above 2 x 5 = 10; a mass of 0 counts as 1, which
// makes the limit 5. An inertia of 0 or less, or a fixed rotation, skips that test.
bool CPhysicsObject::SetMassProperties(float mass, float centreX, float centreY, float inertia)
{
    const bool finite = Finite2(mass, inertia) && Finite2(centreX, centreY);
    if (!Physics_Check(finite, "a body's mass, centre of mass and inertia must be finite numbers") || !Changeable())
        return false;
    b2MassData data;
    data.mass = mass;
    data.center = b2Vec2(centreX, centreY);
    data.I = inertia;
    // The library takes the inertia about the centre as given less mass x centre . centre, which
    // must stay above 0 when the body may turn.
    const float effectiveMass = mass > 0 ? mass : 1.0f;
    const bool turns = inertia > 0 && !m_body->IsFixedRotation();
    if (turns && !Physics_Check(inertia - effectiveMass * b2Dot(data.center, data.center) > 0, "a turning body's inertia must be above its mass times the square of the centre of mass's distance from the body's origin"))
        return false;
    // The library gives mass only to dynamic bodies, so for others valid values are accepted and
    // dropped.
    if (m_body->GetType() != b2_dynamicBody)
        return true;
    m_body->SetMassData(&data);
    return true;
}

namespace {

// The dynamic body of an object that may be pushed: woken first.
b2Body* Pushable(b2Body* body)
{
    // The library does not push static or kinematic bodies; callers skip them and still return
    // true.
    if (body->GetType() != b2_dynamicBody)
        return nullptr;
    body->SetAwake(true);
    return body;
}

}  // namespace

// Point and force are in world coordinates. The world clears forces once a frame, so the force
// acts in each library step until then, while an impulse changes the velocity once.
bool CPhysicsObject::ApplyForce(float px, float py, float fx, float fy)
{
    if (!Physics_Check(Finite2(px, py) && Finite2(fx, fy), "a force and the point it acts at must be finite numbers") || !Changeable())
        return false;
    if (b2Body* body = Pushable(m_body))
        body->ApplyForce(b2Vec2(fx, fy), b2Vec2(px, py), true);
    return true;
}

bool CPhysicsObject::ApplyImpulse(float px, float py, float ix, float iy)
{
    if (!Physics_Check(Finite2(px, py) && Finite2(ix, iy), "an impulse and the point it acts at must be finite numbers") || !Changeable())
        return false;
    if (b2Body* body = Pushable(m_body))
        body->ApplyLinearImpulse(b2Vec2(ix, iy), b2Vec2(px, py), true);
    return true;
}

bool CPhysicsObject::ApplyLocalForce(float px, float py, float fx, float fy)
{
    // The body is tested here because it is used below, before ApplyForce makes its own checks,
    // the lock included.
    if (m_body == nullptr || !Physics_Check(Finite2(px, py) && Finite2(fx, fy), "a force and the point it acts at must be finite numbers"))
        return false;
    // The point is rotated and moved, the force only rotated. For a body at (5, 0) turned by 90
    // degrees, the point (1, 0) becomes (5, 1) and the force (10, 0) becomes (0, 10).
    const b2Vec2 point = m_body->GetWorldPoint(b2Vec2(px, py));
    const b2Vec2 force = m_body->GetWorldVector(b2Vec2(fx, fy));
    return ApplyForce(point.x, point.y, force.x, force.y);
}

bool CPhysicsObject::ApplyLocalImpulse(float px, float py, float ix, float iy)
{
    if (m_body == nullptr || !Physics_Check(Finite2(px, py) && Finite2(ix, iy), "an impulse and the point it acts at must be finite numbers"))
        return false;
    // As in ApplyLocalForce, the point takes the body's position and angle, the impulse only its
    // angle.
    const b2Vec2 point = m_body->GetWorldPoint(b2Vec2(px, py));
    const b2Vec2 impulse = m_body->GetWorldVector(b2Vec2(ix, iy));
    return ApplyImpulse(point.x, point.y, impulse.x, impulse.y);
}

bool CPhysicsObject::ApplyTorque(float torque)
{
    if (!Physics_Check(std::isfinite(torque), "a torque must be a finite number") || !Changeable())
        return false;
    if (b2Body* body = Pushable(m_body))
        body->ApplyTorque(torque, true);
    return true;
}

bool CPhysicsObject::ApplyAngularImpulse(float impulse)
{
    if (!Physics_Check(std::isfinite(impulse), "an angular impulse must be a finite number") || !Changeable())
        return false;
    if (b2Body* body = Pushable(m_body))
        body->ApplyAngularImpulse(impulse, true);
    return true;
}

// A missing fixture answers 0, which callers cannot tell from a real friction of 0.
float CPhysicsObject::GetFriction(int32_t number) const
{
    const PhysicsFixtureRecord* record = Fixture(number);
    return record != nullptr ? record->fixture->GetFriction() : 0.0f;
}

float CPhysicsObject::GetDensity(int32_t number) const
{
    const PhysicsFixtureRecord* record = Fixture(number);
    return record != nullptr ? record->fixture->GetDensity() : 0.0f;
}

float CPhysicsObject::GetRestitution(int32_t number) const
{
    const PhysicsFixtureRecord* record = Fixture(number);
    return record != nullptr ? record->fixture->GetRestitution() : 0.0f;
}

bool CPhysicsObject::SetFriction(int32_t number, float value)
{
    PhysicsFixtureRecord* record = Fixture(number);
    if (record == nullptr || !Physics_Check(std::isfinite(value) && value >= 0, "a friction must be a finite number not below 0"))
        return false;
    // Existing contacts keep the friction they were made with; new ones take this value.
    record->fixture->SetFriction(value);
    return true;
}

bool CPhysicsObject::SetDensity(int32_t number, float value)
{
    PhysicsFixtureRecord* record = Fixture(number);
    if (record == nullptr || !Physics_Check(std::isfinite(value) && value >= 0, "a density must be a finite number not below 0") ||
        !Changeable())
        return false;
    record->fixture->SetDensity(value);
    // The library does not update the mass when a density changes. This recomputes it from the
    // fixtures and so replaces values given through SetMassProperties.
    m_body->ResetMassData();
    return true;
}

bool CPhysicsObject::SetRestitution(int32_t number, float value)
{
    PhysicsFixtureRecord* record = Fixture(number);
    if (record == nullptr || !Physics_Check(std::isfinite(value), "a restitution must be a finite number"))
        return false;
    record->fixture->SetRestitution(value);
    return true;
}

bool CPhysicsObject::SetBullet(bool flag)
{
    if (m_body == nullptr)
        return false;
    m_body->SetBullet(flag);
    return true;
}

bool CPhysicsObject::SetFixedRotation(bool flag)
{
    if (!Changeable())
        return false;
    // When the flag changes, the library stops the spin and recomputes the mass from the fixtures,
    // so SetMassProperties has to be called after this to last.
    m_body->SetFixedRotation(flag);
    return true;
}

bool CPhysicsObject::SetActive(bool flag)
{
    if (!Changeable())
        return false;
    // Enabling or disabling adds or removes the body's collision data, which the library forbids
    // during a step; hence the lock check.
    m_body->SetEnabled(flag);
    return true;
}

bool CPhysicsObject::SetAngularDamping(float value)
{
    if (m_body == nullptr || !Physics_Check(std::isfinite(value) && value >= 0, "an angular damping must be a finite number not below 0"))
        return false;
    m_body->SetAngularDamping(value);
    return true;
}

bool CPhysicsObject::SetLinearDamping(float value)
{
    if (m_body == nullptr || !Physics_Check(std::isfinite(value) && value >= 0, "a linear damping must be a finite number not below 0"))
        return false;
    m_body->SetLinearDamping(value);
    return true;
}

float CPhysicsObject::GetRotation() const
{
    return m_body != nullptr ? Degrees(m_body->GetAngle()) : 0.0f;
}

float CPhysicsObject::GetAngularVelocity() const
{
    return m_body != nullptr ? Degrees(m_body->GetAngularVelocity()) : 0.0f;
}

float CPhysicsObject::GetX() const
{
    return m_body != nullptr ? m_body->GetPosition().x : 0.0f;
}

float CPhysicsObject::GetY() const
{
    return m_body != nullptr ? m_body->GetPosition().y : 0.0f;
}

float CPhysicsObject::GetLinearVelX() const
{
    return m_body != nullptr ? m_body->GetLinearVelocity().x : 0.0f;
}

float CPhysicsObject::GetLinearVelY() const
{
    return m_body != nullptr ? m_body->GetLinearVelocity().y : 0.0f;
}

float CPhysicsObject::GetAngularDamping() const
{
    return m_body != nullptr ? m_body->GetAngularDamping() : 0.0f;
}

float CPhysicsObject::GetLinearDamping() const
{
    return m_body != nullptr ? m_body->GetLinearDamping() : 0.0f;
}

bool CPhysicsObject::IsBullet() const
{
    return m_body != nullptr && m_body->IsBullet();
}

bool CPhysicsObject::IsFixedRotation() const
{
    return m_body != nullptr && m_body->IsFixedRotation();
}

bool CPhysicsObject::IsActive() const
{
    return m_body != nullptr && m_body->IsEnabled();
}

float CPhysicsObject::GetMass() const
{
    return m_body != nullptr ? m_body->GetMass() : 0.0f;
}

float CPhysicsObject::GetInertia() const
{
    // The library already answers the inertia about the body origin.
    return m_body != nullptr ? m_body->GetInertia() : 0.0f;
}

// In world coordinates, unlike the centre SetMassProperties takes.
float CPhysicsObject::GetCentreX() const
{
    return m_body != nullptr ? m_body->GetWorldCenter().x : 0.0f;
}

float CPhysicsObject::GetCentreY() const
{
    return m_body != nullptr ? m_body->GetWorldCenter().y : 0.0f;
}

bool CPhysicsObject::IsDynamic() const
{
    return m_body != nullptr && m_body->GetType() == b2_dynamicBody;
}

bool CPhysicsObject::IsKinematic() const
{
    return m_body != nullptr && m_body->GetType() == b2_kinematicBody;
}

bool CPhysicsObject::IsSleeping() const
{
    return m_body != nullptr && !m_body->IsAwake();
}

// Null for a null instance, for one without a physics object, or when the object is of another
// type.
CPhysicsObject* Physics_ObjectOf(const CGameInstance* instance)
{
    return instance != nullptr ? dynamic_cast<CPhysicsObject*>(instance->physicsObject.get()) : nullptr;
}
