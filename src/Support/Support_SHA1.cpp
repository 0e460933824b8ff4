#include "Support/Support_SHA1.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace {

void ProcessBlock(SHA1_Context* context)
{
    constexpr uint32_t kRound[4] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};
    uint32_t w[80];
    for (int t = 0; t < 16; ++t) {
        const uint8_t* p = context->block + 4 * t;
        w[t] = static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
               static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
    }
    for (int t = 16; t < 80; ++t)
        w[t] = std::rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    uint32_t a = context->state[0], b = context->state[1], c = context->state[2], d = context->state[3],
             e = context->state[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f;
        if (t < 20)
            f = (b & c) | (~b & d);
        else if (t < 40 || t >= 60)
            f = b ^ c ^ d;
        else
            f = (b & c) | (b & d) | (c & d);
        const uint32_t temp = std::rotl(a, 5) + f + e + w[t] + kRound[t / 20];
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = temp;
    }
    context->state[0] += a;
    context->state[1] += b;
    context->state[2] += c;
    context->state[3] += d;
    context->state[4] += e;
    context->blockIndex = 0;
}

// Fills the block to 56 bytes with 0x80 and zeros (through an extra block when needed), then
// stores the big-endian bit length and processes it.
void PadMessage(SHA1_Context* context)
{
    context->block[context->blockIndex++] = 0x80;
    if (context->blockIndex > 56) {
        std::memset(context->block + context->blockIndex, 0, 64 - static_cast<size_t>(context->blockIndex));
        ProcessBlock(context);
    }
    std::memset(context->block + context->blockIndex, 0, 56 - static_cast<size_t>(context->blockIndex));
    for (int i = 0; i < 4; ++i) {
        context->block[56 + i] = static_cast<uint8_t>(context->lengthHigh >> (24 - 8 * i));
        context->block[60 + i] = static_cast<uint8_t>(context->lengthLow >> (24 - 8 * i));
    }
    ProcessBlock(context);
}

}  // namespace

void SHA1_Init(SHA1_Context* context)
{
    if (context == nullptr)
        return;
    std::memset(context, 0, sizeof *context);
    context->state[0] = 0x67452301;
    context->state[1] = 0xEFCDAB89;
    context->state[2] = 0x98BADCFE;
    context->state[3] = 0x10325476;
    context->state[4] = 0xC3D2E1F0;
}

void SHA1_Update(SHA1_Context* context, const void* bytes, size_t n)
{
    if (context == nullptr || bytes == nullptr || n == 0)
        return;
    if (context->computed || context->corrupted) {
        context->corrupted = true;
        return;
    }
    const auto* in = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < n && !context->corrupted; ++i) {
        context->block[context->blockIndex++] = in[i];
        context->lengthLow += 8;
        if (context->lengthLow == 0 && ++context->lengthHigh == 0)
            context->corrupted = true;  // more than 2^64 - 1 bits
        if (context->blockIndex == 64)
            ProcessBlock(context);
    }
}

bool SHA1_Final(SHA1_Context* context)
{
    if (context == nullptr || context->corrupted)
        return false;
    if (!context->computed) {
        PadMessage(context);
        std::memset(context->block, 0, sizeof context->block);
        context->lengthLow = 0;
        context->lengthHigh = 0;
        context->computed = true;
    }
    return true;
}

void SHA1_ToHex(const SHA1_Context* context, char out[41])
{
    for (int i = 0; i < 5; ++i)
        std::snprintf(out + 8 * i, 9, "%08x", context->state[i]);
}
