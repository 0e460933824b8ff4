/*
 * Decides whether one list or map may take ownership of another. Ownership is not kept in a table
 * of its own: it exists only as tagged values inside the containers, so each question is answered
 * by reading their contents. AnyTag is the shared reader; Ds_IsOwned runs it over both pools, and
 * Reaches runs it downwards from one container. Ds_CheckNewOwnership first resolves the value to a
 * live container and then applies the rules to it.
 */
#include "Function/Function_Data_Structures_Owners.h"

#include <set>
#include <utility>
#include <vector>

#include "Value/Code_Value.h"
#include "Support/Support_DSListTable.h"
#include "Support/Support_DSMapTable.h"
#include "Support/Support_DSList.h"
#include "Support/Support_DSMap.h"
#include "Support/Support_DSOwnership.h"

namespace {

// Calls visit(ref) for every tag the list or map holds, until visit answers true; answers whether
// it did.
template <typename Visit> bool AnyTag(DsContainerRef container, Visit visit)
{
    DsContainerRef ref{};
    if (!container.map) {
        const CDS_List* list = Ds_ListTable().Get(container.id);
        for (int32_t i = 0; list != nullptr && i < list->Size(); ++i) {
            if (Ds_TaggedRef(list->Get(i), &ref) && visit(ref))
                return true;
        }
        return false;
    }
    const CDS_Map* map = Ds_MapTable().Get(container.id);
    if (map == nullptr || map->Empty())
        return false;
    CHashIterator<CDS_MapEntry> walk;
    for (const CDS_MapEntry* entry = walk.Begin(&map->Table()); entry != nullptr; entry = walk.Next()) {
        if (Ds_TaggedRef(&entry->value, &ref) && visit(ref))
            return true;
    }
    return false;
}

// True when `target` is `root` or lies anywhere below what `root` owns.
bool Reaches(DsContainerRef root, DsContainerRef target)
{
    // An explicit stack replaces recursion, so a long chain of nested containers does not use up
    // the call stack.
    std::vector<DsContainerRef> pending{root};
    // The key includes the kind because list 3 and map 3 are different containers; a container met
    // again is skipped, which also ends the walk if the tags form a ring.
    std::set<std::pair<bool, int32_t>> seen;
    while (!pending.empty()) {
        const DsContainerRef next = pending.back();
        pending.pop_back();
        if (next == target)
            return true;
        if (!seen.insert({next.map, next.id}).second)
            continue;
        // Answering false keeps AnyTag going, so every child is queued and not just the first.
        AnyTag(next, [&](DsContainerRef child) {
            pending.push_back(child);
            return false;
        });
    }
    return false;
}

}  // namespace

bool Ds_TaggedRef(const ScriptValue* value, DsContainerRef* out)
{
    if (value == nullptr || !DS_IsOwnerTag(value))
        return false;
    const double real = value->real;
    // Truncation goes toward zero, so -0.5 gives id 0 and 2147483647.5 gives 2147483647; the
    // negated test also refuses NaN, whose cast would be undefined.
    if (!(real > -1.0 && real < 2147483648.0))
        return false;
    out->map = (value->kind & VALUE_TAG_MAP) != 0;
    out->id = static_cast<int32_t>(real);
    return true;
}

// Searches the contents of both pools up to the first match, so the cost grows with everything
// stored in them and not with the size of the child.
bool Ds_IsOwned(DsContainerRef child)
{
    const auto namesChild = [&](DsContainerRef ref) { return ref == child; };
    for (int32_t id = 0; id < Ds_ListTable().Count(); ++id) {
        if (AnyTag(DsContainerRef{false, id}, namesChild))
            return true;
    }
    for (int32_t id = 0; id < Ds_MapTable().Count(); ++id) {
        if (AnyTag(DsContainerRef{true, id}, namesChild))
            return true;
    }
    return false;
}

const char* Ds_OwnershipRefusal(DsContainerRef owner, DsContainerRef child)
{
    if (child == owner)
        return "A list or map cannot be marked as owned by itself";
    if (Ds_IsOwned(child))
        return "The list or map is already owned by another list or map";
    // The walk starts at the child: if A owns B and B owns C, then giving A to C walks A, B, C,
    // finds the new owner and is refused.
    if (Reaches(child, owner))
        return "A list or map cannot be marked as owned by a list or map that it owns";
    return nullptr;
}

bool Ds_NamedContainer(const ScriptValue* value, bool map, DsContainerRef* child)
{
    // The value is read without a null test, so callers must pass a real one.
    if (value->kind != VALUE_REAL || !(value->real > -1.0 && value->real < 2147483648.0))
        return false;
    const auto id = static_cast<int32_t>(value->real);
    const bool exists = map ? Ds_MapTable().Get(id) != nullptr : Ds_ListTable().Get(id) != nullptr;
    if (!exists)
        return false;
    *child = DsContainerRef{map, id};
    return true;
}

const char* Ds_InvalidValueText(bool map)
{
    return map ? "Invalid map index for value" : "Invalid list index for value";
}

const char* Ds_CheckNewOwnership(DsContainerRef owner, const ScriptValue* value, bool map, DsContainerRef* child)
{
    // From here on the child is filled, even when the ownership rules then refuse it.
    if (!Ds_NamedContainer(value, map, child))
        return Ds_InvalidValueText(map);
    return Ds_OwnershipRefusal(owner, *child);
}
