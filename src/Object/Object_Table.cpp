// The object table: lookups, run-time additions and deletions, parents and preparation.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "Base/Base_Console.h"
#include "Object/Event_Main.h"
#include "Object/Instance_Main.h"
#include "Object/Object_Main.h"
#include "Object/Instance_World.h"
#include "Object/Object_ResourceFind.h"
#include "Support/Support_ShownText.h"

uint32_t g_ObjectMarkerFlag = 0;

namespace {

std::unique_ptr<CHash<CObjectType>> s_table;
// Also the next index to hand out. Object_Delete does not lower it, so it can exceed the number of
// objects in the table, and a deleted index is not given out again by Object_Add.
int32_t s_count = 0;
// Deleted objects, kept until the table is freed: an event of the object may still be running
// (it may be the one that deleted it), and its code must outlive that run.
std::vector<std::unique_ptr<CObjectType>> s_deleted;

constexpr const char* kUndefined = "<undefined>";

CHash<CObjectType>& Table()
{
    // Made on first use. The lookups and walks below test s_table themselves, so asking about an
    // object before the table exists does not create one.
    if (!s_table)
        s_table = std::make_unique<CHash<CObjectType>>(OBJECT_TABLE_BUCKETS, HASH_RELEASE_DELETE);
    return *s_table;
}

// Instances of a deleted object keep its index but no longer reach it.
void ForgetObject(CObjectType* object)
{
    // The all-instances list holds the instances of descendants too, so the call names which
    // object is going. It must run while the list is still filled.
    for (auto* node = object->AllInstances().Head(); node != nullptr; node = node->next)
        node->data->ForgetObject(object);
}

}  // namespace

void ObjectHash_Insert(int32_t index, CObjectType* object)
{
    // Inherited events are looked up by object index, so the event code is told whenever the
    // object behind an index may change.
    Event_HandlersChanged();
    Table().Insert(index, object);
}

bool ObjectHash_Delete(int32_t index, HashRelease mode)
{
    Event_HandlersChanged();
    return Table().Delete(index, mode);
}

void ObjectHash_Clear(HashRelease mode)
{
    Event_HandlersChanged();
    Table().Clear(mode);
}

CHash<CObjectType>* ObjectHash_Table()
{
    return &Table();
}

void Object_InitTable()
{
    Object_FreeAll();
    // Object_FreeAll left no table; this call is made only to create the new one.
    Table();
}

CObjectType* Object_FindByIndex(int32_t index)
{
    return s_table ? s_table->Find(index) : nullptr;
}

bool Object_Exists(int32_t index)
{
    return Object_FindByIndex(index) != nullptr;
}

int32_t Object_Count()
{
    return s_count;
}

void Object_SetCount(int32_t count)
{
    s_count = count;
}

// An index without an object gives "<undefined>", an object without a name gives "". The text
// belongs to the object and goes when it is renamed or reset.
const char* Object_GetName(int32_t index)
{
    const CObjectType* object = Object_FindByIndex(index);
    if (object == nullptr)
        return kUndefined;
    return object->GetName() != nullptr ? object->GetName() : "";
}

int32_t Object_Find(const char* name)
{
    if (name == nullptr || !s_table)
        return -1;
    CHashIterator<CObjectType> walk;
    for (CObjectType* object = walk.Begin(s_table.get()); object != nullptr; object = walk.Next()) {
        // Nameless objects hold nullptr and are skipped. With duplicate names the first in bucket
        // order wins, which need not be the lowest index.
        if (object->GetName() != nullptr && std::strcmp(object->GetName(), name) == 0)
            return object->index;
    }
    return -1;
}

int32_t Object_Add()
{
    // With a count of 7 the object gets index 7 and the name "__newobject7", and the count becomes
    // 8.
    const int32_t index = s_count;
    auto* object = new CObjectType(index);
    char name[32];
    std::snprintf(name, sizeof name, "__newobject%d", index);
    object->SetName(name);
    ObjectHash_Insert(index, object);
    ++s_count;
    return index;
}

