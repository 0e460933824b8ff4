// Which reader the main pass hands each chunk id to, and the resource tables it empties first.
#pragma once

#include <cstddef>
#include <cstdint>

// A chunk reader: the chunk payload, its size and the whole image the payload lies in. False
// stops the main pass: the chunk is damaged.
using ChunkReader = bool (*)(uint8_t* payload, size_t size, uint8_t* image);

struct ChunkHandler {
    uint32_t id;
    // nullptr while the resource kind has no reader in this runner: the chunk is accepted and
    // nothing of it is kept.
    ChunkReader reader;
};

// The handler of a chunk id; nullptr for an id no reader knows.
const ChunkHandler* Runner_FindChunkHandler(uint32_t id);
// Empties every resource table and gives the game options their defaults, in the order the main
// pass needs them.
void Runner_ResetResourceTables();
