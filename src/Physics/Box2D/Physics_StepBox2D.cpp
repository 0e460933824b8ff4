#include <box2d/box2d.h>

#include <vector>

#include "Object/Event_Main.h"
#include "Object/Instance_Main.h"
#include "Physics/Box2D/Physics_CallbacksBox2D.h"
#include "Physics/Box2D/Physics_ParticleCollidersBox2D.h"
#include "Physics/Physics_Object.h"
#include "Physics/Physics_World.h"
#include "Run/Run_CommandsTarget.h"
#include "Services/Debug.h"
#include "Support/Support_Phase.h"
#include "Support/Support_Stop.h"

namespace {

// The profiler's section of the physics step.
constexpr int32_t kProfileCategory = 6;
constexpr int32_t kProfileStep = 5;

// The particles of one library step of dt seconds, against the bodies as they are before it; the
// impulses they give wait for the library step that follows.
void StepParticles(CPhysicsWorld& world, float dt)
{
    if (world.Particles().Count() == 0)
        return;
    std::vector<CParticleCollider> colliders;
    std::vector<b2Body*> bodies;
    std::vector<CParticleImpulse> impulses;
    PhysicsParticles_Colliders(world, colliders, bodies);
    const b2Vec2 gravity = world.Library()->GetGravity();
    world.Particles().Step(dt, {gravity.x, gravity.y}, colliders, &impulses);
    PhysicsParticles_ApplyImpulses(impulses, bodies);
}

}  // namespace

void CPhysicsWorld::Step(int32_t roomSpeed, bool syncPaths)
{
    const ProfilerScope profiled(kProfileCategory, kProfileStep);
    m_lastSteps = 0;
    if (roomSpeed <= 0)
        return;
    if (syncPaths)
        SyncPathInstances();
    if (m_paused)
        return;
    StorePreviousPositions();
    const float u = static_cast<float>(m_updateSpeed);
    const float dt = static_cast<float>(1.0 / u);
    {
        // The library's own steps, where a world of many contacts can hold the main thread long.
        const CPhaseScope phase("physics step");
        // A huge update speed would stall the frame: the steps beyond the cap are dropped.
        for (float e = static_cast<float>(u / roomSpeed);
             e > 0 && m_lastSteps < PHYSICS_STEPS_PER_FRAME && !Support_StopRequested(); e -= 1) {
            const float stepTime = e > 1 ? dt : e * dt;
            StepParticles(*this, stepTime);
            m_world->Step(stepTime, m_iterations, m_iterations);
            ++m_lastSteps;
        }
    }
    m_world->ClearForces();
    UpdateInstances();
    DispatchCollisions();
}

void CPhysicsWorld::StorePreviousPositions()
{
    for (CPhysicsObject* object : m_objects)
        object->StorePreviousPosition();
}

void CPhysicsWorld::UpdateInstances()
{
    const float toPixels = 1.0f / m_scale;
    for (CPhysicsObject* object : m_objects) {
        CGameInstance* instance = object->Instance();
        const b2Body* body = object->Body();
        if (instance == nullptr || body == nullptr)
            continue;
        const float angle = body->GetAngle();
        float ox = 0;
        float oy = 0;
        Physics_RotateOffset(object->OffsetX(), object->OffsetY(), angle, &ox, &oy);
        instance->i_x = body->GetPosition().x * toPixels + ox;
        instance->i_y = body->GetPosition().y * toPixels + oy;
        instance->SetAngle(Physics_BodyToRoomAngle(angle));
        instance->MarkBoxDirty();
    }
}

void CPhysicsWorld::SyncPathInstances()
{
    for (CGameInstance* instance : Run_ActiveSnapshot()) {
        if (!Run_TargetLive(instance) || instance->i_pathindex < 0)
            continue;
        if (instance->AdvancePath())
            Event_Perform(instance, instance, EVENT_OTHER, 8);
        // The event may have destroyed the instance or its body.
        if (!Run_TargetLive(instance))
            continue;
        CPhysicsObject* object = Physics_ObjectOf(instance);
        if (object != nullptr && object->World() == this && !object->IsDynamic())
            object->SetPosition(instance->i_x * m_scale, instance->i_y * m_scale);
    }
}
