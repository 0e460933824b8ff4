// The running MD5 or SHA-1 digest behind MD5_Context and SHA1_Context, computed by the system's
// crypto library (Support/OpenSSL/). Each engine is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

enum class DigestKind { MD5, SHA1 };

// Bytes of each kind's digest.
constexpr size_t kDigestMD5Bytes = 16;
constexpr size_t kDigestSHA1Bytes = 20;

// Move-only: it owns the library's state, which is made on the first Start and kept for the next.
class CDigestEngine {
public:
    CDigestEngine();
    ~CDigestEngine();
    CDigestEngine(CDigestEngine&& other) noexcept;
    CDigestEngine& operator=(CDigestEngine&& other) noexcept;
    CDigestEngine(const CDigestEngine&) = delete;
    CDigestEngine& operator=(const CDigestEngine&) = delete;

    // Starts an empty digest of `kind`, dropping whatever was added before. False when the library
    // cannot (no memory, the algorithm disabled); the engine is then failed until the next Start.
    bool Start(DigestKind kind);
    // Adds n bytes (none is fine). False, leaving the engine failed, when it is not started or the
    // library refuses them.
    bool Add(const void* bytes, size_t n);
    // Writes the digest to out, which holds `size` bytes (at least the kind's length), and ends the
    // digest: Add fails until the next Start. False when the engine is not started, failed, or out
    // is too small.
    bool Finish(uint8_t* out, size_t size);

private:
    struct State;
    struct StateFree {
        void operator()(State* state) const;
    };
    std::unique_ptr<State, StateFree> m_state;
};

// Adds every byte of the file at `path` (a plain path), streamed through a fixed buffer whatever
// its size. False when the file cannot be opened or read, or the engine refuses the bytes.
bool Digest_AddFile(CDigestEngine& engine, const char* path);
