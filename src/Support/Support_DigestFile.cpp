// File digests: the file is streamed through a fixed buffer, so any size works and nothing
// larger than one chunk is held in memory.
#include <cstdio>

#include "Support/Support_Files.h"
#include "Support/Support_MD5.h"
#include "Support/Support_SHA1.h"

namespace {

// Feeds every byte of the file at `path` to update(context, bytes, n); false when the file
// cannot be opened or a read fails.
template <typename Context>
bool FeedFile(const char* path, Context* context, void (*update)(Context*, const void*, size_t))
{
    if (path == nullptr || context == nullptr)
        return false;
    FILE* file = std::fopen(Support_LocalPath(path).c_str(), "rb");
    if (file == nullptr)
        return false;
    unsigned char chunk[65536];
    size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        update(context, chunk, count);
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

}  // namespace

bool MD5_File(const char* path, MD5_Context* context)
{
    MD5_Init(context);
    if (!FeedFile(path, context, MD5_Update))
        return false;
    MD5_Final(context);
    return true;
}

bool SHA1_File(const char* path, SHA1_Context* context)
{
    SHA1_Init(context);
    if (!FeedFile(path, context, SHA1_Update))
        return false;
    return SHA1_Final(context);
}
