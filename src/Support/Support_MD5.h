// MD5 message digest (RFC 1321). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

struct MD5_Context {
    uint32_t count[2];  // message length in bits, low word first
    uint32_t state[4];
    uint8_t buffer[64];  // the block being filled
    uint8_t digest[16];  // set by MD5_Final
};

// Count 0 and the four start words.
void MD5_Init(MD5_Context* context);
// Adds n bytes; every full 64-byte block goes through MD5_Transform.
void MD5_Update(MD5_Context* context, const void* bytes, size_t n);
// Pads, appends the bit count and leaves the 16-byte digest in the context.
void MD5_Final(MD5_Context* context);
// Folds one 64-byte block into the state.
void MD5_Transform(uint32_t state[4], const uint8_t block[64]);

// The digest as 32 lower-case hexadecimal digits ("%02x" per byte) and a terminator.
void MD5_ToHex(const MD5_Context* context, char out[33]);
// The digest of the whole file at `path` (a plain path), read in chunks whatever its size. False
// when the file cannot be opened or read.
bool MD5_File(const char* path, MD5_Context* context);
