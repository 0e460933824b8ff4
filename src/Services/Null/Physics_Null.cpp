// Stand-ins for the physics subsystem until it exists; each definition moves to the physics
// component when that is built. Worlds and fixtures exist but simulate nothing: no bodies are
// made, steps move nothing and there are no contacts.
#include "Services/Physics.h"

#include <memory>
#include <vector>

namespace {

// Owns every fixture made, for the whole run, as the fixture table does.
std::vector<std::unique_ptr<CPhysicsFixture>>& Fixtures()
{
    static std::vector<std::unique_ptr<CPhysicsFixture>> fixtures;
    return fixtures;
}

}  // namespace

void Physics_InstallAssertHandler() {}

CPhysicsFixture* PhysicsFixture_Create()
{
    Fixtures().push_back(std::make_unique<CPhysicsFixture>());
    return Fixtures().back().get();
}

void CPhysicsFixture::SetCircleShape(float) {}
void CPhysicsFixture::SetPolygonShape() {}
void CPhysicsFixture::AddPoint(float, float) {}

CPhysicsWorld::CPhysicsWorld(float scale, int32_t speed) : pixelToMetreScale(scale), updateSpeed(speed) {}
CPhysicsWorld::~CPhysicsWorld() {}

CPhysicsWorld* CPhysicsWorld::CopyFrom(const CPhysicsWorld* source)
{
    if (source == nullptr)
        return nullptr;
    return new CPhysicsWorld(source->pixelToMetreScale, source->updateSpeed);
}

int32_t CPhysicsWorld::Step(int32_t, bool)
{
    return 0;
}
void CPhysicsWorld::SetGravity(float, float) {}
bool CPhysicsWorld::BindFixture(CPhysicsFixture*, CGameInstance*, float, float)
{
    return false;
}
void CPhysicsWorld::DestroyBody(CPhysicsObject*) {}
int32_t CPhysicsWorld::GetCollisionPointCount(CGameInstance*)
{
    return 0;
}
bool CPhysicsWorld::GetCollisionPoint(CGameInstance*, int32_t, float*, float*)
{
    return false;
}
bool CPhysicsWorld::GetCollisionNormal(CGameInstance*, int32_t, float*, float*)
{
    return false;
}

void CPhysicsObject::Destroy() {}
void CPhysicsObject::SetPosition(float, float) {}
void CPhysicsObject::SetRotation(float) {}
void CPhysicsObject::SetAngularVelocity(float) {}
void CPhysicsObject::SetLinearVelocity(float, float) {}
