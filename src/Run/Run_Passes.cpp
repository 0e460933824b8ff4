// The event passes of a step: step, alarms, timelines, motion, other (room boundaries), collisions
// and drawing; the input passes are in Run_PassesInput.cpp and the asynchronous pass in
// Run_PassesAsync.cpp. Every pass walks a snapshot taken before its first event and passes over
// instances marked for deletion, deactivated meanwhile or created during the pass (step serial).
#include <cstring>
#include <vector>

#include "Object/Event_Main.h"
#include "Object/Event_Walk.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Instance_Snapshot.h"
#include "Object/Object_Main.h"
#include "Room/Room_Draw.h"
#include "Room/Room_Main.h"
#include "Run/Run_PassWalk.h"
#include "Run/Run_State.h"
#include "Services/Physics.h"
#include "Graphics/Graphics_Interface.h"
#include "Timeline/Timeline_Main.h"

uint64_t Run_TakeSnapshot()
{
    return g_StepSerial++;
}

bool Run_Qualifies(const CGameInstance* instance, uint64_t snapshot)
{
    return !instance->i_marked && !instance->i_deactivated && instance->creationSerial <= snapshot;
}

namespace {

// A walk over the instances of one object listed for an event: the qualifying ones in turn. An
// event performed for one may take on the instances after it that its object's handler serves
// (CEventWalk::Perform): Peek offers the next, Take passes it.
class CObjectWalkCursor {
public:
    CObjectWalkCursor(const std::vector<CGameInstance*>& items, uint64_t snapshot, int32_t objectIndex)
        : m_items(items), m_snapshot(snapshot), m_objectIndex(objectIndex)
    {
    }

    // The next qualifying instance, passed; nullptr at the end.
    CGameInstance* Next()
    {
        CGameInstance* instance = Qualifying();
        if (instance != nullptr)
            ++m_at;
        return instance;
    }
    // The next qualifying instance when it is still of the object (the others perform the event
    // their own way), else nullptr.
    CGameInstance* Peek()
    {
        CGameInstance* instance = Qualifying();
        return instance != nullptr && instance->i_objindex == m_objectIndex ? instance : nullptr;
    }
    void Take() { ++m_at; }

private:
    CGameInstance* Qualifying()
    {
        while (m_at < m_items.size() && !Run_Qualifies(m_items[m_at], m_snapshot))
            ++m_at;
        return m_at < m_items.size() ? m_items[m_at] : nullptr;
    }

    const std::vector<CGameInstance*>& m_items;
    size_t m_at = 0;
    uint64_t m_snapshot;
    int32_t m_objectIndex;
};

}  // namespace

void Run_OwnInstances(const CObjectType* object, std::vector<CGameInstance*>* out)
{
    const std::vector<CGameInstance*>& own = object->OwnInstanceArray();
    out->assign(own.begin(), own.end());
}

void Run_WalkEventList(int32_t type, int32_t subtype)
{
    const uint64_t snapshot = Run_TakeSnapshot();
    // The object's handler is found once and again only when an event changed the handlers, and
    // its code made ready for the machine once; an instance whose object changed meanwhile finds
    // its own.
    CEventWalk walk(type, subtype);
    int32_t index = -1;
    for (int32_t i = 0; (index = Object_EventListAt(type, subtype, i)) >= 0; ++i) {
        const CObjectType* object = Object_FindByIndex(index);
        if (object == nullptr)
            continue;
        walk.Find(index);
        CInstanceList instances;
        Run_OwnInstances(object, &instances.Items());
        CObjectWalkCursor cursor(instances.Items(), snapshot, index);
        while (CGameInstance* instance = cursor.Next()) {
            if (instance->i_objindex != index) {
                Event_Perform(instance, instance, type, subtype);
                continue;
            }
            walk.FindIfChanged();
            walk.Perform(instance, cursor);
        }
    }
}

