// SHA-1 message digest (RFC 3174, with the interface of its reference code). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

struct SHA1_Context {
    uint32_t state[5];   // the digest once computed
    uint32_t lengthLow;  // message length in bits
    uint32_t lengthHigh;
    int32_t blockIndex;  // bytes in the block being filled
    uint8_t block[64];
    bool computed;   // set by SHA1_Final
    bool corrupted;  // the message was too long or was added to after SHA1_Final
};

// Lengths 0, index 0, both flags clear, the five start words.
void SHA1_Init(SHA1_Context* context);
// Adds n bytes. After SHA1_Final, or once corrupted, adds nothing and marks the context corrupted.
void SHA1_Update(SHA1_Context* context, const void* bytes, size_t n);
// Pads once and marks the digest computed; false for a corrupted context.
bool SHA1_Final(SHA1_Context* context);

// The digest as 40 lower-case hexadecimal digits ("%08x" per state word) and a terminator.
void SHA1_ToHex(const SHA1_Context* context, char out[41]);
// The digest of the whole file at `path` (a plain path), read in chunks whatever its size. False
// when the file cannot be opened or read.
bool SHA1_File(const char* path, SHA1_Context* context);
