// The script map (ds_map): key/value pairs of script values addressed by an integer id. Keys are
// reals or strings, hashed by CRC-32 (a string over its text, anything else over its 8 payload
// bytes) into a CHash. Two keys are the same when their hashes match and they are equal as values,
// so reals are found only by their exact bits. Iteration runs in ascending bucket order and, within
// a bucket, oldest entry first: neither insertion nor key order. The buckets are those the map was
// made with (4096 by default), as a walk order (Support_Hash.h): the table itself starts with
// kFirstBuckets and doubles as entries come, up to that count, so an empty map costs a few hundred
// bytes and the order is the same whatever the table has grown to.
//
// A value may be a real tagged as owning a ds_map or a ds_list (Support_DSOwnership.h): clearing,
// destroying, overwriting or deleting that entry destroys the owned container, and copies handed
// out never carry the tag. Main thread only, except that a worker thread may build a map of its own
// before handing it over.
#pragma once

#include "Value/Code_Value.h"
#include "Support/Support_DSMapRecords.h"
#include "Support/Support_DSMapSameHash.h"
#include "Support/Support_Hash.h"
#include "Support/Support_HashKeyIndex.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// One key/value pair; the entry owns both values. An entry and the table node that links it share
// one record (Support_DSMapRecords.h).
struct CDS_MapEntry {
    // Copies of key (without tags) and value (tags included). `keyLength` is the length of the
    // key's text when the key is a string with a text, else 0.
    CDS_MapEntry(const ScriptValue* key, size_t keyLength, const ScriptValue* value);
    // Releases key and value (the owner destroys owned containers first).
    ~CDS_MapEntry();
    CDS_MapEntry(const CDS_MapEntry&) = delete;
    CDS_MapEntry& operator=(const CDS_MapEntry&) = delete;

    ScriptValue key;
    ScriptValue value;

    // Whether the key is a text kept in the entry, 1 to kInlineKeyBytes - 1 bytes long.
    bool KeyInEntry() const { return key.text == m_keyText; }
    // For a key kept in the entry: whether it is the text `text`, of `length` bytes (as strcmp
    // finds it), compared without a call.
    bool KeyInEntryIs(const char* text, size_t length) const;

private:
    // A key text this short is kept here, in the entry, rather than in a block of its own. The
    // bytes past its end are zeros.
    static constexpr size_t kInlineKeyBytes = 16;
    char m_keyText[kInlineKeyBytes];
};

class CDS_Map {
public:
    static constexpr int32_t kDefaultBuckets = 4096;
    // The table's own buckets when the map is made or cleared.
    static constexpr int32_t kFirstBuckets = 8;

    CDS_Map() : CDS_Map(kDefaultBuckets) {}
    // A map of `buckets` buckets, rounded up to a power of two (at least 1), its walk order.
    explicit CDS_Map(int32_t buckets);
    // Releases every entry (destroying owned containers), then the buckets are freed.
    ~CDS_Map();
    CDS_Map(const CDS_Map&) = delete;
    CDS_Map& operator=(const CDS_Map&) = delete;

    // The CHash key of a map key.
    static uint32_t KeyHash(const ScriptValue* key);

    // The entry whose key is the same as `key`, else nullptr.
    CDS_MapEntry* Find(const ScriptValue* key) const;
    bool Exists(const ScriptValue* key) const { return Find(key) != nullptr; }
    // Adds the pair when the key is absent (true); an existing key keeps its value (false).
    bool Add(const ScriptValue* key, const ScriptValue* value);
    // Stores the value under the key, adding the pair when absent. `previous`, when given (a valid
    // value, released first), receives an untagged copy of the old value, or of the new one when the
    // key was absent.
    void Set(const ScriptValue* key, const ScriptValue* value, ScriptValue* previous = nullptr);
    // Overwrites the value of an existing key (true); an absent key is added (false).
    bool Replace(const ScriptValue* key, const ScriptValue* value);
    // Removes the entry of the key; false when there is none.
    bool Delete(const ScriptValue* key);
    int32_t Size() const { return m_table.Count(); }
    bool Empty() const { return m_table.Count() == 0; }

    // Walking the keys in iteration order; nullptr past either end. FindNext and FindPrevious look
    // for the stored key of the same kind and the same text or payload bits; an absent key gives
    // nullptr.
    const ScriptValue* FindFirst() const;
    const ScriptValue* FindLast() const;
    const ScriptValue* FindNext(const ScriptValue* key) const;
    const ScriptValue* FindPrevious(const ScriptValue* key) const;

    // Releases every entry, destroying the containers tagged values own; the table goes back to
    // kFirstBuckets.
    void Clear();
    // Becomes a copy of `other` in its iteration order, with the tags dropped (a copy does not own).
    // What this map owned is destroyed first. nullptr clears.
    void CopyFrom(const CDS_Map* other);

