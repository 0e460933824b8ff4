// A chained hash table keyed by a 32-bit integer (object index, instance id, fixture id, or the
// hash of a ds_map key). The bucket count is a power of two; each bucket is a doubly linked chain,
// and a walk runs bucket by bucket along the chains. In a plain table a key picks bucket
// key & mask and chains keep insertion order, so a walk runs by bucket and, within a bucket, oldest
// first. A table made with a walk order (HashWalkOrder) walks as a plain table of W buckets would,
// whatever its own bucket count B (at most W): a key's walk bucket is key & (W - 1) and its bucket
// the top bits of that, so a bucket holds W / B walk buckets in a row and its chain is kept sorted
// by walk bucket, oldest first within one. Such a table can start small and grow with its nodes
// while every walk sees the same order. The same key may be inserted more than once: lookups find
// the oldest. Buckets and nodes come from the memory manager. Main thread only.
#pragma once

#include "Platform/MemoryManager.h"

#include <bit>
#include <cstdint>
#include <type_traits>

// What happens to a node's value when the node leaves the table.
enum HashRelease : int32_t {
    HASH_RELEASE_NONE = 0,    // the value is left alone
    HASH_RELEASE_DELETE = 1,  // the value is an object the table owns: destroyed and deleted
    HASH_RELEASE_FREE = 2,    // the value is a memory block: freed through the memory manager
};

// Releases a value that leaves a table or list by the given mode.
template <typename T> void HashReleaseValue(T* value, HashRelease release)
{
    if (value == nullptr)
        return;
    if (release == HASH_RELEASE_DELETE) {
        if constexpr (!std::is_void_v<T>)
            delete value;
    } else if (release == HASH_RELEASE_FREE) {
        MEM_FREE(value);
    }
}

template <typename T> struct SHashNode {
    SHashNode* prev;  // older neighbour in the bucket
    SHashNode* next;  // newer neighbour
    int32_t key;
    int32_t spare;  // room the padding after the key leaves, for the owner of the node: no table uses it
    T* value;
};

template <typename T> struct SHashBucket {
    SHashNode<T>* first;  // oldest
    SHashNode<T>* last;   // newest
};

template <typename T> class CHashIterator;

// The walk order a table keeps while its own bucket count changes.
struct HashWalkOrder {
    int32_t walkBuckets;   // W, rounded as a bucket count is
    int32_t firstBuckets;  // the buckets the table starts with, rounded, at most W
};

