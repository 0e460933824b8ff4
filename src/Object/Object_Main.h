// Objects: the templates instances are made from (sprite, mask, depth, flags, parent, physics
// settings and the code of their events). The object table is filled from the "OBJT" chunk,
// compiled by Object_Prepare and indexed by Object_BuildEventLists for the step passes. Every
// object keeps two lists of its live instances: its own, and those of itself and its descendants.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Support/Support_Hash.h"
#include "Support/Support_LinkedList.h"

class CEvent;
class CGameInstance;

constexpr int32_t OBJECT_EVENT_TYPES = 12;  // event types 0..11 are stored; 0..10 are raised
constexpr int32_t OBJECT_INDEX_LIMIT = 100000;
constexpr int32_t OBJECT_TABLE_BUCKETS = 512;

// Object flag bits.
constexpr int32_t OBJECT_FLAG_SOLID = 1 << 0;
constexpr int32_t OBJECT_FLAG_VISIBLE = 1 << 1;
constexpr int32_t OBJECT_FLAG_PERSISTENT = 1 << 2;

struct ObjectShapePoint {
    float x;
    float y;
};

// An instance of an object's all-instances list with its bounding box (left, top, right, bottom).
struct ObjectInstanceBox {
    CGameInstance* instance;
    int32_t box[4];
};

class CObjectType {
public:
    explicit CObjectType(int32_t index);
    ~CObjectType();
    CObjectType(const CObjectType&) = delete;
    CObjectType& operator=(const CObjectType&) = delete;

    // Sprite, parent and mask -1, depth 0, visible only, no name, no events, empty instance lists
    // (the instances themselves are kept). The physics settings are left alone.
    void Reset();

    // Copies the text (nullptr or "" leaves no name); the second form takes an allocated string.
    void SetName(const char* text);
    void TakeName(char* text);
    const char* GetName() const { return m_name; }

    void SetSolid(bool on) { SetFlag(OBJECT_FLAG_SOLID, on); }
    void SetVisible(bool on) { SetFlag(OBJECT_FLAG_VISIBLE, on); }
    void SetPersistent(bool on) { SetFlag(OBJECT_FLAG_PERSISTENT, on); }
    bool IsSolid() const { return (flags & OBJECT_FLAG_SOLID) != 0; }
    bool IsVisible() const { return (flags & OBJECT_FLAG_VISIBLE) != 0; }
    bool IsPersistent() const { return (flags & OBJECT_FLAG_PERSISTENT) != 0; }

    // The object's own event (present or not), nullptr outside its tables.
    CEvent* FindEvent(int32_t type, int32_t subtype) const;
    // The present event of this object or its nearest ancestor; for collisions also an event with
    // an ancestor of the other object. `foundIn` receives the index of the object holding it.
    CEvent* FindEventInherited(int32_t type, int32_t subtype, int32_t* foundIn = nullptr) const;
    bool HasEvent(int32_t type, int32_t subtype) const { return FindEventInherited(type, subtype) != nullptr; }
    // True when `index` is the parent, grandparent and so on of this object.
    bool HasAncestor(int32_t index) const;
    // Compiles every present event with the current-event globals set to it; false at the first
    // failure (reported by the event).
    bool CompileEvents();
    // The slot of (type, subtype), growing the subtype table with empty events; nullptr for a type
    // or subtype out of range.
    CEvent* GetOrCreateEvent(int32_t type, int32_t subtype);
    // The slot of (type, subtype), growing the subtype table with null slots; the slot's address,
    // nullptr for a type or subtype out of range.
    CEvent** EventSlot(int32_t type, int32_t subtype);
    int32_t SubtypeCount(int32_t type) const;

    // Joins the own list of this object and the all-instances lists of it and its ancestors.
    void AddInstance(CGameInstance* instance);
    // Leaves every list the instance joined through AddInstance (whichever object holds them).
    static void RemoveInstance(CGameInstance* instance);
    // Empties both lists (the instances forget that they were listed here).
    void ClearInstanceLists();
    const SLinkedList<CGameInstance>& OwnInstances() const { return m_own; }
    // OwnInstances in list order as an array, taken again only after the list changed. It stays
    // valid until the list changes and the next call takes it again: a walk whose visits may change
    // the list copies it first.
    const std::vector<CGameInstance*>& OwnInstanceArray() const;
    const SLinkedList<CGameInstance>& AllInstances() const { return m_all; }
    // The live instances that count for this object at this moment: the live ones of AllInstances
    // and those that count for it in the pass before its lists hold them
    // (CGameInstance::PendingObjects). Kept as instances are made, freed, marked, deactivated,
    // activated and changed, so that a count costs the same however many instances there are.
    int32_t LiveCount() const { return m_liveCount; }
    // The boxes of AllInstances in list order, once neither the list nor a listed instance's box
    // has changed since the previous call; nullptr until then, and the caller walks the list. So
    // the walls a crowd tests against are scanned as one array, while a list that keeps changing
    // costs nothing to keep.
    const std::vector<ObjectInstanceBox>* SettledBoxes();
    // The list or the box of a listed instance changed: the boxes are stale.
    void NoteGeometryChanged() { ++m_geometryEpoch; }

