#include "Support/Support_DSMapSameHash.h"

#include "Support/Support_DSMap.h"

#include <cmath>
#include <cstring>

namespace {

template <typename T> int ThreeWay(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// -1, 0 or 1 as KeyOrder places a before, with or after b.
int CompareKeys(const ScriptValue* a, const ScriptValue* b)
{
    if (a->Kind() != b->Kind())
        return ThreeWay(a->Kind(), b->Kind());
    switch (a->Kind()) {
    case VALUE_REAL: {
        const bool aNaN = std::isnan(a->real), bNaN = std::isnan(b->real);
        if (aNaN || bNaN)
            return aNaN == bNaN ? ThreeWay(a->bits, b->bits) : (aNaN ? 1 : -1);
        return ThreeWay(a->real, b->real);
    }
    case VALUE_STRING:
        if (a->text == nullptr || b->text == nullptr)
            return ThreeWay(a->text != nullptr, b->text != nullptr);
        return ThreeWay(std::strcmp(a->text, b->text), 0);
    case VALUE_INT64:
        return ThreeWay(a->i64, b->i64);
    case VALUE_INT32:
        return ThreeWay(a->i32, b->i32);
    case VALUE_UNDEFINED:
        return 0;
    default:  // pointers, arrays and other kinds: their payload
        return ThreeWay(a->bits, b->bits);
    }
}

// Whether a lookup may find a stored key equal to `key`: never for an array, a NaN or a kind
// ScriptValue::Equals knows no equality for.
bool MayEqualAny(const ScriptValue* key)
{
    switch (key->Kind()) {
    case VALUE_REAL:
        return !std::isnan(key->real);
    case VALUE_STRING:
    case VALUE_INT64:
    case VALUE_INT32:
    case VALUE_UNDEFINED:
    case VALUE_PTR:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool CDS_MapSameHash::KeyOrder::operator()(const ScriptValue* a, const ScriptValue* b) const
{
    return CompareKeys(a, b) < 0;
}

void CDS_MapSameHash::Insert(Group& group, Node* node)
{
    const uint64_t age = group.nextAge++;
    group.members.emplace(&node->value->key, Member{node, age});
    group.byAge.emplace_hint(group.byAge.end(), age, node);
}

void CDS_MapSameHash::Added(Node* oldest, Node* node)
{
    Group& group = m_groups[node->key];
    if (group.byAge.empty())
        Insert(group, oldest);
    Insert(group, node);
}

CDS_MapSameHash::Node* CDS_MapSameHash::Removing(const Node* node)
{
    const auto found = m_groups.find(node->key);
    if (found == m_groups.end())
        return nullptr;
    Group& group = found->second;
    // The node leaving is mostly the oldest of its equal keys, the first of their range.
    const auto range = group.members.equal_range(&node->value->key);
    for (auto at = range.first; at != range.second; ++at) {
        if (at->second.node == node) {
            group.byAge.erase(at->second.age);
            group.members.erase(at);
            break;
        }
    }
    if (group.byAge.empty()) {
        m_groups.erase(found);
        return nullptr;
    }
    return group.byAge.begin()->second;
}

const CDS_MapSameHash::Group* CDS_MapSameHash::GroupOf(int32_t hash) const
{
    const auto found = m_groups.find(hash);
    return found != m_groups.end() ? &found->second : nullptr;
}

CDS_MapSameHash::Node* CDS_MapSameHash::FindEqual(int32_t hash, const ScriptValue* key) const
{
    const Group* group = GroupOf(hash);
    if (group == nullptr || !MayEqualAny(key))
        return nullptr;
    const auto& members = group->members;
    const auto at = members.lower_bound(key);
    if (key->Kind() != VALUE_REAL) {
        // Equal keys are equivalent and no others are: the first of their range is the oldest.
        return at != members.end() && !KeyOrder()(key, at->first) ? at->second.node : nullptr;
    }
    // Reals are equal within the comparison epsilon as well: the oldest of the reals around the
    // key, on either side, that are equal to it. The difference grows away from the key, so the
    // first real that is not equal ends each side.
    const Member* oldest = nullptr;
    auto consider = [&](const Member& member) {
        if (oldest == nullptr || member.age < oldest->age)
            oldest = &member;
    };
    for (auto up = at; up != members.end() && ScriptValue::Equals(up->first, key); ++up)
        consider(up->second);
    for (auto down = at; down != members.begin();) {
        --down;
        if (!ScriptValue::Equals(down->first, key))
            break;
        consider(down->second);
    }
    return oldest != nullptr ? oldest->node : nullptr;
}

CDS_MapSameHash::Node* CDS_MapSameHash::FindIdentical(int32_t hash, const ScriptValue* key) const
{
    const Group* group = GroupOf(hash);
    if (group == nullptr)
        return nullptr;
    // Stored keys carry no tags: a key with one is none of them.
    const auto range = group->members.equal_range(key);
    for (auto at = range.first; at != range.second; ++at) {
        const ScriptValue* stored = at->first;
        if (stored->Kind() != key->kind)
            return nullptr;
        if (key->kind == VALUE_STRING || stored->bits == key->bits)
            return at->second.node;
    }
    return nullptr;
}
