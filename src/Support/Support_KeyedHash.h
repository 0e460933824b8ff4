// Hashes of texts that come from outside (names in a data file or a game folder, keys of its JSON),
// keyed with a secret drawn once a process: no list of names made in advance collides in a table
// of them, so a lookup stays constant time whatever the file holds. The key changes from run to
// run, so nothing that outlives the process (an order, a file) may depend on these hashes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The keyed hash of `size` bytes at `data`. Any thread.
uint64_t Support_KeyedHash(const void* data, size_t size);

inline uint64_t Support_KeyedHash(std::string_view text)
{
    return Support_KeyedHash(text.data(), text.size());
}

// An odd 64-bit number drawn once a process from the same secret as the hash: the multiplier of
// tables that place keys that are hashes already (CRCs) by multiply-shift, taking the product's
// high bits, so that no list of keys made in advance can aim at one slot. Any thread.
uint64_t Support_KeyedMultiplier();

// The hasher of unordered containers keyed by such texts.
struct SSupportTextHash {
    size_t operator()(std::string_view text) const { return static_cast<size_t>(Support_KeyedHash(text)); }
};
