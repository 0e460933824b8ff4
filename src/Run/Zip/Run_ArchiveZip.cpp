// Zip archives on libzip.
#include "Run/Zip/Run_ArchiveZip.h"

#include <zip.h>

#include "Support/Support_Stop.h"

// Wraps a libzip handle so that callers never see the library's types. An archive is opened
// read-only and stays open until its ZipArchivePtr goes; entries are addressed by index, and each
// read opens and closes its own entry.
struct ZipArchive {
    zip_t* archive;
};

namespace {

constexpr size_t kReadChunk = size_t{64} << 10;

struct EntryClose {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Entry = std::unique_ptr<zip_file_t, EntryClose>;

}  // namespace

void ZipArchiveCloser::operator()(ZipArchive* archive) const
{
    if (archive == nullptr)
        return;
    // Closes the handle without writing anything back; the wrapper is a separate allocation and
    // goes after it.
    zip_discard(archive->archive);
    delete archive;
}

ZipArchivePtr ZipArchive_Open(const char* path)
{
    int error = 0;
    zip_t* archive = path != nullptr ? zip_open(path, ZIP_RDONLY, &error) : nullptr;
    return ZipArchivePtr(archive != nullptr ? new ZipArchive{archive} : nullptr);
}

int64_t ZipArchive_EntryCount(ZipArchive* archive)
{
    return zip_get_num_entries(archive->archive, 0);
}

const char* ZipArchive_EntryName(ZipArchive* archive, uint64_t index)
{
    return zip_get_name(archive->archive, index, 0);
}

ZipReadOutcome ZipArchive_ReadEntry(ZipArchive* archive, uint64_t index, size_t limit, std::vector<uint8_t>* bytes)
{
    Entry entry(zip_fopen_index(archive->archive, index, 0));
    if (!entry)
        return ZipReadOutcome::Failed;
    std::vector<uint8_t> chunk(kReadChunk);
    for (;;) {
        const zip_int64_t got = zip_fread(entry.get(), chunk.data(), chunk.size());
        if (got < 0)
            return ZipReadOutcome::Failed;
        if (got == 0)
            break;
        const auto count = static_cast<size_t>(got);
        // The first test keeps the subtraction from wrapping when the vector already holds more
        // than `limit`. With a limit of 100 and 90 bytes held, a chunk of 20 exceeds the 10 left
        // and none of it is appended.
        if (bytes->size() > limit || count > limit - bytes->size())
            return ZipReadOutcome::TooLarge;
        const size_t before = bytes->size();
        bytes->insert(bytes->end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count));
        constexpr auto kPiece = static_cast<size_t>(SUPPORT_STOP_PIECE);
        // The quotient changes only when this chunk crossed a piece boundary, so the stop request
        // is not polled for every chunk.
        if (before / kPiece != bytes->size() / kPiece && Support_StopRequested())
            return ZipReadOutcome::Stopped;
    }
    return ZipReadOutcome::Read;
}

bool ZipArchive_DeclaredSize(ZipArchive* archive, uint64_t index, uint64_t* size)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The lookup can succeed without knowing the size, so the valid bit is checked too; `*size` is
    // left alone on failure.
    if (zip_stat_index(archive->archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0)
        return false;
    *size = stat.size;
    return true;
}
