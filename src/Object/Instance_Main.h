// Instances: one live copy of an object in the running game. An instance is linked into the
// instance lists of its object and the object's ancestors, findable by id through the id table,
// and held by a room's depth-sorted active list or its deactivated list (Instance_Room.h). Changes
// of object, depth and activation made during a pass are deferred and applied after it
// (Instance_Deferred.h). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "Object/Instance_Flag.h"
#include "Script/Script_Object.h"
#include "Services/Physics.h"
#include "Variable/Variable_SlotArray.h"

class CCode;
class CObjectType;
struct InstanceList;
class IBuffer;
struct tagIConsole;
class CVariableList;
class CSkeletonInstance;

// Frees an instance's skeleton state (Instance_Skeleton.cpp).
struct CSkeletonInstanceFree {
    void operator()(CSkeletonInstance* state) const;
};
using SkeletonInstancePtr = std::unique_ptr<CSkeletonInstance, CSkeletonInstanceFree>;
template <typename T> struct SLinkedListNode;

// The step serial: every pass that visits instances takes it and then increases it; an instance
// records it at creation, so a pass passes over the instances created during it.
extern uint64_t g_StepSerial;

constexpr int32_t INSTANCE_ALARMS = 12;
constexpr int32_t INSTANCE_ID_FIRST = 100000;

// The script object (the variable list) starts the record: the machine reads it in place.
class alignas(64) CGameInstance : public CScriptObject {
public:
    // An instance of `objectIndex` at (x, y); joins the object's lists when `join` is set.
    CGameInstance(float x, float y, int32_t id, int32_t objectIndex, bool join);
    // Leaves the object lists and the deferred lists and frees the variables.
    ~CGameInstance();
    CGameInstance(const CGameInstance&) = delete;
    CGameInstance& operator=(const CGameInstance&) = delete;
    // Instances come from a pool of large blocks (Instance_Pool.cpp): making many costs neither
    // a heap allocation nor a page fault each.
    static void* operator new(std::size_t size);
    static void operator delete(void* record, std::size_t size);

    // Leaves the old object's lists, binds to `objectIndex` (-1 is stored as 0; an index naming no
    // object leaves the instance without one) and takes mask, depth, flags and sprite from it.
    void SetObject(int32_t objectIndex, bool join);
    // instance_change: takes the new object's values now; the lists follow at the relink. The
    // body, when the instance has one, is made again in `world` for the new object.
    void ChangeObject(int32_t objectIndex, PhysicsWorldHandle* world = nullptr);
    // A body in the room's world made from the object's physics settings, when the object uses
    // physics, the instance has a sprite and there is a world.
    void CreatePhysicsBody(PhysicsWorldHandle* world);
    // Frees the body the instance has, then makes one as CreatePhysicsBody does.
    void RecreatePhysicsBody(PhysicsWorldHandle* world);
    // Leaves the remembered previous object's lists, joins the current one's and sorts the
    // instance into the room again by depth.
    void RelinkChangedObject();
    // Leaves the object lists, frees the body and the variables or slots (the destructor does it
    // too).
    void Destroy();
    // Takes every value of `source` but its creation serial, physics object, room links and the
    // created and destroyed flags; joins the object's lists when `join` is set.
    void CopyFrom(const CGameInstance& source, bool join);
    // The skeleton state of the instance's sprite, made on first use (again when the sprite
    // changed); nullptr when the sprite is not a loaded skeleton sprite.
    CSkeletonInstance* GetSkeleton();
    // The saved-game record (the bounding box as it stands).
    void Save(IBuffer* buffer) const;
    // Reads a record: the object is bound with joining when `join` is set and the record is not
    // deactivated. False for a truncated or damaged record.
    bool Restore(IBuffer* buffer, bool join);
    // Every field as a "name = value" line, then the variables.
    void Dump(tagIConsole* console) const;
    // The object is being deleted: the instance keeps its index but no longer reaches it.
    void ForgetObject(const CObjectType* object);

