// zip_unzip's extraction: every entry of an archive is read in chunks and written
// below the destination folder through the file layer. Entry names come from the archive and are
// not trusted: absolute names and ".." parts would lead out of the folder, and the sizes an entry
// declares are never used to allocate.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Base/Base_Console.h"
#include "LoadSave/LoadSave.h"
#include "Run/Run_Commands.h"
#include "Run/Zip/Run_ArchiveZip.h"

namespace {

constexpr size_t kDefaultEntryLimit = size_t{256} << 20;
// The longest "folder/name" written.
constexpr size_t kPathLimit = 1023;

size_t s_entryLimit = kDefaultEntryLimit;

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// A name that stays below the destination: not empty, not absolute (no leading separator, no drive
// letter) and without a ".." part.
bool NameStaysInside(std::string_view name)
{
    if (name.empty() || IsSeparator(name[0]) || (name.size() >= 2 && name[1] == ':'))
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && !IsSeparator(name[end]))
            ++end;
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// The entry's bytes, read until the entry gives no more; the size the archive declares only
// decides whether a short read is reported.
ZipReadOutcome ReadEntry(ZipArchive* archive, uint64_t index, std::vector<uint8_t>* bytes)
{
    const ZipReadOutcome outcome = ZipArchive_ReadEntry(archive, index, s_entryLimit, bytes);
    if (outcome != ZipReadOutcome::Read)
        return outcome;
    uint64_t declared = 0;
    if (ZipArchive_DeclaredSize(archive, index, &declared) && declared > bytes->size())
        DebugConsole.Output("read underflow detected\n");
    return ZipReadOutcome::Read;
}

void FillSlot(char* slots, int32_t slotCount, int32_t slotSize, uint64_t index, const char* text)
{
    if (slots == nullptr || slotSize < 1 || index >= static_cast<uint64_t>(slotCount > 0 ? slotCount : 0))
        return;
    std::snprintf(slots + static_cast<size_t>(index) * static_cast<size_t>(slotSize), static_cast<size_t>(slotSize),
                  "%s", text);
}

void ExtractEntry(ZipArchive* archive, uint64_t index, const char* folder, int32_t slotCount, int32_t slotSize,
                  char* slots)
{
    const char* name = ZipArchive_EntryName(archive, index);
    if (name == nullptr || !NameStaysInside(name)) {
        FillSlot(slots, slotCount, slotSize, index, "");
        DebugConsole.Output("UNZIP: Refusing entry name that leads out of the folder: %s\n", name != nullptr ? name : "");
        return;
    }
    const std::string path = std::string(folder) + "/" + name;
    FillSlot(slots, slotCount, slotSize, index, path.c_str());

    std::vector<uint8_t> bytes;
    switch (ReadEntry(archive, index, &bytes)) {
    case ZipReadOutcome::Failed:
        DebugConsole.Output("UNZIP: Failed to read compressed file entry %s\n", name);
        return;
    case ZipReadOutcome::TooLarge:
        DebugConsole.Output("UNZIP: Entry %s is larger than %zu bytes, not written\n", name, s_entryLimit);
        return;
    case ZipReadOutcome::Read:
        break;
    }
    if (bytes.empty())
        return;
    if (path.size() > kPathLimit || !LoadSave_WriteSaveFile(path.c_str(), bytes.data(), bytes.size()))
        DebugConsole.Output("UNZIP: Failed to write compressed file entry :o\n");
}

}  // namespace

int32_t Run_Unzip(const char* archivePath, const char* folder, int32_t slotCount, int32_t slotSize, char* slots)
{
    const ZipArchivePtr archive = ZipArchive_Open(archivePath);
    if (!archive) {
        DebugConsole.Output("Unable to open %s for decompression\n", archivePath != nullptr ? archivePath : "");
        return 0;
    }
    const int64_t count = ZipArchive_EntryCount(archive.get());
    for (int64_t i = 0; i < count; ++i)
        ExtractEntry(archive.get(), static_cast<uint64_t>(i), folder != nullptr ? folder : "", slotCount, slotSize,
                     slots);
    return count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
}

size_t Run_UnzipEntryLimit()
{
    return s_entryLimit;
}

void Run_SetUnzipEntryLimit(size_t bytes)
{
    s_entryLimit = bytes;
}
