// File digests: the file is streamed through a fixed buffer, so any size works and nothing
// larger than one chunk is held in memory.
#include <cstdio>

#include "Support/Support_Files.h"
#include "Support/Support_MD5.h"
#include "Support/Support_SHA1.h"

bool Digest_AddFile(CDigestEngine& engine, const char* path)
{
    if (path == nullptr)
        return false;
    FILE* file = std::fopen(Support_LocalPath(path).c_str(), "rb");
    if (file == nullptr)
        return false;
    unsigned char chunk[65536];
    size_t count;
    bool ok = true;
    while (ok && (count = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        ok = engine.Add(chunk, count);
    ok = ok && std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

bool MD5_File(const char* path, MD5_Context* context)
{
    if (context == nullptr)
        return false;
    MD5_Init(context);
    return Digest_AddFile(context->engine, path) && MD5_Final(context);
}

bool SHA1_File(const char* path, SHA1_Context* context)
{
    if (context == nullptr)
        return false;
    SHA1_Init(context);
    return Digest_AddFile(context->engine, path) && SHA1_Final(context);
}