template <typename T> class CHash {
public:
    using Node = SHashNode<T>;
    using Bucket = SHashBucket<T>;

    // Bucket counts are clamped to this many (1 Mi buckets, 16 MiB of bucket array).
    static constexpr int32_t kMaxBuckets = 1 << 20;

    // A table of `bucketCount` buckets, rounded up to a power of two (at least 1). Values left in
    // the table when it is destroyed are released by `releaseOnDestroy`.
    explicit CHash(int32_t bucketCount, HashRelease releaseOnDestroy = HASH_RELEASE_NONE)
        : m_releaseOnDestroy(releaseOnDestroy)
    {
        const int32_t buckets = RoundBucketCount(bucketCount);
        m_walkMask = buckets - 1;
        SetBuckets(buckets);
    }
    // A table that walks as one of order.walkBuckets buckets, starting with order.firstBuckets.
    explicit CHash(HashWalkOrder order, HashRelease releaseOnDestroy = HASH_RELEASE_NONE)
        : m_releaseOnDestroy(releaseOnDestroy), m_keepsWalk(true)
    {
        const int32_t walk = RoundBucketCount(order.walkBuckets);
        const int32_t first = RoundBucketCount(order.firstBuckets);
        m_walkMask = walk - 1;
        SetBuckets(first < walk ? first : walk);
    }
    ~CHash()
    {
        Clear(m_releaseOnDestroy);
        MEM_FREE(m_buckets);
    }
    CHash(const CHash&) = delete;
    CHash& operator=(const CHash&) = delete;

    // The power of two a requested bucket count becomes: at least 1, at most kMaxBuckets.
    static int32_t RoundBucketCount(int32_t requested)
    {
        int32_t buckets = 1;
        while (buckets < requested && buckets < kMaxBuckets)
            buckets <<= 1;
        return buckets;
    }

    int32_t Count() const { return m_count; }
    int32_t Mask() const { return m_mask; }
    int32_t BucketCount() const { return m_mask + 1; }
    // The buckets a walk runs as: the bucket count, or the walk order's W.
    int32_t WalkBucketCount() const { return m_walkMask + 1; }

    // Appends a node at the end of the key's bucket; no duplicate test.
    Node* Insert(int32_t key, T* value)
    {
        Node* node = static_cast<Node*>(MEM_ALLOC(sizeof(Node)));
        node->key = key;
        node->value = value;
        return Link(node);
    }

    // Nodes that their owner allocates and frees (the table then never frees them): Link puts a
    // node whose key and value are set into its key's bucket as the newest of its walk bucket (the
    // end of the chain in a plain table), Detach takes one out of the table, and Forget empties
    // every bucket without touching the nodes. An owner that links nodes of its own empties the
    // table before the table is destroyed.
    Node* Link(Node* node)
    {
        Bucket& bucket = BucketOf(node->key);
        Node* before = bucket.last;
        if (m_shift != 0) {
            const uint32_t walk = WalkIndexOf(node->key);
            while (before != nullptr && WalkIndexOf(before->key) > walk)
                before = before->prev;
        }
        if (before == bucket.last)
            LinkLast(bucket, node);
        else
            LinkAfter(bucket, before, node);
        ++m_count;
        return node;
    }
    void Detach(Node* node) { Unlink(node); }
    void Forget()
    {
        for (int32_t b = 0; b <= m_mask; ++b)
            m_buckets[b] = Bucket{nullptr, nullptr};
        m_count = 0;
    }

    // The value of the oldest node with this key, else nullptr.
    T* Find(int32_t key) const
    {
        Node* node = FindNode(key);
        return node != nullptr ? node->value : nullptr;
    }

    // The oldest node with this key, else nullptr.
    Node* FindNode(int32_t key) const { return NextWithKey(BucketOf(key).first, key); }

    // From `node` on along its chain, the first node with this key (for keys that collide).
    static Node* NextWithKey(Node* node, int32_t key)
    {
        while (node != nullptr && node->key != key)
            node = node->next;
        return node;
    }

    // The bucket a key falls into, and the oldest and newest nodes of a bucket (nullptr when empty
    // or outside the table). Chains are walked with node->next and node->prev.
    int32_t BucketIndexOf(int32_t key) const { return static_cast<int32_t>(WalkIndexOf(key) >> m_shift); }
    Node* BucketFirst(int32_t index) const { return index >= 0 && index <= m_mask ? m_buckets[index].first : nullptr; }
    Node* BucketLast(int32_t index) const { return index >= 0 && index <= m_mask ? m_buckets[index].last : nullptr; }

    // Removes the oldest node with this key, releasing its value; false when none matched.
    bool Delete(int32_t key, HashRelease release)
    {
        Node* node = FindNode(key);
        if (node == nullptr)
            return false;
        DeleteNode(node, release);
        return true;
    }

    // Unlinks a node of this table, releases its value and frees it.
    void DeleteNode(Node* node, HashRelease release)
    {
        Unlink(node);
        T* value = node->value;
        MEM_FREE(node);
        HashReleaseValue(value, release);
    }

    // Removes the current node of a walk over this table (releasing its value); the walk's Next
    // then answers the value that followed it. False when the walk has no current node.
    bool DeleteCurrent(CHashIterator<T>& walk, HashRelease release)
    {
        Node* node = walk.m_node;
        if (node == nullptr || walk.m_table != this)
            return false;
        walk.m_pending = node->next;
        walk.m_removedCurrent = true;
        walk.m_node = nullptr;
        DeleteNode(node, release);
        return true;
    }

    // Moves every node into a new array of `bucketCount` buckets (rounded as for the constructor;
    // at most W for a table with a walk order). Nodes of one key keep their order, so lookups
    // answer as before. A table with a walk order walks as before; the walk of a plain table
    // changes. Not during a walk.
    void Rebucket(int32_t bucketCount)
    {
        int32_t buckets = RoundBucketCount(bucketCount);
        if (m_keepsWalk && buckets > WalkBucketCount())
            buckets = WalkBucketCount();
        if (buckets == BucketCount())
            return;
        Bucket* old = m_buckets;
        const int32_t oldMask = m_mask;
        if (!m_keepsWalk)
            m_walkMask = buckets - 1;
        SetBuckets(buckets);
        // Old buckets in walk order, each chain appended: a new bucket takes a run of one old
        // chain, or whole old chains in a row, so its chain stays sorted by walk bucket.
        for (int32_t b = 0; b <= oldMask; ++b) {
            for (Node* node = old[b].first; node != nullptr;) {
                Node* next = node->next;
                LinkLast(BucketOf(node->key), node);
                node = next;
            }
        }
        MEM_FREE(old);
    }

    // Empties every bucket, last bucket first, releasing the values; the bucket array stays.
    void Clear(HashRelease release)
    {
        for (int32_t b = m_mask; b >= 0; --b) {
            Bucket& bucket = m_buckets[b];
            Node* node = bucket.first;
            bucket.first = nullptr;
            bucket.last = nullptr;
            while (node != nullptr) {
                Node* next = node->next;
                T* value = node->value;
                MEM_FREE(node);
                --m_count;
                HashReleaseValue(value, release);
                node = next;
            }
        }
    }

private:
    friend class CHashIterator<T>;

    Bucket& BucketOf(int32_t key) const { return m_buckets[BucketIndexOf(key)]; }
    uint32_t WalkIndexOf(int32_t key) const { return static_cast<uint32_t>(key) & static_cast<uint32_t>(m_walkMask); }

    // A new, cleared bucket array of `buckets` (a power of two, at most W) as the table's.
    void SetBuckets(int32_t buckets)
    {
        m_buckets = static_cast<Bucket*>(MEM_ALLOC_CLEAR(static_cast<size_t>(buckets) * sizeof(Bucket)));
        m_mask = buckets - 1;
        m_shift =
            std::countr_zero(static_cast<uint32_t>(m_walkMask + 1)) - std::countr_zero(static_cast<uint32_t>(buckets));
    }

    // Links a node at the end of a bucket. The newest node is only written, never read: in a
    // large table it is rarely still in the cache.
    static void LinkLast(Bucket& bucket, Node* node)
    {
        Node* last = bucket.last;
        node->prev = last;
        node->next = nullptr;
        if (last != nullptr)
            last->next = node;
        else
            bucket.first = node;
        bucket.last = node;
    }

    // Links a node into a bucket after `before` (nullptr: at the front).
    static void LinkAfter(Bucket& bucket, Node* before, Node* node)
    {
        node->prev = before;
        node->next = before != nullptr ? before->next : bucket.first;
        if (node->next != nullptr)
            node->next->prev = node;
        else
            bucket.last = node;
        if (before != nullptr)
            before->next = node;
        else
            bucket.first = node;
    }

    void Unlink(Node* node)
    {
        Bucket& bucket = BucketOf(node->key);
        if (node->prev != nullptr)
            node->prev->next = node->next;
        else
            bucket.first = node->next;
        if (node->next != nullptr)
            node->next->prev = node->prev;
        else
            bucket.last = node->prev;
        --m_count;
    }

    Bucket* m_buckets = nullptr;
    int32_t m_mask = 0;
    int32_t m_walkMask = 0;  // W - 1
    int32_t m_shift = 0;     // log2(W / bucket count): a walk bucket's index to its bucket's
    int32_t m_count = 0;
    HashRelease m_releaseOnDestroy;
    bool m_keepsWalk = false;  // made with a walk order: W stays when the buckets change
};

