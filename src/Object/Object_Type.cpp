// The object record: its events by type and subtype, its inheritance and its instance lists.
#include <algorithm>

#include "Object/Event_Main.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Object_Main.h"
#include "Platform/MemoryManager.h"
#include "Object/Instance_World.h"

namespace {

// Event subtypes beyond this are refused: collisions name an object, every other type a code
// below 256.
constexpr int32_t kSubtypeLimit = OBJECT_INDEX_LIMIT;

}  // namespace

CObjectType::CObjectType(int32_t objectIndex) : index(objectIndex)
{
    Reset();
}

CObjectType::~CObjectType()
{
    Reset();
}

void CObjectType::Reset()
{
    spriteIndex = -1;
    parentIndex = -1;
    maskIndex = -1;
    depth = 0;
    flags = OBJECT_FLAG_VISIBLE;
    parent = nullptr;
    MEM_FREE(m_name);
    m_name = nullptr;
    FreeEvents();
    ClearInstanceLists();
}

void CObjectType::FreeEvents()
{
    Event_HandlersChanged();
    for (EventTable& table : m_events) {
        for (int32_t i = 0; i < table.count; ++i)
            delete table.events[i];
        MEM_FREE(table.events);
        table = EventTable{};
    }
}

void CObjectType::SetName(const char* text)
{
    TakeName(text != nullptr && text[0] != '\0' ? MEM_STRDUP(text) : nullptr);
}

void CObjectType::TakeName(char* text)
{
    MEM_FREE(m_name);
    m_name = text;
}

int32_t CObjectType::SubtypeCount(int32_t type) const
{
    return type >= 0 && type < OBJECT_EVENT_TYPES ? m_events[type].count : 0;
}

CEvent* CObjectType::FindEvent(int32_t type, int32_t subtype) const
{
    if (type < 0 || type >= OBJECT_EVENT_TYPES || subtype < 0 || subtype >= m_events[type].count)
        return nullptr;
    return m_events[type].events[subtype];
}

CEvent** CObjectType::EventSlot(int32_t type, int32_t subtype)
{
    if (type < 0 || type >= OBJECT_EVENT_TYPES || subtype < 0 || subtype >= kSubtypeLimit)
        return nullptr;
    Event_HandlersChanged();
    EventTable& table = m_events[type];
    if (subtype >= table.count) {
        const int32_t grown = subtype + 1;
        table.events = static_cast<CEvent**>(MEM_REALLOC(table.events, sizeof(CEvent*) * static_cast<size_t>(grown)));
        std::fill(table.events + table.count, table.events + grown, nullptr);
        table.count = grown;
    }
    return &table.events[subtype];
}

CEvent* CObjectType::GetOrCreateEvent(int32_t type, int32_t subtype)
{
    if (type < 0 || type >= OBJECT_EVENT_TYPES || subtype < 0 || subtype >= kSubtypeLimit)
        return nullptr;
    const int32_t before = m_events[type].count;
    CEvent** slot = EventSlot(type, subtype);
    for (int32_t i = before; i < m_events[type].count; ++i)
        m_events[type].events[i] = new CEvent();
    return *slot;
}

CEvent* CObjectType::FindEventInherited(int32_t type, int32_t subtype, int32_t* foundIn) const
{
    return Event_FindHandler(index, type, subtype, foundIn);
}

bool CObjectType::HasAncestor(int32_t ancestor) const
{
    // Bounded by the table size, so a loop made at run time cannot hang the walk.
    int32_t at = parentIndex;
    for (int32_t steps = 0; steps <= Object_Count() && at >= 0; ++steps) {
        if (at == ancestor)
            return true;
        const CObjectType* object = Object_FindByIndex(at);
        if (object == nullptr)
            return false;
        at = object->parentIndex;
    }
    return false;
}

bool CObjectType::CompileEvents()
{
    for (int32_t type = 0; type < OBJECT_EVENT_TYPES; ++type) {
        for (int32_t subtype = 0; subtype < m_events[type].count; ++subtype) {
            CEvent* event = m_events[type].events[subtype];
            if (event == nullptr || !event->IsPresent())
                continue;
            g_CurrentEvent.type = type;
            g_CurrentEvent.number = subtype;
            const char* other = type == EVENT_COLLISION ? Object_GetName(subtype) : nullptr;
            if (!event->Compile(Event_CodeUnitName(m_name, type, subtype, other)))
                return false;
        }
    }
    return true;
}

