/*
 * Turns library contacts into Collision events. During a step the listener copies touching pairs
 * into the world's contact list, and DispatchCollisions later pops them one by one and runs the
 * event for both instances. The popped record stays current while its events run, which is what
 * the collision point and normal queries read. Records hold raw fixture pointers, so ForgetFixture
 * has to clear a fixture from the list and from the current record when it goes. The file also
 * keeps the fixtures' category and mask bits in step with the world's category table.
 */
#include <box2d/box2d.h>

#include <algorithm>

#include "Object/Event_Main.h"
#include "Object/Instance_Main.h"
#include "Physics/Box2D/Physics_CallbacksBox2D.h"
#include "Physics/Physics_Object.h"
#include "Physics/Physics_World.h"
#include "Support/Support_Stop.h"

// The user data is an integer holding the record's address, and zero turns into a null record.
PhysicsFixtureRecord* Physics_RecordOf(const b2Fixture* fixture)
{
    // The library reads user data through non-const accessors only.
    return fixture != nullptr
               ? reinterpret_cast<PhysicsFixtureRecord*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer)
               : nullptr;
}

CGameInstance* Physics_InstanceOf(const b2Body* body)
{
    return body != nullptr ? reinterpret_cast<CGameInstance*>(const_cast<b2Body*>(body)->GetUserData().pointer)
                           : nullptr;
}

// The library does not solve contacts with a sensor, so PostSolve never reports them and they are
// recorded here. Other pairs are left to PostSolve, or their first step would be recorded from
// both callbacks.
void CLibraryCallbacks::BeginContact(b2Contact* contact)
{
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor())
        m_world->RecordContact(contact);
}

void CLibraryCallbacks::PostSolve(b2Contact* contact, const b2ContactImpulse*)
{
    m_world->RecordContact(contact);
}

// Decides whether the library makes a contact for a pair. A fixture without a record collides with
// nothing.
bool CLibraryCallbacks::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    // Once the runner is asked to end, a long pairing of many fixtures makes no more contacts.
    if (Support_StopRequested())
        return false;
    const PhysicsFixtureRecord* a = Physics_RecordOf(fixtureA);
    const PhysicsFixtureRecord* b = Physics_RecordOf(fixtureB);
    return a != nullptr && b != nullptr && Physics_ShouldCollide(*a, *b);
}

// Copies the world-space points and normal at once, since the library updates or frees the contact
// later. A sensor contact has no manifold points, so its record has a point count of 0.
void CPhysicsWorld::RecordContact(b2Contact* contact)
{
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    PhysicsManifold manifold;
    manifold.pointCount = std::clamp(contact->GetManifold()->pointCount, 0, 2);
    manifold.normal = {world.normal.x, world.normal.y};
    for (int32_t i = 0; i < manifold.pointCount; ++i)
        manifold.points[i] = {world.points[i].x, world.points[i].y};
    m_contacts.Record(contact->GetFixtureA(), contact->GetFixtureB(), manifold);
}

// The record being dispatched has already left the list, so it needs clearing separately. Nulling
// a side makes LiveInstance skip it, where a stale pointer would be followed.
void CPhysicsWorld::ForgetFixture(const b2Fixture* fixture)
{
    m_contacts.Forget(fixture);
    if (m_current.fixtureA == fixture)
        m_current.fixtureA = nullptr;
    if (m_current.fixtureB == fixture)
        m_current.fixtureB = nullptr;
}

namespace {

// The live instance behind a recorded fixture: null once the fixture or its body went.
CGameInstance* LiveInstance(const b2Fixture* fixture)
{
    CGameInstance* instance = fixture != nullptr ? Physics_InstanceOf(fixture->GetBody()) : nullptr;
    // A marked instance counts as gone, even while its body still exists.
    return instance != nullptr && !instance->i_marked ? instance : nullptr;
}

}  // namespace

// Drains the contact list. For a pair of instances a and b, a gets the event for b's object first,
// then b the one for a's. Both must be alive for either event, so if the first destroys one side,
// the second is dropped.
void CPhysicsWorld::DispatchCollisions()
{
    // While this is set, BindFixture counts new fixtures against the limit, starting from zero in
    // each dispatch.
    m_dispatching = true;
    m_eventFixtures = 0;
    while (m_contacts.Pop(&m_current)) {
        m_haveCurrent = true;
        // Each side is read again before its event: the other's event may have destroyed it.
        CGameInstance* a = LiveInstance(m_current.fixtureA);
        CGameInstance* b = LiveInstance(m_current.fixtureB);
        if (a != nullptr && b != nullptr)
            Event_Perform(a, b, EVENT_COLLISION, b->i_objindex);
        a = LiveInstance(m_current.fixtureA);
        b = LiveInstance(m_current.fixtureB);
        if (a != nullptr && b != nullptr)
            Event_Perform(b, a, EVENT_COLLISION, a->i_objindex);
    }
    // Without this, GetCurrentContact would go on answering with the last pair after the events
    // are over.
    m_haveCurrent = false;
    m_current = PhysicsContactRecord();
    m_dispatching = false;
    // Comes last, when no event is running and the current record no longer refers to a fixture.
    DestroyDeferred();
}

