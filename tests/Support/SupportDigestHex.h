// The MD5 and SHA-1 digests of a byte string as hexadecimal text, through the contexts of
// Support_MD5.h and Support_SHA1.h, fed whole or in pieces.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Support/Support_MD5.h"
#include "Support/Support_SHA1.h"

// Feeds the bytes in pieces of the given sizes, cycling (all at once without sizes).
template <typename Context>
void FeedInPieces(Context* context, void (*update)(Context*, const void*, size_t), const std::string& bytes,
                  const std::vector<size_t>& pieces)
{
    size_t at = 0;
    for (size_t k = 0; at < bytes.size(); ++k) {
        const size_t n = pieces.empty() ? bytes.size() : std::min(pieces[k % pieces.size()], bytes.size() - at);
        update(context, bytes.data() + at, n);
        at += n;
    }
}

inline std::string Md5Hex(const std::string& bytes, const std::vector<size_t>& pieces = {})
{
    MD5_Context context;
    MD5_Init(&context);
    FeedInPieces(&context, MD5_Update, bytes, pieces);
    EXPECT_TRUE(MD5_Final(&context));
    char hex[33];
    MD5_ToHex(&context, hex);
    return hex;
}

inline std::string Sha1Hex(const std::string& bytes, const std::vector<size_t>& pieces = {})
{
    SHA1_Context context;
    SHA1_Init(&context);
    FeedInPieces(&context, SHA1_Update, bytes, pieces);
    EXPECT_TRUE(SHA1_Final(&context));
    char hex[41];
    SHA1_ToHex(&context, hex);
    return hex;
}