namespace {

// The instances of the current room's active list, and a new snapshot they qualify for.
class CActiveInstances : public CInstanceList {
public:
    explicit CActiveInstances(uint64_t* snapshot)
    {
        *snapshot = Run_TakeSnapshot();
        if (CGameRoom* room = Run_CurrentRoom()) {
            const std::vector<CGameInstance*>& active = InstanceList_Items(&room->instances.active);
            Items().assign(active.begin(), active.end());
        }
    }
};

// Visits the active instances with the snapshot they qualify for. Where the visit can run no
// event nothing can change the list, so it is walked in place; otherwise over a list taken first.
template <class Visit> void VisitActive(bool eventsPossible, Visit visit)
{
    uint64_t snapshot = 0;
    if (eventsPossible) {
        for (CGameInstance* instance : CActiveInstances(&snapshot))
            visit(instance, snapshot);
        return;
    }
    snapshot = Run_TakeSnapshot();
    if (CGameRoom* room = Run_CurrentRoom()) {
        for (CGameInstance* at : InstanceList_Items(&room->instances.active))
            visit(at, snapshot);
    }
}

// An instance has a shape when its mask or sprite names a sprite; its box is brought up to date
// first when marked dirty.
bool HasShape(CGameInstance* instance)
{
    const int32_t shape = instance->i_maskindex >= 0 ? instance->i_maskindex : instance->i_spriteindex;
    // No index names no sprite: an instance without one costs no look-up.
    if (shape < 0 || Sprite_Get(shape) == nullptr)
        return false;
    instance->BoundingBox();
    return true;
}

struct Box {
    float left, top, right, bottom;
};

Box BoxOf(CGameInstance* instance)
{
    if (HasShape(instance))
        return {static_cast<float>(instance->i_bbox[0]), static_cast<float>(instance->i_bbox[1]),
                static_cast<float>(instance->i_bbox[2]), static_cast<float>(instance->i_bbox[3])};
    return {instance->i_x, instance->i_y, instance->i_x, instance->i_y};
}

bool Overlaps(const Box& a, const Box& b)
{
    return a.right >= b.left && a.left <= b.right && a.bottom >= b.top && a.top <= b.bottom;
}

bool Inside(const Box& inner, const Box& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// The instances' own collision test with precise masks; an instance never meets itself and one
// without a sprite or mask meets nothing.
bool Collide(CGameInstance* a, CGameInstance* b)
{
    return a->Collides(b, 1);
}

void MoveBack(CGameInstance* instance)
{
    instance->SetPosition(instance->i_xprevious, instance->i_yprevious);
    instance->SetPathPosition(instance->i_pathpositionprevious);
}

// Whether both floats are zero of either sign: one test of their bits, where two float compares
// each take a test for an unordered answer as well.
bool BothZero(float a, float b)
{
    uint32_t bitsA = 0;
    uint32_t bitsB = 0;
    memcpy(&bitsA, &a, sizeof a);
    memcpy(&bitsB, &b, sizeof b);
    return ((bitsA | bitsB) & 0x7FFFFFFFu) == 0;
}

void MoveOn(CGameInstance* instance)
{
    // Without speed a position that is a number stays (one that is not is written again below,
    // as it never equals itself).
    if (BothZero(instance->i_hspeed, instance->i_vspeed) && instance->i_x == instance->i_x &&
        instance->i_y == instance->i_y)
        return;
    const auto x = static_cast<float>(static_cast<double>(instance->i_x) + instance->i_hspeed);
    const auto y = static_cast<float>(static_cast<double>(instance->i_y) + instance->i_vspeed);
    // SetPosition's own test, made here: an instance standing still costs no call.
    if (x != instance->i_x || y != instance->i_y)
        instance->SetPosition(x, y);
}

}  // namespace

void Run_StepEvents(int32_t subtype)
{
    Run_WalkEventList(EVENT_STEP, subtype);
}

void Run_TimelineStep()
{
    uint64_t snapshot = 0;
    for (CGameInstance* instance : CActiveInstances(&snapshot)) {
        const int32_t index = instance->i_timelineindex;
        const float speed = instance->i_timelinespeed;
        if (!Run_Qualifies(instance, snapshot) || !instance->i_timelinerunning || speed == 0 || index < 0 ||
            TimeLine_Get(index) == nullptr)
            continue;
        const int32_t direction = speed > 0 ? 1 : -1;
        const double from = instance->i_timelineposition;
        const double to = from + speed;
        instance->i_timelineposition = static_cast<float>(to);
        const TimeLineMomentRange range = TimeLine_MomentsToRun(index, from, to, direction);
        for (int32_t k = 0; k < range.count; ++k)
            Event_PerformTimelineMoment(instance, instance, index, range.Moment(k));
        if (instance->i_timelineloop)
            instance->i_timelineposition =
                static_cast<float>(TimeLine_LoopPosition(index, instance->i_timelineposition, direction));
    }
}

void Run_AlarmEvents()
{
    const uint64_t snapshot = Run_TakeSnapshot();
    for (int32_t alarm = 0; alarm < INSTANCE_ALARMS; ++alarm) {
        int32_t index = -1;
        for (int32_t i = 0; (index = Object_EventListAt(EVENT_ALARM, alarm, i)) >= 0; ++i) {
            const CObjectType* object = Object_FindByIndex(index);
            if (object == nullptr)
                continue;
            CInstanceList instances;
            Run_OwnInstances(object, &instances.Items());
            for (CGameInstance* instance : instances) {
                if (!Run_Qualifies(instance, snapshot))
                    continue;
                const int32_t value = instance->GetAlarm(alarm);
                if (value >= 0)
                    instance->SetAlarm(alarm, value - 1);
                if (instance->GetAlarm(alarm) == 0)
                    Event_Perform(instance, instance, EVENT_ALARM, alarm);
            }
        }
    }
}

namespace {

// Whether a live instance of the room follows a path: the physics step then moves those first.
bool AnyOnPath(CGameRoom* room)
{
    for (const CGameInstance* instance : InstanceList_Items(&room->instances.active)) {
        if (instance->i_pathindex >= 0 && !instance->i_marked && !instance->i_deactivated)
            return true;
    }
    return false;
}

}  // namespace

bool Run_MotionStep()
{
    CGameRoom* room = Run_CurrentRoom();
    if (room != nullptr && room->PhysicsWorld() != nullptr) {
        g_PhysicsDriver->worldStep(room->PhysicsWorld(), room->speed, AnyOnPath(room));
        return true;
    }
    VisitActive(Object_AnyHasEvent(EVENT_OTHER, 8), [](CGameInstance* instance, uint64_t snapshot) {
        if (instance->i_marked || instance->i_deactivated)
            return;
        // Most instances neither slow down, fall nor follow a path: those calls would do nothing.
        if (!BothZero(instance->i_friction, instance->i_gravity))
            instance->ApplyFrictionGravity();
        if (instance->i_pathindex >= 0 && instance->AdvancePath() && instance->creationSerial <= snapshot)
            Event_Perform(instance, instance, EVENT_OTHER, 8);
        MoveOn(instance);
    });
    return false;
}

void Run_OtherEvents()
{
    CGameRoom* room = Run_CurrentRoom();
    if (room == nullptr)
        return;
    const Box roomBox{0, 0, static_cast<float>(room->width), static_cast<float>(room->height)};
    // Outside room: once per exit. The flag that keeps an exit is read by that event alone: where
    // no object has it, no instance is looked at.
    if (Object_AnyHasEvent(EVENT_OTHER, 0)) {
        VisitActive(true, [&roomBox](CGameInstance* instance, uint64_t snapshot) {
            if (!Run_Qualifies(instance, snapshot))
                return;
            if (Overlaps(BoxOf(instance), roomBox)) {
                if (instance->outsideRoom != 0)
                    instance->outsideRoom = 0;
            } else if (!instance->outsideRoom) {
                Event_Perform(instance, instance, EVENT_OTHER, 0);
                instance->outsideRoom = 1;
            }
        });
    }
    uint64_t snapshot = 0;
    // Intersect boundary: every step the instance is not wholly inside (when an object has it).
    if (Object_AnyHasEvent(EVENT_OTHER, 1)) {
        for (CGameInstance* instance : CActiveInstances(&snapshot)) {
            if (!Run_Qualifies(instance, snapshot))
                continue;
            const Box box = BoxOf(instance);
            const bool outside = HasShape(instance) ? !Inside(box, roomBox) : !Overlaps(box, roomBox);
            if (outside)
                Event_Perform(instance, instance, EVENT_OTHER, 1);
        }
    }
    if (!room->viewsEnabled)
        return;
    for (const int32_t base : {40, 50}) {
        for (CGameInstance* instance : CActiveInstances(&snapshot)) {
            for (int32_t v = 0; v < ROOM_SLOTS; ++v) {
                const RoomView& view = room->views[v];
                if (!view.visible || !Run_Qualifies(instance, snapshot) || instance->i_marked != 0)
                    continue;
                const Box area{static_cast<float>(view.viewX), static_cast<float>(view.viewY),
                               static_cast<float>(view.viewX + view.viewWidth),
                               static_cast<float>(view.viewY + view.viewHeight)};
                const Box box = BoxOf(instance);
                const bool fires = (base == 40 || !HasShape(instance)) ? !Overlaps(box, area) : !Inside(box, area);
                if (fires)
                    Event_Perform(instance, instance, EVENT_OTHER, base + v);
            }
        }
    }
}

void Run_CollisionEvents()
{
    // By position, with the pair copied: an event that changes a parent or deletes an object
    // rebuilds the pairs (a deleted object's record stays valid until the table is freed).
    for (size_t at = 0; at < Object_CollisionPairs().size(); ++at) {
        const ObjectCollisionPair pair = Object_CollisionPairs()[at];
        if (pair.objectA == nullptr || pair.objectB == nullptr || pair.objectA->OwnInstances().Count() == 0)
            continue;
        const uint64_t snapshot = Run_TakeSnapshot();
        CInstanceList takenA;
        CInstanceList takenB;
        Run_OwnInstances(pair.objectA, &takenA.Items());
        Run_OwnInstances(pair.objectB, &takenB.Items());
        const std::vector<CGameInstance*>& listA = takenA.Items();
        const std::vector<CGameInstance*>& listB = takenB.Items();
        // An object colliding with itself meets each unordered pair of its instances once: b runs
        // over the instances after a only.
        const bool selfPair = pair.objectA == pair.objectB;
        for (size_t i = 0; i < listA.size(); ++i) {
            CGameInstance* a = listA[i];
            for (size_t j = selfPair ? i + 1 : 0; j < listB.size(); ++j) {
                CGameInstance* b = listB[j];
                if (!Run_Qualifies(a, snapshot) || !Run_Qualifies(b, snapshot) || !Collide(a, b))
                    continue;
                if (a->i_solid || b->i_solid) {
                    MoveBack(a);
                    MoveBack(b);
                }
                Event_Perform(a, b, EVENT_COLLISION, b->i_objindex);
                // An instance that a's event removed meets nothing more in this pass: a projectile that
                // ended on its first hit does not hit again through the other side's event.
                if (!a->i_marked && !b->i_marked)
                    Event_Perform(b, a, EVENT_COLLISION, a->i_objindex);
                if (a->i_solid || b->i_solid) {
                    a->AdvancePath();
                    b->AdvancePath();
                    MoveOn(a);
                    MoveOn(b);
                    if (Collide(a, b)) {
                        MoveBack(a);
                        MoveBack(b);
                    }
                }
            }
        }
    }
}

void Run_DrawRoom()
{
    Room_Draw();
}
