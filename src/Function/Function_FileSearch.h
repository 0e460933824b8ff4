// The file search and the file attributes of the "File.." family. The list and the builtins are
// the same everywhere; the folder walk and the attribute bits are the platform's
// (Posix/Function_FileSearchPosix.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "Support/Support_KeyedHash.h"

// The attribute bits scripts see (the fa_ constants); only these five are ever reported.
constexpr int32_t kFileAttrReadOnly = 1;
constexpr int32_t kFileAttrHidden = 2;
constexpr int32_t kFileAttrSystem = 4;
constexpr int32_t kFileAttrDirectory = 16;
constexpr int32_t kFileAttrArchive = 32;
constexpr int32_t kFileAttrMask = 0x37;

// The names found by one search, in the order found: names only, no folder, each once.
class CFileFindList {
public:
    // Appends a copy of `name` unless it is ".", ".." or already listed (bytes compared).
    void Add(const char* name);
    void Clear();
    size_t Count() const { return m_names.size(); }
    const std::string& At(size_t index) const { return m_names[index]; }

private:
    std::vector<std::string> m_names;
    std::unordered_set<std::string, SSupportTextHash> m_seen;
};

// Whether an entry with the attribute bits `attributes` is listed by a search for `mask`: a folder
// only when the mask has the folder bit; anything else when the mask has no bit besides the
// folder bit, or shares a bit with the entry.
bool File_AttributesMatch(int32_t attributes, int32_t mask);

// Adds to `list` the names of the entries that match `firstPattern`, then those that match
// `secondPattern`, and pass File_AttributesMatch for `mask`. A pattern is a path whose last part
// may hold wildcards ("*", "?", "[...]"; "*" also matches a leading "."); each folder's names come
// in byte order. A pattern that is empty, names a missing folder or matches nothing adds nothing.
// Links are never followed, and the temporary files of whole-file writes (LoadSaveWriteTemps.h)
// are never listed.
void File_FindFiles(CFileFindList& list, const std::string& firstPattern, const std::string& secondPattern,
                    int32_t mask);

// The attribute bits (within kFileAttrMask) of the entry at `path`, or, when nothing stands there
// and the last part holds wildcards, of the first entry (in byte order) that matches it; 0 when
// nothing matches. `inSaveFolder` does not change the answer.
int32_t File_GetAttributes(const std::string& path, bool inSaveFolder);

// Something (a file, a folder, a link, a device...) stands at `path`; links are not followed.
bool File_EntryExists(const std::string& path);
