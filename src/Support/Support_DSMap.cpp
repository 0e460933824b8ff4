#include "Support/Support_DSMap.h"

#include "Platform/MemoryManager.h"
#include "Support/Support_DSMapTable.h"
#include "Support/Support_CRC32.h"
#include "Support/Support_DSOwnership.h"

CDS_MapEntry::CDS_MapEntry(const ScriptValue* key, const ScriptValue* value)
    : key(ScriptValue::Undefined()), value(ScriptValue::Undefined())
{
    ScriptValue::Copy(&this->key, key);
    this->key.kind &= ~VALUE_TAG_MASK;
    ScriptValue::Copy(&this->value, value);
}

CDS_MapEntry::~CDS_MapEntry()
{
    ScriptValue::Free(&key);
    ScriptValue::Free(&value);
}

void* CDS_MapEntry::operator new(size_t size)
{
    return MEM_ALLOC_CLEAR(size);
}

void CDS_MapEntry::operator delete(void* block)
{
    MEM_FREE(block);
}

namespace {

// The same stored key for the walks: same kind, same text or the same payload bits.
bool IdenticalKeys(const ScriptValue* stored, const ScriptValue* key)
{
    if (stored->Kind() != key->kind)
        return false;
    if (key->kind == VALUE_STRING)
        return ScriptValue::Equals(stored, key);
    return stored->bits == key->bits;
}

// The oldest node of the first non-empty bucket from `index` upwards.
template <typename Node> Node* FirstFromBucket(const CHash<CDS_MapEntry>& table, int32_t index)
{
    for (; index < table.BucketCount(); ++index) {
        if (Node* node = table.BucketFirst(index))
            return node;
    }
    return nullptr;
}

// The newest node of the first non-empty bucket from `index` downwards.
template <typename Node> Node* LastFromBucket(const CHash<CDS_MapEntry>& table, int32_t index)
{
    for (; index >= 0; --index) {
        if (Node* node = table.BucketLast(index))
            return node;
    }
    return nullptr;
}

const ScriptValue* KeyOf(const SHashNode<CDS_MapEntry>* node)
{
    return node != nullptr ? &node->value->key : nullptr;
}

}  // namespace

CDS_Map::CDS_Map(int32_t buckets) : m_table(buckets, HASH_RELEASE_DELETE) {}

CDS_Map::~CDS_Map()
{
    Clear();
}

uint32_t CDS_Map::KeyHash(const ScriptValue* key)
{
    if (key->Kind() == VALUE_STRING)
        return CRC32_String(key->text != nullptr ? key->text : "");
    const uint64_t payload = key->bits;
    return CRC32_Buffer(&payload, sizeof payload);
}

CDS_Map::Node* CDS_Map::FindNode(const ScriptValue* key) const
{
    const auto hash = static_cast<int32_t>(KeyHash(key));
    for (Node* node = m_index.Find(hash); node != nullptr; node = m_table.NextWithKey(node->next, hash)) {
        if (ScriptValue::Equals(&node->value->key, key))
            return node;
    }
    return nullptr;
}

CDS_Map::Node* CDS_Map::FindIdenticalNode(const ScriptValue* key) const
{
    // Identical keys hash alike, so the first match in iteration order is in this one bucket.
    const auto hash = static_cast<int32_t>(KeyHash(key));
    for (Node* node = m_index.Find(hash); node != nullptr; node = m_table.NextWithKey(node->next, hash)) {
        if (IdenticalKeys(&node->value->key, key))
            return node;
    }
    return nullptr;
}

CDS_MapEntry* CDS_Map::Find(const ScriptValue* key) const
{
    Node* node = FindNode(key);
    return node != nullptr ? node->value : nullptr;
}

void CDS_Map::AppendEntry(const ScriptValue* key, const ScriptValue* value)
{
    m_index.Added(m_table.Insert(static_cast<int32_t>(KeyHash(key)), new CDS_MapEntry(key, value)));
}

bool CDS_Map::Add(const ScriptValue* key, const ScriptValue* value)
{
    if (FindNode(key) != nullptr)
        return false;
    AppendEntry(key, value);
    return true;
}

void CDS_Map::Set(const ScriptValue* key, const ScriptValue* value, ScriptValue* previous)
{
    CDsBusy busy(m_busy);
    CDS_MapEntry* entry = Find(key);
    if (previous != nullptr) {
        ScriptValue::Free(previous);
        DS_CopyUnowned(previous, entry != nullptr ? &entry->value : value);
    }
    if (entry != nullptr)
        DS_StoreOwned(&entry->value, value);
    else
        AppendEntry(key, value);
}