    // Inline: the machine's writes of x and y end here, once per write.
    void SetPosition(float x, float y)
    {
        if (x != i_x || y != i_y) {
            i_x = x;
            i_y = y;
            MarkBoxDirty();
        }
    }
    void SetXScale(float value);
    void SetYScale(float value);
    void SetAngle(float value);
    void SetMaskIndex(int32_t index);
    void SetSpriteIndex(int32_t index);
    void SetSpeed(float value);
    void SetDirection(float value);
    void SetHSpeed(float value);
    void SetVSpeed(float value);
    void AddMotion(float direction, float speed);
    // The depth setter: the instance is sorted into the room again after the pass.
    void SetDepth(float value);
    int32_t GetAlarm(int32_t i) const;
    void SetAlarm(int32_t i, int32_t value);
    void SetPathPosition(float value);
    void SetPathPositionPrevious(float value);
    int32_t GetImageNumber() const;
    // Frames of the skeleton's animation on track 0 (the first animation before the state is
    // made): its duration times the room speed.
    int32_t SkeletonImageNumber() const;
    // The skeleton state with the box of its posed bounds taken as the bounding box (and the
    // instance made precise) when the pose has bounds; nullptr without a state.
    CSkeletonInstance* PosedSkeleton();
    // Recomputes i_bbox and i_precise from the mask sprite and clears bboxDirty.
    void ComputeBoundingBox();
    // The bounding box (left, top, right, bottom), brought up to date first.
    const int32_t* BoundingBox()
    {
        if (bboxDirty)
            ComputeBoundingBox();
        return i_bbox;
    }
    // Marks the box stale. The first time after it was brought up to date, the objects listing the
    // instance learn that a box of theirs changed.
    void MarkBoxDirty()
    {
        if (bboxDirty == 0) {
            bboxDirty = 1;
            NoteBoxChanged();
        }
    }
    // Tells the objects listing the instance that its box changed.
    void NoteBoxChanged();
    void ComputeSpeedDirection();
    void ComputeHVSpeed();
    void ApplyFrictionGravity();

    // Shape tests on the bounding box (brought up to date first); precise mask tests belong to
    // the sprite and run only when `precise` is 1 and the mask is precise. A marked instance
    // meets nothing.
    bool ContainsPoint(float px, float py, uint8_t precise);
    bool IntersectsRectangle(float x1, float y1, float x2, float y2, uint8_t precise);
    bool IntersectsEllipse(float x1, float y1, float x2, float y2, uint8_t precise);
    bool IntersectsLine(float x1, float y1, float x2, float y2, uint8_t precise);
    bool Collides(CGameInstance* other, uint8_t precise);

    // Starts following path `index` (below 0: stops following); `scale` below 0 leaves the
    // orientation and end action as they were.
    void StartPath(int32_t index, float speed, float scale, float orientation, bool relative, int32_t endAction);
    // One step along the path; true when an end was reached or crossed with a non-zero speed.
    bool AdvancePath();

    CObjectType* GetObject() const { return m_object; }
    // The own-variable slots of a compiled game (slot k is element k), nullptr without them.
    ScriptValue* Slots() const { return m_slots.Values(); }
    int32_t SlotCount() const { return m_slots.Count(); }
    // The objects whose lists hold the instance (its object first, then its ancestors).
    const std::vector<CObjectType*>& JoinedObjects() const { return m_joined; }
    // The objects the instance counts for in the pass though their lists do not hold it yet: those
    // of its new object and its ancestors after an object change, and, after an activation, those
    // of its object (and of the object it changed from) and their ancestors, until the changes are
    // applied after the pass (Instance_Room.h). None is among JoinedObjects.
    const std::vector<CObjectType*>& PendingObjects() const { return m_pending; }
    bool CountsPendingFor(const CObjectType* object) const
    {
        for (const CObjectType* at : m_pending) {
            if (at == object)
                return true;
        }
        return false;
    }
    // Takes PendingObjects again from the instance's object, its lists and the deferred lists that
    // hold it; called whenever one of them changes.
    void UpdatePendingObjects();

    // Neither marked for deletion nor deactivated.
    bool IsLive() const { return i_marked == 0 && i_deactivated == 0; }
    // The only writers of the two flags: every object the instance counts for, and its room list,
    // count it as live or not at once.
    void SetMarked(uint8_t value) { SetLiveFlag(&i_marked, value); }
    void SetDeactivated(uint8_t value) { SetLiveFlag(&i_deactivated, value); }

