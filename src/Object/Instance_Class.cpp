// The instance record: construction, object binding and destruction.
#include <algorithm>
#include <cmath>

#include "Object/Event_Place.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Object_Main.h"
#include "Code/Code_Compiled.h"
#include "Graphics/Graphics_Interface.h"
#include "Variable/Variable_Main.h"

uint64_t g_StepSerial = 0;
uint64_t g_InstanceFlagsEpoch = 0;

namespace {

// The frame count of a sprite index; 0 without a sprite.
int32_t FrameCount(int32_t sprite)
{
    const CSprite* data = Sprite_Get(sprite);
    return data != nullptr ? data->frameCount : 0;
}

// Appends the object and its ancestors that are neither in `out` nor in `joined`, each once even
// if the chain was made to loop at run time.
void AddChain(CObjectType* object, const std::vector<CObjectType*>& joined, std::vector<CObjectType*>* out)
{
    std::vector<CObjectType*> seen;
    for (CObjectType* at = object; at != nullptr;) {
        if (std::find(seen.begin(), seen.end(), at) != seen.end())
            break;
        seen.push_back(at);
        if (std::find(joined.begin(), joined.end(), at) == joined.end() &&
            std::find(out->begin(), out->end(), at) == out->end())
            out->push_back(at);
        at = at->parentIndex >= 0 ? Object_FindByIndex(at->parentIndex) : nullptr;
    }
}

}  // namespace

CGameInstance::CGameInstance(float x, float y, int32_t id, int32_t objectIndex, bool join)
    : creationSerial(g_StepSerial), i_id(id)
{
    std::fill(std::begin(i_timer), std::end(i_timer), -1);
    // A compiled game keeps every instance's own variables in slots and gives it no list.
    const int32_t slots = Code_InstanceSlotCount();
    if (slots > 0)
        m_slots.Create(slots);
    else
        m_variables = new CVariableList();
    SetObject(objectIndex, join);
    i_x = x;
    i_y = y;
    i_xstart = x;
    i_ystart = y;
    i_xprevious = x;
    i_yprevious = y;
}

CGameInstance::~CGameInstance()
{
    Destroy();
    Instance_ForgetDeferred(this);
}

void CGameInstance::Destroy()
{
    physicsObject.reset();
    skeleton.reset();
    LeaveObjectLists();
    m_previousObject = nullptr;
    delete m_variables;
    m_variables = nullptr;
    m_slots.Free();
}

void CGameInstance::LeaveObjectLists()
{
    if (m_listedIn != nullptr || !m_joined.empty())
        CObjectType::RemoveInstance(this);
}

void CGameInstance::ForgetObject(const CObjectType* object)
{
    if (m_object == object)
        m_object = nullptr;
    if (m_previousObject == object)
        m_previousObject = nullptr;
    std::erase(m_pending, object);  // the object's count goes with it
}

void CGameInstance::SetLiveFlag(CInstanceLiveFlag* flag, uint8_t value)
{
    const bool wasLive = IsLive();
    flag->Set(value);
    if (IsLive() != wasLive)
        AddToLiveCounts(wasLive ? -1 : 1);
}

void CGameInstance::AddToLiveCounts(int32_t delta)
{
    for (CObjectType* object : m_joined)
        object->m_liveCount += delta;
    for (CObjectType* object : m_pending)
        object->m_liveCount += delta;
    if (roomList != nullptr)
        roomList->liveCount += delta;
}

void CGameInstance::UpdatePendingObjects()
{
    // Most calls come while no change or activation waits: nothing to take then.
    if (m_pending.empty() && !Instance_AnyDeferredMembership())
        return;
    std::vector<CObjectType*> counted;
    const bool changed = Instance_IsObjectChange(this);
    // Changed: the new object and its ancestors at once; the old ones hold it in their lists.
    if (changed)
        AddChain(m_object, m_joined, &counted);
    // Activated while out of every object list (deactivated in an earlier pass): its object and
    // ancestors, and when it changed object in the pass, those of the object it changed from.
    if (m_joined.empty() && Instance_IsActivationChange(this)) {
        AddChain(m_object, m_joined, &counted);
        if (changed)
            AddChain(m_previousObject, m_joined, &counted);
    }
    if (counted == m_pending)
        return;
    if (IsLive()) {
        for (CObjectType* object : m_pending)
            --object->m_liveCount;
        for (CObjectType* object : counted)
            ++object->m_liveCount;
    }
    m_pending.swap(counted);
}

void CGameInstance::TakeObjectValues()
{
    i_maskindex = m_object->maskIndex;
    i_depth = static_cast<float>(m_object->depth);
    i_solid = m_object->IsSolid() ? 1 : 0;
    i_visible = m_object->IsVisible() ? 1 : 0;
    i_persistent = m_object->IsPersistent() ? 1 : 0;
    i_spriteindex = m_object->spriteIndex;
    if (std::floor(i_imageindex) >= static_cast<float>(FrameCount(i_spriteindex)))
        i_imageindex = 0;
    MarkBoxDirty();
}

void CGameInstance::SetObject(int32_t objectIndex, bool join)
{
    LeaveObjectLists();
    i_objindex = objectIndex == -1 ? 0 : objectIndex;
    m_object = Object_FindByIndex(objectIndex);
    if (m_object == nullptr)
        return;
    if (join)
        m_object->AddInstance(this);
    TakeObjectValues();
}

void CGameInstance::ChangeObject(int32_t objectIndex, PhysicsWorldHandle* world)
{
    Instance_AddObjectChange(this);
    // The lists still hold the instance under the object it had before the first change.
    if (m_previousObject == nullptr)
        m_previousObject = m_listedIn != nullptr ? m_listedIn : m_object;
    i_objindex = objectIndex;
    m_object = Object_FindByIndex(objectIndex);
    UpdatePendingObjects();
    if (m_object == nullptr)
        return;
    TakeObjectValues();
    Instance_AddDepthChange(this);
    if (physicsObject != nullptr || m_object->usesPhysics)
        RecreatePhysicsBody(world);
}

void CGameInstance::CreatePhysicsBody(PhysicsWorldHandle* world)
{
    if (world == nullptr || m_object == nullptr || !m_object->usesPhysics)
        return;
    const CEventPlace place("the making of the physics body", this, CEventPlace::EScope::OutsideEvents);
    g_PhysicsDriver->instanceCreateBody(world, this);
}

void CGameInstance::RecreatePhysicsBody(PhysicsWorldHandle* world)
{
    physicsObject.reset();
    CreatePhysicsBody(world);
}

void CGameInstance::RelinkChangedObject()
{
    m_previousObject = nullptr;
    // A deactivated instance joins its lists when it is activated again; one activated in the pass
    // joins them now, and the room moves it to its active list with the activations.
    if (i_deactivated || m_object == nullptr)
        LeaveObjectLists();
    else
        m_object->AddInstance(this);
    UpdatePendingObjects();
    CRoomInstances* room = Instance_CurrentRoom();
    if (room != nullptr && !i_deactivated && InstanceList_Remove(&room->active, this))
        InstanceList_InsertByDepth(&room->active, this);
}

int32_t CGameInstance::GetImageNumber() const
{
    const CSprite* sprite = Sprite_Get(i_spriteindex);
    if (sprite != nullptr && sprite->kind == CSprite::kKindSkeleton)
        return SkeletonImageNumber();
    return FrameCount(i_spriteindex);
}
