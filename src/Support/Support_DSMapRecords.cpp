#include "Support/Support_DSMapRecords.h"

#include "Platform/MemoryManager.h"
#include "Platform/Platform_PageBlock.h"
#include "Support/Support_DSMap.h"
#include "Support/Support_ZeroedArray.h"

#include <new>

// A node and the storage of its entry, which lives while the record is taken. The node's spare
// word holds the record's place in m_own, or kChunked for part of a chunk.
struct CDS_MapRecords::Record {
    Node node;
    alignas(CDS_MapEntry) unsigned char entry[sizeof(CDS_MapEntry)];

    int32_t& Own() { return node.spare; }

    static constexpr int32_t kChunked = -1;
};

// A chunk's records follow its header.
struct CDS_MapRecords::Chunk {
    Chunk* next;
    int32_t used;      // records handed out from the start
    int32_t capacity;  // records it holds
    size_t blocks;     // the page blocks it lies in (Support_AllocZeroed)

    Record* Records()
    {
        static_assert(sizeof(Chunk) % alignof(Record) == 0, "records follow the header aligned");
        return reinterpret_cast<Record*>(this + 1);
    }
};

CDS_MapRecords::Record* CDS_MapRecords::FromChunk()
{
    if (m_spare != nullptr) {
        Record* record = m_spare;
        m_spare = reinterpret_cast<Record*>(record->node.next);
        return record;
    }
    if (m_chunks == nullptr || m_chunks->used == m_chunks->capacity) {
        const bool small = m_smallChunks < kSmallChunks;
        const size_t capacity = small ? kChunkRecords : (PLATFORM_PAGE_BLOCK_SIZE - sizeof(Chunk)) / sizeof(Record);
        // A small chunk need not be zero-filled: every record is written before it is used.
        size_t blocks = 0;
        const size_t bytes = sizeof(Chunk) + capacity * sizeof(Record);
        auto* chunk = static_cast<Chunk*>(small ? MEM_ALLOC(bytes) : Support_AllocZeroed(bytes, &blocks));
        chunk->next = m_chunks;
        chunk->used = 0;
        chunk->capacity = static_cast<int32_t>(capacity);
        chunk->blocks = blocks;
        m_chunks = chunk;
        if (small)
            ++m_smallChunks;
    }
    Record* record = &m_chunks->Records()[m_chunks->used++];
    record->Own() = Record::kChunked;
    return record;
}

CDS_MapRecords::Node* CDS_MapRecords::Take(const ScriptValue* key, size_t keyLength, const ScriptValue* value,
                                           int32_t hash)
{
    static_assert(sizeof(Record) == sizeof(Node) + sizeof(CDS_MapEntry), "a record is its node and entry, unpadded");
    Record* record;
    if (m_own.size() < static_cast<size_t>(kOwnRecords)) {
        record = static_cast<Record*>(MEM_ALLOC(sizeof(Record)));
        record->Own() = static_cast<int32_t>(m_own.size());
        m_own.push_back(record);
    } else {
        record = FromChunk();
    }
    record->node.key = hash;
    record->node.value = new (record->entry) CDS_MapEntry(key, keyLength, value);
    return &record->node;
}

void CDS_MapRecords::Give(Node* node)
{
    // The node is the first member of its record.
    auto* record = reinterpret_cast<Record*>(node);
    node->value->~CDS_MapEntry();
    node->value = nullptr;
    if (record->Own() != Record::kChunked) {
        // The last own record takes its place.
        Record* moved = m_own.back();
        m_own[static_cast<size_t>(record->Own())] = moved;
        moved->Own() = record->Own();
        m_own.pop_back();
        MEM_FREE(record);
        return;
    }
    node->next = reinterpret_cast<Node*>(m_spare);
    m_spare = record;
}

void CDS_MapRecords::FreeChunks()
{
    while (m_chunks != nullptr) {
        Chunk* chunk = m_chunks;
        m_chunks = chunk->next;
        Support_FreeZeroed(chunk, chunk->blocks);
    }
    m_spare = nullptr;
    m_smallChunks = 0;
}

void CDS_MapRecords::ReleaseAll()
{
    for (Record* record : m_own) {
        record->node.value->~CDS_MapEntry();
        MEM_FREE(record);
    }
    m_own.clear();
    // A chunk's records given back have no entry.
    for (Chunk* chunk = m_chunks; chunk != nullptr; chunk = chunk->next) {
        Record* records = chunk->Records();
        for (int32_t i = 0; i < chunk->used; ++i) {
            if (records[i].node.value != nullptr)
                records[i].node.value->~CDS_MapEntry();
        }
    }
    FreeChunks();
}