void CObjectType::AddInstance(CGameInstance* instance)
{
    RemoveInstance(instance);
    instance->m_ownNode = m_own.Add(instance);
    instance->m_listedIn = this;
    ++m_ownVersion;
    const int32_t live = instance->IsLive() ? 1 : 0;
    // This object and its ancestors, each once even if the chain was made to loop at run time.
    for (CObjectType* at = this; at != nullptr;) {
        if (std::find(instance->m_joined.begin(), instance->m_joined.end(), at) != instance->m_joined.end())
            break;
        instance->m_joinedNodes.push_back(at->m_all.Add(instance));
        instance->m_joined.push_back(at);
        at->m_liveCount += live;
        at->NoteGeometryChanged();
        at = at->parentIndex >= 0 ? Object_FindByIndex(at->parentIndex) : nullptr;
    }
    // Listed now: it no longer counts here through a change or activation of the pass.
    instance->UpdatePendingObjects();
}

void CGameInstance::NoteBoxChanged()
{
    for (CObjectType* object : m_joined)
        object->NoteGeometryChanged();
}

void CObjectType::RemoveInstance(CGameInstance* instance)
{
    // Through the nodes the instance keeps: no list is searched.
    if (instance->m_listedIn != nullptr) {
        instance->m_listedIn->m_own.RemoveNode(instance->m_ownNode, HASH_RELEASE_NONE);
        ++instance->m_listedIn->m_ownVersion;
    }
    instance->m_listedIn = nullptr;
    instance->m_ownNode = nullptr;
    // Every list the instance joined, even when a parent changed since.
    const int32_t live = instance->IsLive() ? 1 : 0;
    for (size_t i = 0; i < instance->m_joined.size(); ++i) {
        instance->m_joined[i]->m_all.RemoveNode(instance->m_joinedNodes[i], HASH_RELEASE_NONE);
        instance->m_joined[i]->m_liveCount -= live;
        instance->m_joined[i]->NoteGeometryChanged();
    }
    instance->m_joined.clear();
    instance->m_joinedNodes.clear();
    // An instance activated or changed in the pass may count for its objects without their lists.
    instance->UpdatePendingObjects();
}

void CObjectType::ClearInstanceLists()
{
    for (auto* node = m_all.Head(); node != nullptr; node = node->next) {
        CGameInstance* instance = node->data;
        auto& joined = instance->m_joined;
        for (size_t i = joined.size(); i-- > 0;) {
            if (joined[i] == this) {
                joined.erase(joined.begin() + static_cast<std::ptrdiff_t>(i));
                instance->m_joinedNodes.erase(instance->m_joinedNodes.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        if (instance->m_listedIn == this) {
            instance->m_listedIn = nullptr;
            instance->m_ownNode = nullptr;
        }
    }
    m_own.Clear(HASH_RELEASE_NONE);
    ++m_ownVersion;
    m_all.Clear(HASH_RELEASE_NONE);
    // Nor does an instance of the pass's deferred lists count here any longer.
    for (const std::vector<CGameInstance*>* deferred : {&Instance_ObjectChanges(), &Instance_ActivationChanges()}) {
        for (CGameInstance* instance : *deferred)
            std::erase(instance->m_pending, this);
    }
    m_liveCount = 0;
    NoteGeometryChanged();
}

const std::vector<CGameInstance*>& CObjectType::OwnInstanceArray() const
{
    if (m_ownArrayVersion != m_ownVersion) {
        m_ownArray.clear();
        m_ownArray.reserve(static_cast<size_t>(m_own.Count()));
        for (auto* node = m_own.Head(); node != nullptr; node = node->next)
            m_ownArray.push_back(node->data);
        m_ownArrayVersion = m_ownVersion;
    }
    return m_ownArray;
}

const std::vector<ObjectInstanceBox>* CObjectType::SettledBoxes()
{
    if (m_builtEpoch == m_geometryEpoch)
        return &m_boxes;
    if (m_seenEpoch != m_geometryEpoch) {
        m_seenEpoch = m_geometryEpoch;
        return nullptr;
    }
    // Unchanged since the previous call: worth taking. Bringing a box up to date changes no epoch,
    // and every later change of a box marks it stale, which moves the epoch on.
    m_boxes.clear();
    m_boxes.reserve(static_cast<size_t>(m_all.Count()));
    for (auto* node = m_all.Head(); node != nullptr; node = node->next) {
        const int32_t* box = node->data->BoundingBox();
        m_boxes.push_back({node->data, {box[0], box[1], box[2], box[3]}});
    }
    m_builtEpoch = m_geometryEpoch;
    return &m_boxes;
}