// Walks a table in ascending bucket order and, within a bucket, oldest node first. The current
// node may be removed through CHash::DeleteCurrent without disturbing the walk; other changes to
// the table during a walk are not allowed.
template <typename T> class CHashIterator {
    friend class CHash<T>;

public:
    using Node = SHashNode<T>;

    // Starts at bucket 0 and answers the first value (nullptr for an empty table).
    T* Begin(const CHash<T>* table)
    {
        m_table = table;
        m_index = 0;
        return Advance();
    }

    // From the current bucket index upwards, the first bucket that holds a node; its oldest node
    // becomes current. Past the last bucket the index becomes -1 and the answer nullptr.
    T* Advance()
    {
        m_node = nullptr;
        m_pending = nullptr;
        m_removedCurrent = false;
        if (m_table == nullptr || m_index < 0)
            return nullptr;
        for (; m_index <= m_table->m_mask; ++m_index) {
            Node* first = m_table->m_buckets[m_index].first;
            if (first != nullptr) {
                m_node = first;
                return first->value;
            }
        }
        m_index = -1;
        return nullptr;
    }

    // The value after the current one; nullptr at the end or when there is no current node.
    T* Next()
    {
        Node* next;
        if (m_node != nullptr) {
            next = m_node->next;
        } else if (m_removedCurrent) {
            next = m_pending;
        } else {
            return nullptr;
        }
        m_removedCurrent = false;
        if (next != nullptr) {
            m_node = next;
            return next->value;
        }
        ++m_index;
        return Advance();
    }

    Node* Current() const { return m_node; }
    int32_t BucketIndex() const { return m_index; }

private:
    int32_t m_index = -1;
    Node* m_node = nullptr;
    const CHash<T>* m_table = nullptr;
    Node* m_pending = nullptr;  // the node after one removed by DeleteCurrent
    bool m_removedCurrent = false;
};