const PhysicsContactRecord* CPhysicsWorld::GetCurrentContact(const CGameInstance* instance) const
{
    if (!m_haveCurrent || instance == nullptr)
        return nullptr;
    // Either side may match. A side whose fixture was forgotten during the event is skipped, so an
    // instance that lost its fixture gets no contact.
    for (const b2Fixture* fixture : {m_current.fixtureA, m_current.fixtureB}) {
        if (fixture != nullptr && Physics_InstanceOf(fixture->GetBody()) == instance)
            return &m_current;
    }
    return nullptr;
}

int32_t CPhysicsWorld::GetCollisionPointCount(const CGameInstance* instance) const
{
    const PhysicsContactRecord* record = GetCurrentContact(instance);
    return record != nullptr ? record->PointCount() : 0;
}

// Points are stored in metres and divided by the scale to return to room units: 9 metres at a
// scale of 0.1 is 90. On false, x and y are left untouched.
bool CPhysicsWorld::GetCollisionPoint(const CGameInstance* instance, int32_t n, float* x, float* y) const
{
    PhysicsPoint point;
    PhysicsPoint normal;
    if (!CurrentPoint(instance, n, &point, &normal))
        return false;
    *x = point.x / m_scale;
    *y = point.y / m_scale;
    return true;
}

// The normal is a direction, so unlike the point it is not divided by the scale.
bool CPhysicsWorld::GetCollisionNormal(const CGameInstance* instance, int32_t n, float* x, float* y) const
{
    PhysicsPoint point;
    PhysicsPoint normal;
    if (!CurrentPoint(instance, n, &point, &normal))
        return false;
    *x = normal.x;
    *y = normal.y;
    return true;
}

bool CPhysicsWorld::CurrentPoint(const CGameInstance* instance, int32_t n, PhysicsPoint* point,
                                 PhysicsPoint* normal) const
{
    const PhysicsContactRecord* record = GetCurrentContact(instance);
    return record != nullptr && record->Point(n, point, normal);
}

// Brings one fixture's bits in line with its owner's slot; an owner without a slot gets 0 for
// both. The early return spares unchanged fixtures the Refilter call, which makes the library
// examine their contacts again.
void CPhysicsWorld::RefreshFixture(PhysicsFixtureRecord& record)
{
    const int32_t slot = record.owner->CategorySlot();
    const uint32_t category = slot >= 0 ? m_categories[slot].bit : 0;
    const uint32_t mask = slot >= 0 ? m_categories[slot].mask : 0;
    if (record.category == category && record.mask == mask)
        return;
    record.category = category;
    record.mask = mask;
    record.fixture->Refilter();
}

void CPhysicsWorld::RefreshFilters(const PhysicsCollisionCategory (&before)[PHYSICS_CATEGORIES])
{
    // One bit per slot: if only slot 3 changed, the value is 8, and only objects in slot 3 pass
    // the test below. The 64-bit type limits this to 64 slots.
    uint64_t changed = 0;
    for (int32_t slot = 0; slot < PHYSICS_CATEGORIES; ++slot) {
        if (m_categories[slot].bit != before[slot].bit || m_categories[slot].mask != before[slot].mask)
            changed |= uint64_t{1} << slot;
    }
    // A slot changes the first time its object binds and when an object it meets takes a slot:
    // a few dozen times in a world's life, so going over every body then costs little.
    if (changed == 0)
        return;
    for (CPhysicsObject* object : m_objects) {
        const int32_t slot = object->CategorySlot();
        if (slot < 0 || (changed & (uint64_t{1} << slot)) == 0)
            continue;
        for (int32_t number = 0; number < object->FixtureCount(); ++number) {
            PhysicsFixtureRecord* record = object->Fixture(number);
            // Numbers can have gaps, so a null record is passed over.
            if (record != nullptr)
                RefreshFixture(*record);
        }
    }
}