bool CDS_Map::Replace(const ScriptValue* key, const ScriptValue* value)
{
    CDsBusy busy(m_busy);
    CDS_MapEntry* entry = Find(key);
    if (entry == nullptr) {
        AppendEntry(key, value);
        return false;
    }
    DS_StoreOwned(&entry->value, value);
    return true;
}

bool CDS_Map::Delete(const ScriptValue* key)
{
    CDsBusy busy(m_busy);
    Node* node = FindNode(key);
    if (node == nullptr)
        return false;
    DS_ReleaseOwned(&node->value->value);
    m_index.Removing(node, m_table.NextWithKey(node->next, node->key));
    m_table.DeleteNode(node, HASH_RELEASE_DELETE);
    return true;
}

const ScriptValue* CDS_Map::FindFirst() const
{
    return KeyOf(FirstFromBucket<Node>(m_table, 0));
}

const ScriptValue* CDS_Map::FindLast() const
{
    return KeyOf(LastFromBucket<Node>(m_table, m_table.Mask()));
}

const ScriptValue* CDS_Map::FindNext(const ScriptValue* key) const
{
    const Node* node = FindIdenticalNode(key);
    if (node == nullptr)
        return nullptr;
    if (node->next != nullptr)
        return KeyOf(node->next);
    return KeyOf(FirstFromBucket<Node>(m_table, m_table.BucketIndexOf(node->key) + 1));
}

const ScriptValue* CDS_Map::FindPrevious(const ScriptValue* key) const
{
    const Node* node = FindIdenticalNode(key);
    if (node == nullptr)
        return nullptr;
    if (node->prev != nullptr)
        return KeyOf(node->prev);
    return KeyOf(LastFromBucket<Node>(m_table, m_table.BucketIndexOf(node->key) - 1));
}

void CDS_Map::Clear()
{
    CDsBusy busy(m_busy);
    CHashIterator<CDS_MapEntry> walk;
    for (CDS_MapEntry* entry = walk.Begin(&m_table); entry != nullptr; entry = walk.Next())
        DS_ReleaseOwned(&entry->value);
    m_index.Clear();
    m_table.Clear(HASH_RELEASE_DELETE);
}

void CDS_Map::CopyFrom(const CDS_Map* other)
{
    if (other == this)
        return;
    // Clearing may destroy what this map owns; `other` must survive that even when owned here.
    CDsBusy busyOther(other != nullptr ? other->m_busy : m_busy);
    Clear();
    if (other == nullptr)
        return;
    CHashIterator<CDS_MapEntry> walk;
    for (const CDS_MapEntry* source = walk.Begin(&other->m_table); source != nullptr; source = walk.Next()) {
        auto* entry = new CDS_MapEntry(&source->key, &source->value);
        entry->value.kind &= ~VALUE_TAG_MASK;
        m_index.Added(m_table.Insert(walk.Current()->key, entry));
    }
}

void CDS_Map::AddKeyValue(const char* key, double real, const char* text)
{
    ScriptValue keyValue = ScriptValue::String(key);
    ScriptValue value = text != nullptr ? ScriptValue::String(text) : ScriptValue::Real(real);
    Add(&keyValue, &value);
    ScriptValue::Free(&keyValue);
    ScriptValue::Free(&value);
}

int32_t DS_MapCreateFromPairs(const DsMapPair* pairs, int32_t count)
{
    auto* map = new CDS_Map();
    for (int32_t i = 0; pairs != nullptr && i < count; ++i)
        map->AddKeyValue(pairs[i].key, pairs[i].real, pairs[i].text);
    return DS_MapRegister(map);
}

int32_t DS_MapRegister(CDS_Map* map)
{
    const int32_t id = Ds_MapTable().NewIndex();
    if (id < 0 || !Ds_MapTable().Store(id, map)) {
        Ds_MapTable().Release(id);
        delete map;
        return -1;
    }
    return id;
}

bool DS_MapDestroy(int32_t id)
{
    CDS_Map* map = Ds_MapTable().Get(id);
    if (map == nullptr || map->IsBusy())
        return false;
    Ds_MapTable().Release(id);
    delete map;
    return true;
}
