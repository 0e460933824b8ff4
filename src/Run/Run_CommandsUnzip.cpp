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
#include "Support/Support_ShownText.h"
#include "Support/Support_Stop.h"

namespace {

constexpr size_t kDefaultEntryLimit = size_t{256} << 20;
constexpr size_t kDefaultTotalLimit = size_t{1} << 30;
constexpr int64_t kEntryCountLimit = 65536;
// The longest "folder/name" written.
constexpr size_t kPathLimit = 1023;

size_t s_entryLimit = kDefaultEntryLimit;
size_t s_totalLimit = kDefaultTotalLimit;

// How an entry's extraction ended for the archive: go on, or end it.
enum class EntryOutcome { Next, OverTotal, Stopped };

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

// The entry's bytes, read until the entry gives no more (at most `limit`); the size the archive
// declares only decides whether a short read is reported.
ZipReadOutcome ReadEntry(ZipArchive* archive, uint64_t index, size_t limit, std::vector<uint8_t>* bytes)
{
    const ZipReadOutcome outcome = ZipArchive_ReadEntry(archive, index, limit, bytes);
    if (outcome != ZipReadOutcome::Read)
        return outcome;
    uint64_t declared = 0;
    if (ZipArchive_DeclaredSize(archive, index, &declared) && declared > bytes->size())
        DebugConsole.Output("read underflow detected\n");
    return ZipReadOutcome::Read;
}

// The bytes the entries declare in all, stopping once past `limit`.
uint64_t DeclaredTotal(ZipArchive* archive, int64_t count, uint64_t limit)
{
    uint64_t total = 0;
    for (int64_t i = 0; i < count && total <= limit; ++i) {
        uint64_t size = 0;
        if (ZipArchive_DeclaredSize(archive, static_cast<uint64_t>(i), &size))
            total += size < limit ? size : limit + 1;
    }
    return total;
}

void FillSlot(char* slots, int32_t slotCount, int32_t slotSize, uint64_t index, const char* text)
{
    if (slots == nullptr || slotSize < 1 || index >= static_cast<uint64_t>(slotCount > 0 ? slotCount : 0))
        return;
    std::snprintf(slots + static_cast<size_t>(index) * static_cast<size_t>(slotSize), static_cast<size_t>(slotSize),
                  "%s", text);
}

// Writes one entry, adding its bytes to *written.
EntryOutcome ExtractEntry(ZipArchive* archive, uint64_t index, const char* folder, int32_t slotCount,
                          int32_t slotSize, char* slots, size_t* written)
{
    const char* name = ZipArchive_EntryName(archive, index);
    if (name == nullptr || !NameStaysInside(name)) {
        FillSlot(slots, slotCount, slotSize, index, "");
        DebugConsole.Output("UNZIP: Refusing entry name that leads out of the folder: %s\n",
                            Support_ShownText(name).c_str());
        return EntryOutcome::Next;
    }
    const std::string path = std::string(folder) + "/" + name;
    FillSlot(slots, slotCount, slotSize, index, path.c_str());

    const size_t room = s_totalLimit - *written;
    std::vector<uint8_t> bytes;
    switch (ReadEntry(archive, index, room < s_entryLimit ? room : s_entryLimit, &bytes)) {
    case ZipReadOutcome::Failed:
        DebugConsole.Output("UNZIP: Failed to read compressed file entry %s\n", Support_ShownText(name).c_str());
        return EntryOutcome::Next;
    case ZipReadOutcome::TooLarge:
        if (room < s_entryLimit)
            return EntryOutcome::OverTotal;
        DebugConsole.Output("UNZIP: Entry %s is larger than %zu bytes, not written\n", Support_ShownText(name).c_str(),
                            s_entryLimit);
        return EntryOutcome::Next;
    case ZipReadOutcome::Stopped:
        return EntryOutcome::Stopped;
    case ZipReadOutcome::Read:
        break;
    }
    if (bytes.empty())
        return EntryOutcome::Next;
    *written += bytes.size();
    if (path.size() > kPathLimit || !LoadSave_WriteSaveFile(path.c_str(), bytes.data(), bytes.size()))
        DebugConsole.Output("UNZIP: Failed to write compressed file entry :o\n");
    return EntryOutcome::Next;
}

}  // namespace

int32_t Run_Unzip(const char* archivePath, const char* folder, int32_t slotCount, int32_t slotSize, char* slots)
{
    const ZipArchivePtr archive = ZipArchive_Open(archivePath);
    if (!archive) {
        DebugConsole.Output("Unable to open %s for decompression\n", Support_ShownText(archivePath).c_str());
        return 0;
    }
    const char* name = archivePath != nullptr ? archivePath : "";
    const int64_t count = ZipArchive_EntryCount(archive.get());
    if (count > kEntryCountLimit) {
        DebugConsole.Output("UNZIP: Refusing %s: more than %lld entries\n", Support_ShownText(name).c_str(),
                            static_cast<long long>(kEntryCountLimit));
        return 0;
    }
    if (DeclaredTotal(archive.get(), count, s_totalLimit) > s_totalLimit) {
        DebugConsole.Output("UNZIP: Refusing %s: more than %zu bytes in all\n", Support_ShownText(name).c_str(),
                            s_totalLimit);
        return 0;
    }
    size_t written = 0;
    for (int64_t i = 0; i < count && !Support_StopRequested(); ++i) {
        const EntryOutcome outcome = ExtractEntry(archive.get(), static_cast<uint64_t>(i), folder != nullptr ? folder : "",
                                                  slotCount, slotSize, slots, &written);
        if (outcome == EntryOutcome::Stopped)
            break;
        if (outcome == EntryOutcome::OverTotal) {
            // The archive declared less than it holds: what was written stays, the rest is not.
            DebugConsole.Output("UNZIP: Refusing %s: more than %zu bytes in all\n", Support_ShownText(name).c_str(),
                                s_totalLimit);
            return 0;
        }
    }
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

size_t Run_UnzipTotalLimit()
{
    return s_totalLimit;
}

void Run_SetUnzipTotalLimit(size_t bytes)
{
    s_totalLimit = bytes;
}