    int32_t flags = OBJECT_FLAG_VISIBLE;
    int32_t spriteIndex = -1;
    int32_t depth = 0;
    int32_t parentIndex = -1;
    int32_t maskIndex = -1;
    int32_t index;
    uint8_t usesPhysics = 0;
    uint8_t sensor = 0;
    int32_t shapeKind = 0;
    int32_t collisionGroup = 0;
    float density = 0.5f;
    float restitution = 0.1f;
    float linearDamping = 0.1f;
    float angularDamping = 0.1f;
    float friction = 0.2f;
    uint8_t awake = 1;
    uint8_t kinematic = 0;
    std::vector<ObjectShapePoint> shapePoints;
    CObjectType* parent = nullptr;

private:
    friend class CGameInstance;
    void SetFlag(int32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }
    void FreeEvents();

    struct EventTable {
        int32_t count = 0;
        CEvent** events = nullptr;
    };
    EventTable m_events[OBJECT_EVENT_TYPES];
    char* m_name = nullptr;
    SLinkedList<CGameInstance> m_own;
    SLinkedList<CGameInstance> m_all;
    int32_t m_liveCount = 0;
    uint64_t m_geometryEpoch = 1;
    uint64_t m_ownVersion = 0;  // moves on with every change of m_own
    mutable uint64_t m_ownArrayVersion = UINT64_MAX;
    mutable std::vector<CGameInstance*> m_ownArray;
    uint64_t m_seenEpoch = 0;   // the epoch at the previous SettledBoxes call
    uint64_t m_builtEpoch = 0;  // the epoch m_boxes were taken at
    std::vector<ObjectInstanceBox> m_boxes;
};

// ---------------------------------------------------------------------------------------------
// The object table

// A new empty table, object count 0 (frees the objects of an old one).
void Object_InitTable();
// Reads an "OBJT" payload lying in an image of `imageSize` bytes, for a data file of layout
// `version`. Everything is checked first: a damaged entry (outside the image, a count or subtype
// beyond what the chunk can hold, a name or code text without its terminator, a code id the code
// chunk does not hold, more than 12 event-type lists, an event without an action) or a parent
// chain that loops refuses the whole chunk with a line naming the chunk and the entry, and the
// table is left as it was.
bool Object_LoadChunk(uint8_t* payload, size_t size, uint8_t* image, size_t imageSize, uint8_t version);
// The chunk reader form, for the game image the code units were given (Code_SetGameImage).
bool Object_Load(uint8_t* payload, size_t size, uint8_t* image);
// Compiles every object's events in table order ("Preparing %d objects:" on the debug console);
// false at the first failure.
bool Object_Prepare();
// Every object's parent pointer from its parent index (an index naming no object leaves it).
void Object_ResolveParents();
// True when making `parent` the parent of `index` would close a loop (or names the object itself).
bool Object_ParentWouldLoop(int32_t index, int32_t parent);

CObjectType* Object_FindByIndex(int32_t index);
bool Object_Exists(int32_t index);
int32_t Object_Count();
// The loader's: the number of indexes handed out.
void Object_SetCount(int32_t count);
// object_add: a new object "__newobject<index>" under the next index; answers the index.
int32_t Object_Add();
// object_delete: the object leaves the table, its instances keep their index but lose their object,
// its children lose their parent, and the event lists are rebuilt without it. The record itself
// (with its event code, which may be running) is kept until the table is freed. False for an index
// without an object.
bool Object_Delete(int32_t index);
void Object_ClearInstanceLists();
// Rebuilds the event object lists and the collision pair list.
void Object_BuildEventLists();
// The objects listed for (type, subtype) by Object_BuildEventLists, in index order; nullptr with
// a count of 0 outside the lists.
const int32_t* Object_EventList(int32_t type, int32_t subtype, int32_t* count);
// The object at a position of that list, -1 past its end. Walks whose events may rebuild the lists
// (a parent changed, an object deleted) read them through this, position by position.
int32_t Object_EventListAt(int32_t type, int32_t subtype, int32_t position);
// Whether any object has the event, its own or inherited: without one, a pass that performs it
// need not visit the instances.
bool Object_AnyHasEvent(int32_t type, int32_t subtype);

struct ObjectCollisionPair {
    int32_t a;
    int32_t b;
    CObjectType* objectA;
    CObjectType* objectB;  // nullptr when b names no object
};
const std::vector<ObjectCollisionPair>& Object_CollisionPairs();

void Object_FreeEventLists();
// Frees the event lists, every object and the table; count 0.
void Object_FreeAll();

// The run-wide marker word the reader ORs sprite-word bit 31 into.
extern uint32_t g_ObjectMarkerFlag;

// Table operations; the release mode says what becomes of the object.
void ObjectHash_Insert(int32_t index, CObjectType* object);
bool ObjectHash_Delete(int32_t index, HashRelease mode);
void ObjectHash_Clear(HashRelease mode);
// Walks the table (bucket order, then insertion order).
CHash<CObjectType>* ObjectHash_Table();
