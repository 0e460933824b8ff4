// The folder walk of the file search and the attribute bits of an entry, from lstat: links are
// never followed. A folder has the folder bit; anything neither a plain file nor a folder (device,
// pipe, socket, link) the system bit; an entry whose owner may not write it the read-only bit; a
// name starting with "." the hidden bit. Nothing here has an archive or volume bit. The temporary
// files of whole-file writes are never listed.
#include "Function/Function_FileSearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "LoadSave/LoadSaveWriteTemps.h"

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

int32_t AttributesOf(const struct stat& info, const char* name)
{
    int32_t bits = 0;
    if (S_ISDIR(info.st_mode))
        bits |= kFileAttrDirectory;
    else if (!S_ISREG(info.st_mode))
        bits |= kFileAttrSystem;
    if ((info.st_mode & S_IWUSR) == 0)
        bits |= kFileAttrReadOnly;
    if (name[0] == '.')
        bits |= kFileAttrHidden;
    return bits;
}

// The folder and last part of a pattern path ("/" separated). False when there is no last part.
bool SplitPattern(const std::string& path, std::string* folder, std::string* last)
{
    const size_t cut = path.rfind('/');
    if (cut == std::string::npos) {
        *folder = ".";
        *last = path;
    } else {
        *folder = cut == 0 ? std::string("/") : path.substr(0, cut);
        *last = path.substr(cut + 1);
    }
    return !last->empty();
}

bool NameMatches(const std::string& wildcard, const char* name)
{
    // "*.*" is the usual mask for every file, names without a dot included; a name written out
    // in full is found even when it holds "[" or "?".
    const char* effective = wildcard == "*.*" ? "*" : wildcard.c_str();
    return wildcard == name || fnmatch(effective, name, 0) == 0;
}

struct FoundEntry {
    std::string name;
    int32_t attributes;
};

// The entries of the pattern's folder whose names match its last part, sorted by name bytes.
std::vector<FoundEntry> MatchingEntries(const std::string& pattern)
{
    std::vector<FoundEntry> found;
    std::string folder;
    std::string wildcard;
    if (!SplitPattern(pattern, &folder, &wildcard))
        return found;
    DirHandle dir(opendir(folder.c_str()));
    if (!dir)
        return found;
    const int fd = dirfd(dir.get());
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        // The temporary file of a write under way (or of a writer killed before its end) is no
        // file of the game's.
        if (name == "." || name == ".." || LoadSave_IsWriteTempName(entry->d_name) ||
            !NameMatches(wildcard, entry->d_name))
            continue;
        struct stat info {};
        if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;  // gone meanwhile
        found.push_back({name, AttributesOf(info, entry->d_name)});
    }
    std::sort(found.begin(), found.end(), [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });
    return found;
}

bool HasWildcard(const std::string& path)
{
    const size_t cut = path.rfind('/');
    return path.find_first_of("*?[", cut == std::string::npos ? 0 : cut + 1) != std::string::npos;
}

}  // namespace

bool File_AttributesMatch(int32_t attributes, int32_t mask)
{
    const int32_t a = attributes & kFileAttrMask;
    if ((a & kFileAttrDirectory) != 0)
        return (mask & kFileAttrDirectory) != 0;
    if ((mask & ~kFileAttrDirectory) == 0)
        return true;
    return (a & mask) != 0;
}

void File_FindFiles(CFileFindList& list, const std::string& firstPattern, const std::string& secondPattern,
                    int32_t mask)
{
    for (const std::string* pattern : {&firstPattern, &secondPattern})
        for (const FoundEntry& entry : MatchingEntries(*pattern))
            if (File_AttributesMatch(entry.attributes, mask))
                list.Add(entry.name.c_str());
}

int32_t File_GetAttributes(const std::string& path, bool /*inSaveFolder*/)
{
    struct stat info {};
    if (!path.empty() && lstat(path.c_str(), &info) == 0) {
        const size_t cut = path.rfind('/');
        return AttributesOf(info, path.c_str() + (cut == std::string::npos ? 0 : cut + 1)) & kFileAttrMask;
    }
    if (!HasWildcard(path))
        return 0;
    const std::vector<FoundEntry> found = MatchingEntries(path);
    return found.empty() ? 0 : found.front().attributes & kFileAttrMask;
}

bool File_EntryExists(const std::string& path)
{
    struct stat info {};
    return !path.empty() && lstat(path.c_str(), &info) == 0;
}