    // Adds a string key whose value is a copy of `text` when given, else `real` (by Add).
    void AddKeyValue(const char* key, double real, const char* text);
    // Inserts the pair at the end of its bucket without looking for an equal key (the text reader's
    // insert: a duplicate is then found after the older entry).
    void AppendEntry(const ScriptValue* key, const ScriptValue* value);

    // The map text form (Support_DSMapText.cpp): a new text (MEM_FREE), "" for an empty map;
    // nullptr when it would be longer than VALUE_TEXT_LIMIT.
    char* WriteToText() const;
    // Clears the map (destroying owned containers, as Clear) and adds every entry of the text at the
    // end of its bucket, duplicates included. Any text is accepted.
    bool ReadFromText(const char* text);

    // The table, for walks with CHashIterator (the text form).
    const CHash<CDS_MapEntry>& Table() const { return m_table; }
    // True while an operation of this map is running (ownership cycles leave it alone then).
    bool IsBusy() const { return m_busy != 0; }

private:
    using Node = CHash<CDS_MapEntry>::Node;
    using Spot = CHashKeyIndex<Node>::Spot;

    // A key being looked up or added: its hash and, for a text, the text's length, found by one
    // pass over the text and used again to compare and to copy it.
    struct KeyProbe {
        const ScriptValue* key;
        const char* text;  // the key's text when it is a string with one, else nullptr
        size_t length;     // of text; 0 without one
        int32_t hash;
    };
    static KeyProbe Probe(const ScriptValue* key);
    // The probe without its hash (0), for a key whose hash is known.
    static KeyProbe Unhashed(const ScriptValue* key);

    // The oldest node whose key (of that hash) is the same as the probe's by value equality, else
    // nullptr. `spot` receives the index's search for the hash, for Append; `adding` when the key
    // is most likely absent (CHashKeyIndex::SearchToAdd).
    Node* FindNode(const KeyProbe& probe, Spot* spot, bool adding = false) const;
    Node* FindNode(const ScriptValue* key) const;
    // FindNode past the oldest node of the probe's hash, which is not the key's.
    Node* FindLater(const KeyProbe& probe) const;
    // The node whose stored key is identical to `key` (FindNext, FindPrevious), else nullptr.
    Node* FindIdenticalNode(const ScriptValue* key) const;
    // Appends the pair at the end of its bucket; `spot` is the index's search for the probe's hash,
    // made since the index last changed. The table doubles once it holds more entries than
    // buckets.
    void Append(const KeyProbe& probe, const ScriptValue* value, const Spot& spot);
    // `node` joins `oldest`, the oldest node of its hash, in m_sameHash.
    void AddedToHash(Node* oldest, Node* node);
    // Releases every entry (Clear without shrinking the table).
    void ReleaseEntries();
    // Unlinks a node from the table and the index, then destroys its entry and frees its block.
    void Remove(Node* node);
    // Notes a value stored in an entry: Clear need only look for owned containers after a tagged one.
    void Stored(const ScriptValue* value)
    {
        if ((value->kind & VALUE_TAG_MASK) != 0)
            m_mayOwn = true;
    }

    // Declared first: the records outlive the table and the index, which point into them.
    CDS_MapRecords m_records;
    // The nodes are the records': the table neither allocates nor frees them.
    CHash<CDS_MapEntry> m_table;
    // The oldest node of each hash: lookups need not walk the fixed buckets' long chains.
    CHashKeyIndex<Node> m_index;
    // The nodes of every hash that more than one key has; null until a second key of a hash comes.
    std::unique_ptr<CDS_MapSameHash> m_sameHash;
    mutable int32_t m_busy = 0;
    bool m_mayOwn = false;  // a tagged value was stored since the last Clear
};

// A key text, a real and an optional value text: one pair of DS_MapCreateFromPairs.
struct DsMapPair {
    const char* key;
    double real;
    const char* text;  // nullptr: the value is the real
};

// A new map with one entry per pair (as AddKeyValue does), kept by the caller.
std::unique_ptr<CDS_Map> DS_MapMakeFromPairs(const DsMapPair* pairs, size_t count);
// Builds a map from the pairs (as AddKeyValue does), stores it in the ds_map table and answers its
// id; -1 (nothing kept) when the table is full.
int32_t DS_MapCreateFromPairs(const DsMapPair* pairs, int32_t count);
// Makes `text`, a zero-terminated memory-manager block, the value of the key `key` that holds a
// string in the map of that id; the map owns the block from then on, so a long text enters it
// without a copy. False, with the block freed, when there is no such map or string entry.
bool DS_MapTakeText(int32_t mapId, const char* key, char* text);
// Enters a new map in the ds_map id table and answers its id; on failure the map is deleted and
// the answer is -1.
int32_t DS_MapRegister(CDS_Map* map);
// Destroys the map of that id and empties its entry; false when there is no map of that id.
bool DS_MapDestroy(int32_t id);
