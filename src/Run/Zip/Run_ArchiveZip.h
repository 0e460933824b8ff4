// Zip archives read through the zip library: the entries by index, their names and their bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct ZipArchive;

struct ZipArchiveCloser {
    void operator()(ZipArchive* archive) const;
};
using ZipArchivePtr = std::unique_ptr<ZipArchive, ZipArchiveCloser>;

// Opens an archive for reading; null when it cannot be opened.
ZipArchivePtr ZipArchive_Open(const char* path);
// The number of entries (below 0 when the archive cannot tell).
int64_t ZipArchive_EntryCount(ZipArchive* archive);
// The name the archive gives an entry, as stored (untrusted); nullptr when it gives none.
const char* ZipArchive_EntryName(ZipArchive* archive, uint64_t index);

enum class ZipReadOutcome { Read, Failed, TooLarge, Stopped };
// Appends the entry's bytes, read in chunks until the entry gives no more; TooLarge, as soon as it
// shows, when they would pass `limit` bytes in all. The size the entry declares is not used. A stop
// request is read between pieces of SUPPORT_STOP_PIECE bytes (Stopped).
ZipReadOutcome ZipArchive_ReadEntry(ZipArchive* archive, uint64_t index, size_t limit, std::vector<uint8_t>* bytes);
// The uncompressed size the archive declares for an entry; false when it declares none.
bool ZipArchive_DeclaredSize(ZipArchive* archive, uint64_t index, uint64_t* size);
