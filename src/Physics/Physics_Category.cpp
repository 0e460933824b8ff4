// The world's 32 collision categories: an object with Collision events takes a slot, and each
// slot's mask holds the bits of the slots of the objects it has Collision events with.
#include <cstdio>

#include "Code/Code_Error.h"
#include "Object/Instance_World.h"
#include "Object/Object_Main.h"
#include "Physics/Physics_World.h"

namespace {

// The object indices `objectIndex` has Collision events with, in the pair list's order.
std::vector<int32_t> CollisionOthers(int32_t objectIndex)
{
    std::vector<int32_t> others;
    for (const ObjectCollisionPair& pair : Object_CollisionPairs()) {
        if (pair.a == objectIndex && pair.b != -1)
            others.push_back(pair.b);
        else if (pair.b == objectIndex && pair.a != -1)
            others.push_back(pair.a);
    }
    return others;
}

}  // namespace

int32_t CPhysicsWorld::FindCategory(int32_t objectIndex) const
{
    for (int32_t slot = 0; slot < PHYSICS_CATEGORIES; ++slot) {
        if (m_categories[slot].objectIndex == objectIndex)
            return slot;
    }
    return -1;
}

int32_t CPhysicsWorld::AssignCategory(int32_t objectIndex)
{
    const int32_t held = FindCategory(objectIndex);
    if (held >= 0)
        return held;
    const int32_t slot = FindCategory(-1);
    if (slot >= 0) {
        m_categories[slot] = {objectIndex, 1u << slot, 0};
        return slot;
    }
    char text[512];
    std::snprintf(text, sizeof text,
                  "Unable to assign a collision category for object %s.\n"
                  "Consider using parenting to reduce collision overheads where possible.",
                  Object_GetName(objectIndex));
    Error_ShowAction(text, false);
    return -1;
}

int32_t CPhysicsWorld::GetCategoryObject(int32_t objectIndex, const std::vector<int32_t>& others) const
{
    const CObjectType* object = Object_FindByIndex(objectIndex);
    int32_t candidate = objectIndex;
    // A parent loop cannot be made, but the walk is bounded anyway.
    for (int32_t depth = 0; object != nullptr && depth < 1000; ++depth) {
        const CObjectType* parent = Object_FindByIndex(object->parentIndex);
        if (parent == nullptr || CollisionOthers(object->parentIndex).size() != others.size())
            break;
        candidate = object->parentIndex;
        object = parent;
    }
    return candidate;
}

int32_t CPhysicsWorld::GetCategoryFor(int32_t objectIndex)
{
    const std::vector<int32_t> others = CollisionOthers(objectIndex);
    if (others.empty())
        return -1;
    const int32_t slot = AssignCategory(GetCategoryObject(objectIndex, others));
    if (slot < 0)
        return -1;
    for (const int32_t other : others) {
        // Another object sharing a category through its parent is found by the parent's slot too.
        const int32_t otherSlot = FindCategory(GetCategoryObject(other, CollisionOthers(other)));
        for (int32_t s = 0; s < PHYSICS_CATEGORIES; ++s) {
            if (m_categories[s].objectIndex != other && s != otherSlot)
                continue;
            m_categories[slot].mask |= m_categories[s].bit;
            m_categories[s].mask |= m_categories[slot].bit;
        }
    }
    return slot;
}
