#include "Support/Support_DSMap.h"

#include "Platform/MemoryManager.h"
#include "Support/Support_DSMapTable.h"
#include "Support/Support_CRC32.h"
#include "Support/Support_DSOwnership.h"
#include "Support/Support_ShortBytes.h"

#include <cstring>

namespace {

// ScriptValue::Copy into a blank holder, a value that holds no text nor array copied here.
void CopyIntoBlank(ScriptValue* holder, const ScriptValue* value)
{
    const uint32_t kind = value->Kind();
    if (kind == VALUE_STRING || kind == VALUE_ARRAY) {
        ScriptValue::Copy(holder, value);
        return;
    }
    holder->bits = kind == VALUE_UNDEFINED ? 0 : value->bits;
    holder->kind = value->kind;
}

}  // namespace

CDS_MapEntry::CDS_MapEntry(const ScriptValue* key, size_t keyLength, const ScriptValue* value)
    : key(ScriptValue::Undefined()), value(ScriptValue::Undefined()), m_keyText{}
{
    if (keyLength != 0 && keyLength < kInlineKeyBytes && key->Kind() == VALUE_STRING && key->text != nullptr) {
        Support_CopyShort(m_keyText, key->text, keyLength + 1);
        this->key.text = m_keyText;
        this->key.kind = VALUE_STRING;
    } else {
        CopyIntoBlank(&this->key, key);
        this->key.kind &= ~VALUE_TAG_MASK;
    }
    CopyIntoBlank(&this->value, value);
}

bool CDS_MapEntry::KeyInEntryIs(const char* text, size_t length) const
{
    // Both hold at least length + 1 bytes when the lengths could match; the bytes compared take in
    // the terminating zero of `text`, so a shorter key differs there.
    return length != 0 && length < kInlineKeyBytes && Support_SameShort(m_keyText, text, length + 1);
}

CDS_MapEntry::~CDS_MapEntry()
{
    if (key.text != m_keyText)
        ScriptValue::Free(&key);
    ScriptValue::Free(&value);
}

