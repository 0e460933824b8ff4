/*
 * Drives the digest engine from SHA1_Init through SHA1_Update to SHA1_Final, with two flags
 * recording where the context stands. An engine failure or a late update sets corrupted, which
 * only another SHA1_Init clears.
 */
#include "Support/Support_SHA1.h"

#include <cstdio>
#include <cstring>

void SHA1_Init(SHA1_Context* context)
{
    if (context == nullptr)
        return;
    std::memset(context->state, 0, sizeof context->state);
    context->computed = false;
    context->corrupted = !context->engine.Start(DigestKind::SHA1);
}

void SHA1_Update(SHA1_Context* context, const void* bytes, size_t n)
{
    if (context == nullptr || bytes == nullptr || n == 0)
        return;
    if (context->computed || context->corrupted || !context->engine.Add(bytes, n))
        context->corrupted = true;
}

bool SHA1_Final(SHA1_Context* context)
{
    if (context == nullptr || context->corrupted)
        return false;
    // A repeated call keeps the words already in state and does not finish the engine twice.
    if (context->computed)
        return true;
    uint8_t digest[kDigestSHA1Bytes];
    if (!context->engine.Finish(digest, sizeof digest)) {
        context->corrupted = true;
        return false;
    }
    for (int i = 0; i < 5; ++i) {
        const uint8_t* word = digest + 4 * i;
        // Bytes 01 02 03 04 become 0x01020304 whatever the machine's byte order.
        context->state[i] = static_cast<uint32_t>(word[0]) << 24 | static_cast<uint32_t>(word[1]) << 16 |
                            static_cast<uint32_t>(word[2]) << 8 | static_cast<uint32_t>(word[3]);
    }
    context->computed = true;
    return true;
}

void SHA1_ToHex(const SHA1_Context* context, char out[41])
{
    // Each write ends with a terminator that the next one overwrites; the last lands in out[40].
    for (int i = 0; i < 5; ++i)
        std::snprintf(out + 8 * i, 9, "%08x", context->state[i]);
}
