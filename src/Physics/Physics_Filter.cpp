/*
 * Decides whether two fixtures collide: a shared non-zero group settles it by its sign, otherwise
 * each mask must hold the other's category.
 */
#include "Physics/Physics_Object.h"

bool Physics_ShouldCollide(const PhysicsFixtureRecord& a, const PhysicsFixtureRecord& b)
{
    if (a.group == b.group && a.group != 0)
        return a.group > 0;
    return (a.mask & b.category) != 0 && (b.mask & a.category) != 0;
}