namespace {

// Value equality of keys (ScriptValue::Equals), with the usual case, two texts, compared here.
bool SameKey(const ScriptValue* stored, const ScriptValue* key)
{
    if (stored->Kind() == VALUE_STRING && key->Kind() == VALUE_STRING && stored->text != nullptr &&
        key->text != nullptr)
        return std::strcmp(stored->text, key->text) == 0;
    return ScriptValue::Equals(stored, key);
}

// SameKey with the key's text length known: a short text kept in the entry is compared without a
// call.
bool SameKey(const CDS_MapEntry* stored, const ScriptValue* key, const char* text, size_t length)
{
    if (text != nullptr && stored->KeyInEntry())
        return stored->KeyInEntryIs(text, length);
    return SameKey(&stored->key, key);
}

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

CDS_Map::CDS_Map(int32_t buckets) : m_table(HashWalkOrder{buckets, kFirstBuckets}) {}

CDS_Map::~CDS_Map()
{
    ReleaseEntries();
}

[[gnu::always_inline]] inline CDS_Map::KeyProbe CDS_Map::Unhashed(const ScriptValue* key)
{
    const char* text = key->Kind() == VALUE_STRING ? key->text : nullptr;
    return KeyProbe{key, text, text != nullptr ? std::strlen(text) : 0, 0};
}

// Inline, as is FindNode: a lookup is one call rather than one for each step.
[[gnu::always_inline]] inline CDS_Map::KeyProbe CDS_Map::Probe(const ScriptValue* key)
{
    KeyProbe probe{key, nullptr, 0, 0};
    if (key->Kind() == VALUE_STRING) {
        // The CRC of a text is that of its bytes (CRC32_String); the null text is the empty one.
        probe.text = key->text;
        probe.hash = static_cast<int32_t>(CRC32_Text(probe.text, &probe.length));
    } else {
        const uint64_t payload = key->bits;
        probe.hash = static_cast<int32_t>(CRC32_Buffer(&payload, sizeof payload));
    }
    return probe;
}

uint32_t CDS_Map::KeyHash(const ScriptValue* key)
{
    return static_cast<uint32_t>(Probe(key).hash);
}

[[gnu::always_inline]] inline CDS_Map::Node* CDS_Map::FindNode(const KeyProbe& probe, Spot* spot, bool adding) const
{
    *spot = adding ? m_index.SearchToAdd(probe.hash) : m_index.Search(probe.hash);
    Node* node = spot->node;
    if (node == nullptr || SameKey(node->value, probe.key, probe.text, probe.length))
        return node;
    return FindLater(probe);
}

[[gnu::noinline, gnu::cold]] CDS_Map::Node* CDS_Map::FindLater(const KeyProbe& probe) const
{
    // A hash with more nodes than its oldest is in m_sameHash.
    return m_sameHash != nullptr ? m_sameHash->FindEqual(probe.hash, probe.key) : nullptr;
}

[[gnu::always_inline]] inline CDS_Map::Node* CDS_Map::FindNode(const ScriptValue* key) const
{
    Spot spot;
    return FindNode(Probe(key), &spot);
}

CDS_Map::Node* CDS_Map::FindIdenticalNode(const ScriptValue* key) const
{
    // Identical keys hash alike, so the first match in iteration order is in this one bucket.
    const auto hash = static_cast<int32_t>(KeyHash(key));
    Node* oldest = m_index.Find(hash);
    if (oldest == nullptr || IdenticalKeys(&oldest->value->key, key))
        return oldest;
    return m_sameHash != nullptr ? m_sameHash->FindIdentical(hash, key) : nullptr;
}

CDS_MapEntry* CDS_Map::Find(const ScriptValue* key) const
{
    Node* node = FindNode(key);
    return node != nullptr ? node->value : nullptr;
}

// Inline: adding a new key is then one call.
[[gnu::always_inline]] inline void CDS_Map::Append(const KeyProbe& probe, const ScriptValue* value, const Spot& spot)
{
    Stored(value);
    Node* node = m_records.Take(probe.key, probe.length, value, probe.hash);
    m_table.Link(node);
    // A key whose hash has a node already (another key of the same hash) leaves the index as it is.
    if (spot.node == nullptr)
        m_index.AddAt(spot, node);
    else
        AddedToHash(spot.node, node);
    if (m_table.Count() > m_table.BucketCount() && m_table.BucketCount() < m_table.WalkBucketCount())
        m_table.Rebucket(m_table.BucketCount() * 2);
}

[[gnu::noinline, gnu::cold]] void CDS_Map::AddedToHash(Node* oldest, Node* node)
{
    if (m_sameHash == nullptr)
        m_sameHash = std::make_unique<CDS_MapSameHash>();
    m_sameHash->Added(oldest, node);
}

void CDS_Map::AppendEntry(const ScriptValue* key, const ScriptValue* value)
{
    const KeyProbe probe = Probe(key);
    Append(probe, value, m_index.SearchToAdd(probe.hash));
}

bool CDS_Map::Add(const ScriptValue* key, const ScriptValue* value)
{
    const KeyProbe probe = Probe(key);
    Spot spot;
    if (FindNode(probe, &spot, true) != nullptr)
        return false;
    Append(probe, value, spot);
    return true;
}

void CDS_Map::Set(const ScriptValue* key, const ScriptValue* value, ScriptValue* previous)
{
    CDsBusy busy(m_busy);
    const KeyProbe probe = Probe(key);
    Spot spot;
    Node* node = FindNode(probe, &spot);
    CDS_MapEntry* entry = node != nullptr ? node->value : nullptr;
    if (previous != nullptr) {
        ScriptValue::Free(previous);
        DS_CopyUnowned(previous, entry != nullptr ? &entry->value : value);
    }
    if (entry == nullptr) {
        Append(probe, value, spot);
        return;
    }
    Stored(value);
    DS_StoreOwned(&entry->value, value);
}

bool CDS_Map::Replace(const ScriptValue* key, const ScriptValue* value)
{
    CDsBusy busy(m_busy);
    const KeyProbe probe = Probe(key);
    Spot spot;
    Node* node = FindNode(probe, &spot);
    if (node == nullptr) {
        Append(probe, value, spot);
        return false;
    }
    Stored(value);
    DS_StoreOwned(&node->value->value, value);
    return true;
}

bool CDS_Map::Delete(const ScriptValue* key)
{
    CDsBusy busy(m_busy);
    Node* node = FindNode(key);
    if (node == nullptr)
        return false;
    DS_ReleaseOwned(&node->value->value);
    Remove(node);
    return true;
}

void CDS_Map::Remove(Node* node)
{
    // The next oldest node of the hash, should this be its oldest: without a walk of the chain,
    // which holds every key of the bucket.
    m_index.Removing(node, m_sameHash != nullptr ? m_sameHash->Removing(node) : nullptr);
    m_table.Detach(node);
    m_records.Give(node);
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
    ReleaseEntries();
    m_table.Rebucket(kFirstBuckets);
}

void CDS_Map::ReleaseEntries()
{
    CDsBusy busy(m_busy);
    // Owned containers are destroyed in the walk's order; without a tagged value there are none.
    if (m_mayOwn) {
        CHashIterator<CDS_MapEntry> walk;
        for (CDS_MapEntry* entry = walk.Begin(&m_table); entry != nullptr; entry = walk.Next())
            DS_ReleaseOwned(&entry->value);
    }
    m_index.Clear();
    m_sameHash.reset();
    m_table.Forget();
    m_records.ReleaseAll();
    m_mayOwn = false;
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
        ScriptValue unowned = source->value;
        unowned.kind &= ~VALUE_TAG_MASK;
        KeyProbe probe = Unhashed(&source->key);
        probe.hash = walk.Current()->key;  // the source's node holds the key's hash
        Append(probe, &unowned, m_index.SearchToAdd(probe.hash));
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

std::unique_ptr<CDS_Map> DS_MapMakeFromPairs(const DsMapPair* pairs, size_t count)
{
    auto map = std::make_unique<CDS_Map>();
    for (size_t i = 0; pairs != nullptr && i < count; ++i)
        map->AddKeyValue(pairs[i].key, pairs[i].real, pairs[i].text);
    return map;
}

int32_t DS_MapCreateFromPairs(const DsMapPair* pairs, int32_t count)
{
    return DS_MapRegister(DS_MapMakeFromPairs(pairs, count > 0 ? static_cast<size_t>(count) : 0).release());
}

bool DS_MapTakeText(int32_t mapId, const char* key, char* text)
{
    CDS_Map* map = Ds_MapTable().Get(mapId);
    ScriptValue keyValue = ScriptValue::String(key);
    CDS_MapEntry* entry = map != nullptr ? map->Find(&keyValue) : nullptr;
    ScriptValue::Free(&keyValue);
    if (entry == nullptr || entry->value.Kind() != VALUE_STRING) {
        MEM_FREE(text);
        return false;
    }
    MEM_FREE(entry->value.text);
    entry->value.text = text;
    return true;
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