    // What the passes of every step read comes first (a record starts a cache line), so that a pass
    // over a crowd of instances loads few lines an instance: the first line holds all that the
    // animation pass, the event walk, the purge and the draw pass look at (the flags they test,
    // the object, the position and the image); the motion pass's speeds open the second.
    uint8_t bboxDirty = 1;
    CInstanceFlag i_visible = 1;
    CInstanceLiveFlag i_marked = 0;
    CInstanceLiveFlag i_deactivated = 0;
    uint8_t i_timelinerunning = 0;
    uint8_t i_solid = 0;
    uint8_t i_persistent = 0;
    uint8_t destroyed = 0;
    int32_t i_objindex = 0;
    int32_t i_spriteindex = -1;
    uint64_t creationSerial = 0;
    float i_x = 0;
    float i_y = 0;
    float i_xprevious = 0;
    float i_yprevious = 0;
    float i_imageindex = 0;
    float i_imagespeed = 1;
    float i_pathposition = 0;
    float i_pathpositionprevious = 0;

    int32_t i_pathindex = -1;
    float i_friction = 0;
    float i_gravity = 0;
    float i_hspeed = 0;
    float i_vspeed = 0;
    int32_t i_id = 0;
    int32_t i_maskindex = -1;
    float i_speed = 0;
    float i_direction = 0;
    float i_gravitydir = 270;
    float i_depth = 0;
    float sortDepth = 0;
    uint8_t carriedOver = 0;
    uint8_t created = 0;
    uint8_t outsideRoom = 0;
    uint8_t i_precise = 0;
    int32_t i_bbox[4] = {};  // left, top, right, bottom
    CGameInstance* next = nullptr;  // the room list holding the instance
    CGameInstance* prev = nullptr;
    InstanceList* roomList = nullptr;  // that list, nullptr while none holds it
    PhysicsObjectPtr physicsObject;  // the body, when the instance has one
    SkeletonInstancePtr skeleton;  // made by GetSkeleton
    float i_imagescalex = 1;
    float i_imagescaley = 1;
    float i_imageangle = 0;
    float i_imagealpha = 1;
    int32_t i_imageblend = 0xFFFFFF;
    float i_xstart = 0;
    float i_ystart = 0;
    int32_t i_timer[INSTANCE_ALARMS];
    float i_pathspeed = 0;
    float i_pathscale = 1;
    float i_pathorientation = 0;
    int32_t i_pathend = 0;
    float i_pathxstart = 0;
    float i_pathystart = 0;
    int32_t i_timelineindex = -1;
    float i_timelineposition = 0;
    float i_timelinespeed = 1;
    uint8_t i_timelineloop = 0;
    CCode* creationCode = nullptr;

private:
    friend class CObjectType;
    // Mask, depth, flags and sprite from the bound object.
    void TakeObjectValues();
    void LeaveObjectLists();
    void SetLiveFlag(CInstanceLiveFlag* flag, uint8_t value);
    // Adds `delta` to the live count of every object the instance counts for and of its room list.
    void AddToLiveCounts(int32_t delta);

    CObjectType* m_object = nullptr;
    CObjectType* m_previousObject = nullptr;  // whose lists hold the instance until the relink
    CObjectType* m_listedIn = nullptr;        // whose own-instances list holds it
    SLinkedListNode<CGameInstance>* m_ownNode = nullptr;  // its node in that list
    CSlotArray m_slots;
    std::vector<CObjectType*> m_joined;
    std::vector<SLinkedListNode<CGameInstance>*> m_joinedNodes;  // its node in each joined list
    std::vector<CObjectType*> m_pending;  // PendingObjects
};

// Script_ObjectOf reads the script object at the start of the record: one base, no virtual table.
static_assert(std::is_base_of_v<CScriptObject, CGameInstance> && !std::is_polymorphic_v<CGameInstance>);

// A value within 0.0001 of an integer becomes that integer.
float Instance_Snap(float value);

// Whether (px, py) lies in the ellipse inscribed in the rectangle (l, t, r, b).
bool Geometry_PointInEllipse(int32_t l, int32_t t, int32_t r, int32_t b, float px, float py);
