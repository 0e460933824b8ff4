/*
 * Owns every joint record in one id-ordered table and sees to the order in which records are
 * freed. The bulk calls gather matching ids first and then destroy them one by one through
 * PhysicsJoint_Destroy, which also takes the gear joints over each.
 */
#include "Physics/Physics_Joint.h"

#include <map>
#include <vector>

namespace {

// By id, so every walk over the table goes in creation order.
std::map<int32_t, std::unique_ptr<CPhysicsJoint>> g_joints;
int32_t g_lastJointId = 0;

template <class Match> std::vector<int32_t> JointsWhere(Match match)
{
    std::vector<int32_t> ids;
    for (const auto& [id, joint] : g_joints) {
        if (match(*joint))
            ids.push_back(id);
    }
    return ids;
}

// Works on ids because destroying one joint can take others in the list with it. With gear joint 3
// over 1 and 2, destroying 1 removes 3 first; the later call for 3 finds nothing and answers
// false.
void DestroyEach(const std::vector<int32_t>& ids)
{
    for (const int32_t id : ids)
        PhysicsJoint_Destroy(id);
}

}  // namespace

int32_t PhysicsJoint_Add(std::unique_ptr<CPhysicsJoint> joint)
{
    const int32_t id = ++g_lastJointId;
    joint->m_id = id;
    g_joints[id] = std::move(joint);
    return id;
}

CPhysicsJoint* PhysicsJoint_Find(int32_t id)
{
    const auto found = g_joints.find(id);
    return found != g_joints.end() ? found->second.get() : nullptr;
}

int32_t PhysicsJoint_Count()
{
    return static_cast<int32_t>(g_joints.size());
}

bool PhysicsJoint_Destroy(int32_t id)
{
    if (PhysicsJoint_Find(id) == nullptr)
        return false;
    // A gear joint reads its two joints at every step: it goes first.
    DestroyEach(JointsWhere([id](const CPhysicsJoint& joint) { return joint.Gears(id); }));
    const auto found = g_joints.find(id);
    // The record leaves the table before it is freed, so a lookup made while its destructor runs
    // no longer finds it.
    std::unique_ptr<CPhysicsJoint> joint = std::move(found->second);
    g_joints.erase(found);
    joint.reset();
    return true;
}

void PhysicsJoint_DestroyWithBody(const CPhysicsWorld* world, const b2Body* body)
{
    if (body == nullptr)
        return;
    DestroyEach(JointsWhere([&](const CPhysicsJoint& joint) { return joint.World() == world && joint.Links(body); }));
}

void PhysicsJoint_DestroyAllOf(const CPhysicsWorld* world)
{
    DestroyEach(JointsWhere([world](const CPhysicsJoint& joint) { return joint.World() == world; }));
}