bool Object_Delete(int32_t index)
{
    CObjectType* object = Object_FindByIndex(index);
    if (object == nullptr)
        return false;
    // The order matters: instances are told through the list that ClearInstanceLists then empties,
    // and the table lets go of the object without deleting it because s_deleted takes ownership
    // below.
    ForgetObject(object);
    object->ClearInstanceLists();
    ObjectHash_Delete(index, HASH_RELEASE_NONE);
    // Children lose their parent: their inheritance stops there.
    CHashIterator<CObjectType> walk;
    for (CObjectType* other = walk.Begin(s_table.get()); other != nullptr; other = walk.Next()) {
        // Either link is enough, since the pointer is set only by Object_ResolveParents and may
        // lag behind the index. Grandchildren keep their own links; their chain now ends at the
        // child.
        if (other->parent == object || other->parentIndex == index) {
            other->parent = nullptr;
            other->parentIndex = -1;
        }
    }
    s_deleted.emplace_back(object);
    // The event lists and collision pairs no longer name it, nor give its events to its children.
    Object_BuildEventLists();
    return true;
}

void Object_ClearInstanceLists()
{
    if (!s_table)
        return;
    CHashIterator<CObjectType> walk;
    for (CObjectType* object = walk.Begin(s_table.get()); object != nullptr; object = walk.Next())
        object->ClearInstanceLists();
}

void Object_ResolveParents()
{
    if (!s_table)
        return;
    CHashIterator<CObjectType> walk;
    for (CObjectType* object = walk.Begin(s_table.get()); object != nullptr; object = walk.Next()) {
        // A negative index means no parent. The pointers are set in a separate walk because a
        // parent may come later in the table than its child.
        if (object->parentIndex < 0 || object->parentIndex >= OBJECT_INDEX_LIMIT)
            continue;
        CObjectType* parent = Object_FindByIndex(object->parentIndex);
        if (parent != nullptr)
            object->parent = parent;
    }
}

// Climbs from the proposed parent by parentIndex. If 3 has parent 2 and 2 has parent 1, making 3
// the parent of 1 visits 3, 2, 1 and answers true. A parent of -1 answers false at once.
bool Object_ParentWouldLoop(int32_t index, int32_t parent)
{
    int32_t at = parent;
    for (int32_t steps = 0; at >= 0; ++steps) {
        // The step limit ends the climb when the chain already contains a loop that does not pass
        // through `index`.
        if (at == index || steps > Object_Count())
            return true;
        const CObjectType* object = Object_FindByIndex(at);
        if (object == nullptr)
            return false;
        at = object->parentIndex;
    }
    return false;
}

bool Object_Prepare()
{
    DebugConsole.Output("Preparing %d objects:\n", s_count);
    if (s_table) {
        CHashIterator<CObjectType> walk;
        for (CObjectType* object = walk.Begin(s_table.get()); object != nullptr; object = walk.Next()) {
            DebugConsole.Output("\tObjects %d: %s\n", object->index,
                                Support_ShownText(Object_GetName(object->index)).c_str());
            // CompileEvents fills in the type and number of the current event but not the object,
            // so it is set here first.
            g_CurrentEvent.object = object->index;
            if (!object->CompileEvents())
                return false;
        }
    }
    Object_ResolveParents();
    return true;
}

void Object_FreeAll()
{
    // The collision pairs hold plain object pointers, so they go before the objects do.
    Object_FreeEventLists();
    if (s_table) {
        CHashIterator<CObjectType> walk;
        // Instances may outlive the table and must drop their object before it is deleted. Those
        // in s_deleted were already forgotten by Object_Delete.
        for (CObjectType* object = walk.Begin(s_table.get()); object != nullptr; object = walk.Next())
            ForgetObject(object);
    }
    s_table.reset();
    s_deleted.clear();
    s_count = 0;
}
