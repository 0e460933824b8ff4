/*
 * Runs a digest through the context's engine: MD5_Init, then MD5_Update for each piece, then
 * MD5_Final, whose stored bytes MD5_ToHex prints.
 */
#include "Support/Support_MD5.h"

#include <cstdio>
#include <cstring>

void MD5_Init(MD5_Context* context)
{
    if (context == nullptr)
        return;
    std::memset(context->digest, 0, sizeof context->digest);
    context->engine.Start(DigestKind::MD5);
}

void MD5_Update(MD5_Context* context, const void* bytes, size_t n)
{
    if (context == nullptr || bytes == nullptr || n == 0)
        return;
    context->engine.Add(bytes, n);
}

bool MD5_Final(MD5_Context* context)
{
    if (context == nullptr)
        return false;
    if (context->engine.Finish(context->digest, sizeof context->digest))
        return true;
    std::memset(context->digest, 0, sizeof context->digest);
    return false;
}

void MD5_ToHex(const MD5_Context* context, char out[33])
{
    // Each pass writes two digits and a terminator, which the next pass overwrites; the last
    // terminator lands at out[32].
    for (int i = 0; i < 16; ++i)
        std::snprintf(out + 2 * i, 3, "%02x", context->digest[i]);
}
