// The keyed hash over libsodium: SipHash-2-4 (crypto_shorthash) with a key from the system's
// random source, drawn on the first use.
#include "Support/Support_KeyedHash.h"

#include <sodium.h>

#include <array>
#include <chrono>
#include <cstring>

namespace {

using HashKey = std::array<unsigned char, crypto_shorthash_KEYBYTES>;

HashKey DrawKey()
{
    HashKey key{};
    // sodium_init is idempotent and thread-safe; it fails only where no random source can be
    // opened. The hash itself needs none: the key then comes from the clock and where this
    // process's data lies, which a list made in advance cannot know either.
    if (sodium_init() >= 0) {
        randombytes_buf(key.data(), key.size());
        return key;
    }
    const uint64_t parts[2] = {
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()),
        static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&key))};
    static_assert(sizeof parts == std::tuple_size_v<HashKey>);
    std::memcpy(key.data(), parts, sizeof parts);
    return key;
}

const HashKey& Key()
{
    static const HashKey key = DrawKey();
    return key;
}

}  // namespace

uint64_t Support_KeyedHash(const void* data, size_t size)
{
    static_assert(crypto_shorthash_BYTES == sizeof(uint64_t));
    unsigned char out[crypto_shorthash_BYTES];
    crypto_shorthash(out, static_cast<const unsigned char*>(data), size, Key().data());
    uint64_t hash;
    std::memcpy(&hash, out, sizeof hash);
    return hash;
}

uint64_t Support_KeyedMultiplier()
{
    // The keyed hash of a fixed text is as unknown as the key itself.
    static const uint64_t multiplier = Support_KeyedHash("multiplier") | 1;
    return multiplier;
}
