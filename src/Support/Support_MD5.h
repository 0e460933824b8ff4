// MD5 message digest (RFC 1321), computed by the system's crypto library (Support_DigestEngine.h).
// A context is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Support/Support_DigestEngine.h"

struct MD5_Context {
    CDigestEngine engine;  // the digest being computed
    uint8_t digest[16];    // set by MD5_Final
};

// Starts an empty digest.
void MD5_Init(MD5_Context* context);
// Adds n bytes.
void MD5_Update(MD5_Context* context, const void* bytes, size_t n);
// Leaves the 16-byte digest in the context. False (the digest all zero) when the library failed,
// or the context was not started or already finished.
bool MD5_Final(MD5_Context* context);

// The digest as 32 lower-case hexadecimal digits ("%02x" per byte) and a terminator.
void MD5_ToHex(const MD5_Context* context, char out[33]);
// The digest of the whole file at `path` (a plain path), read in chunks whatever its size. False
// when the file cannot be opened or read.
bool MD5_File(const char* path, MD5_Context* context);
