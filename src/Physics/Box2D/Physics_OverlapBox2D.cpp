/*
 * Answers whether one instance's body, placed at a trial position and angle, would overlap
 * another's where it now stands. The bodies themselves are not moved.
 */
#include <box2d/box2d.h>

#include <cmath>

#include "Physics/Physics_Assert.h"
#include "Physics/Physics_Object.h"

bool Physics_TestOverlap(const CGameInstance* self, const CGameInstance* other, float x, float y, float angle)
{
    const CPhysicsObject* mine = Physics_ObjectOf(self);
    const CPhysicsObject* theirs = Physics_ObjectOf(other);
    // Detached objects have no body and overlap nothing.
    if (mine == nullptr || theirs == nullptr || mine->Body() == nullptr || theirs->Body() == nullptr)
        return false;
    const bool finite = std::isfinite(x) && std::isfinite(y) && std::isfinite(angle);
    if (!Physics_Check(finite, "the overlap test's position and angle must be finite numbers"))
        return false;
    // The angle is in radians and the position in world metres; they replace the first body's own
    // transform.
    const b2Transform placed(b2Vec2(x, y), b2Rot(angle));
    const b2Transform& where = theirs->Body()->GetTransform();
    for (const b2Fixture* a = mine->Body()->GetFixtureList(); a != nullptr; a = a->GetNext()) {
        for (const b2Fixture* b = theirs->Body()->GetFixtureList(); b != nullptr; b = b->GetNext()) {
            if (b2TestOverlap(a->GetShape(), 0, b->GetShape(), 0, placed, where))
                return true;
        }
    }
    return false;
}
