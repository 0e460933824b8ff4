#include <cmath>

#include "Graphics/Graphics_Interface.h"
#include "Object/Instance_Main.h"
#include "Object/Object_Main.h"
#include "Physics/Physics_Fixture.h"
#include "Physics/Physics_InstanceFixture.h"
#include "Physics/Physics_InstanceValues.h"
#include "Physics/Physics_Object.h"
#include "Physics/Physics_World.h"

namespace {

// The values in pixels: converted with the scale of the room's world.
bool InPixels(PhysicsValue which)
{
    switch (which) {
    case PhysicsValue::PositionX:
    case PhysicsValue::PositionY:
    case PhysicsValue::PreviousX:
    case PhysicsValue::PreviousY:
    case PhysicsValue::LinearVelocityX:
    case PhysicsValue::LinearVelocityY:
    case PhysicsValue::CentreX:
    case PhysicsValue::CentreY:
        return true;
    default:
        return false;
    }
}

// The values a step: converted with the room's speed as well.
bool PerStep(PhysicsValue which)
{
    return which == PhysicsValue::SpeedX || which == PhysicsValue::SpeedY || which == PhysicsValue::Speed;
}

// The values of the contact whose Collision events run: the room's world answers them.
bool OfContact(PhysicsValue which)
{
    return which >= PhysicsValue::CollisionPoints;
}

bool ContactValue(const CPhysicsWorld& world, const CGameInstance* instance, PhysicsValue which, int32_t index,
                  double* out)
{
    if (which == PhysicsValue::CollisionPoints) {
        *out = world.GetCollisionPointCount(instance);
        return true;
    }
    float x = 0;
    float y = 0;
    const bool point = which == PhysicsValue::CollisionX || which == PhysicsValue::CollisionY;
    const bool found = point ? world.GetCollisionPoint(instance, index, &x, &y)
                             : world.GetCollisionNormal(instance, index, &x, &y);
    if (!found)
        return false;
    *out = which == PhysicsValue::CollisionX || which == PhysicsValue::NormalX ? x : y;
    return true;
}

// The value in metres, radians made degrees or the library's own units.
double BodyValue(const CPhysicsObject& body, PhysicsValue which)
{
    switch (which) {
    case PhysicsValue::PositionX: return body.GetX();
    case PhysicsValue::PositionY: return body.GetY();
    case PhysicsValue::PreviousX: return body.GetPreviousX();
    case PhysicsValue::PreviousY: return body.GetPreviousY();
    case PhysicsValue::Rotation: return body.GetRotation();
    case PhysicsValue::AngularVelocity: return body.GetAngularVelocity();
    case PhysicsValue::LinearVelocityX:
    case PhysicsValue::SpeedX: return body.GetLinearVelX();
    case PhysicsValue::LinearVelocityY:
    case PhysicsValue::SpeedY: return body.GetLinearVelY();
    case PhysicsValue::AngularDamping: return body.GetAngularDamping();
    case PhysicsValue::LinearDamping: return body.GetLinearDamping();
    case PhysicsValue::Mass: return body.GetMass();
    case PhysicsValue::Inertia: return body.GetInertia();
    case PhysicsValue::CentreX: return body.GetCentreX();
    case PhysicsValue::CentreY: return body.GetCentreY();
    case PhysicsValue::Dynamic: return body.IsDynamic() ? 1 : 0;
    case PhysicsValue::Kinematic: return body.IsKinematic() ? 1 : 0;
    case PhysicsValue::Bullet: return body.IsBullet() ? 1 : 0;
    case PhysicsValue::FixedRotation: return body.IsFixedRotation() ? 1 : 0;
    case PhysicsValue::Active: return body.IsActive() ? 1 : 0;
    case PhysicsValue::Sleeping: return body.IsSleeping() ? 1 : 0;
    default: return 0;
    }
}

}  // namespace

void PhysicsInstance_CreateBody(CPhysicsWorld* world, CGameInstance* instance)
{
    if (world == nullptr || instance == nullptr || instance->GetObject() == nullptr ||
        !instance->GetObject()->usesPhysics || !Sprite_Exists(instance->i_spriteindex))
        return;
    CPhysicsFixture fixture(0);
    if (Physics_FixtureFromObject(*instance, world->Scale(), &fixture))
        world->BindFixture(fixture, instance, 0, 0);
}

bool PhysicsInstance_Get(const CPhysicsWorld* world, const CGameInstance* instance, PhysicsValue which, int32_t index,
                         int32_t roomSpeed, double* out)
{
    if (OfContact(which))
        return world != nullptr && ContactValue(*world, instance, which, index, out);
    const CPhysicsObject* body = Physics_ObjectOf(instance);
    if (body == nullptr || body->Body() == nullptr)
        return false;
    if (InPixels(which) || PerStep(which)) {
        if (world == nullptr || (PerStep(which) && roomSpeed <= 0))
            return false;
        const double perPixel = world->Scale();
        const double perStep = PerStep(which) ? roomSpeed : 1;
        if (which == PhysicsValue::Speed) {
            const auto vx = static_cast<float>(body->GetLinearVelX() / perPixel / perStep);
            const auto vy = static_cast<float>(body->GetLinearVelY() / perPixel / perStep);
            *out = std::sqrt(vx * vx + vy * vy);
            return true;
        }
        *out = BodyValue(*body, which) / perPixel / perStep;
        return true;
    }
    *out = BodyValue(*body, which);
    return true;
}

bool PhysicsInstance_Set(const CPhysicsWorld* world, CGameInstance* instance, PhysicsValue which, double value,
                         int32_t roomSpeed)
{
    CPhysicsObject* body = Physics_ObjectOf(instance);
    if (body == nullptr || body->Body() == nullptr)
        return false;
    const bool scaled = InPixels(which) || PerStep(which);
    if (scaled && (world == nullptr || (PerStep(which) && roomSpeed <= 0)))
        return false;
    const double metres = scaled ? value * world->Scale() * (PerStep(which) ? roomSpeed : 1) : value;
    const auto v = static_cast<float>(metres);
    switch (which) {
    case PhysicsValue::PositionX: return body->SetPosition(v, body->GetY());
    case PhysicsValue::PositionY: return body->SetPosition(body->GetX(), v);
    case PhysicsValue::Rotation: return body->SetRotation(v);
    case PhysicsValue::AngularVelocity: return body->SetAngularVelocity(v);
    case PhysicsValue::LinearVelocityX:
    case PhysicsValue::SpeedX: return body->SetLinearVelocity(v, body->GetLinearVelY());
    case PhysicsValue::LinearVelocityY:
    case PhysicsValue::SpeedY: return body->SetLinearVelocity(body->GetLinearVelX(), v);
    case PhysicsValue::AngularDamping: return body->SetAngularDamping(v);
    case PhysicsValue::LinearDamping: return body->SetLinearDamping(v);
    case PhysicsValue::Bullet: return body->SetBullet(value > 0.5);
    case PhysicsValue::FixedRotation: return body->SetFixedRotation(value > 0.5);
    case PhysicsValue::Active: return body->SetActive(value > 0.5);
    default: return false;
    }
}
