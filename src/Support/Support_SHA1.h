// SHA-1 message digest (FIPS 180-1, RFC 3174, with the interface of its reference code), computed by
// the system's crypto library (Support_DigestEngine.h). A context is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Support/Support_DigestEngine.h"

struct SHA1_Context {
    CDigestEngine engine;  // the digest being computed
    uint32_t state[5];     // the digest once computed, as five big-endian words
    bool computed;         // set by SHA1_Final
    bool corrupted;        // the library failed, or bytes were added after SHA1_Final
};

// Starts an empty digest: state zero, both flags clear (corrupted when the library cannot start).
void SHA1_Init(SHA1_Context* context);
// Adds n bytes. After SHA1_Final, or once corrupted, adds nothing and marks the context corrupted.
void SHA1_Update(SHA1_Context* context, const void* bytes, size_t n);
// Computes the digest once and marks it computed; false for a corrupted context.
bool SHA1_Final(SHA1_Context* context);

// The digest as 40 lower-case hexadecimal digits ("%08x" per state word) and a terminator.
void SHA1_ToHex(const SHA1_Context* context, char out[41]);
// The digest of the whole file at `path` (a plain path), read in chunks whatever its size. False
// when the file cannot be opened or read.
bool SHA1_File(const char* path, SHA1_Context* context);
