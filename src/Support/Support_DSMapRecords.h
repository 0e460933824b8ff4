// Where one ds_map keeps its entries: each entry shares one record with the table node that links
// it. A small map's records are blocks of their own (a map made and dropped often gives its
// memory straight back); past kOwnRecords live records, further ones come from chunks of many
// records, so filling a large map does not allocate per pair. Once the chunks hold kSmallChunks
// chunks' worth of records, a new chunk fills a page block (Support_ZeroedArray.h), so a very
// large map costs a few page faults rather than one for every 4 KiB. A record from a chunk that is
// given back is reused by the next pair; the chunks are freed by FreeChunks. ReleaseAll walks the
// records in memory order, not the table's, so emptying a large map reads its memory once, in a
// row.
#pragma once

#include "Support/Support_Hash.h"
#include "Value/Code_Value.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct CDS_MapEntry;

class CDS_MapRecords {
public:
    using Node = SHashNode<CDS_MapEntry>;

    // Live records kept as blocks of their own before chunks are used.
    static constexpr int32_t kOwnRecords = 1024;
    static constexpr int32_t kChunkRecords = 1024;
    // Chunks of kChunkRecords made before the chunks grow to page blocks.
    static constexpr int32_t kSmallChunks = 8;

    CDS_MapRecords() = default;
    // Every record must have been given back (the chunks are freed here).
    ~CDS_MapRecords() { FreeChunks(); }
    CDS_MapRecords(const CDS_MapRecords&) = delete;
    CDS_MapRecords& operator=(const CDS_MapRecords&) = delete;

    // A node, not linked anywhere, keyed by `hash`, whose value is a new entry holding copies of
    // key and value (as CDS_MapEntry makes them, with the key text's length).
    Node* Take(const ScriptValue* key, size_t keyLength, const ScriptValue* value, int32_t hash);
    // Destroys the node's entry and gives its record back.
    void Give(Node* node);
    // Frees the chunks; only once every record taken has been given back.
    void FreeChunks();
    // Destroys every entry still taken and frees every record (the owner has unlinked them all).
    void ReleaseAll();

private:
    struct Record;
    struct Chunk;

    Record* FromChunk();

    std::vector<Record*> m_own;   // live records that are blocks of their own (each knows its place)
    int32_t m_smallChunks = 0;    // chunks of kChunkRecords held
    Chunk* m_chunks = nullptr;    // newest first; records are handed out from the newest
    Record* m_spare = nullptr;    // chunk records given back, linked through their nodes' next
};
