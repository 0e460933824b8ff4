// Reading paths: the "PATH" chunk of the game data and the stream form of a path record.
#include <cstring>

#include "Path/Path_Main.h"
#include "Path/Path_Table.h"
#include "Runner/Runner_ImageReader.h"
#include "Runner/Runner_Load.h"
#include "Support/Support_Stream.h"

namespace {

// name, kind, closed, precision, point count
constexpr uint64_t kEntryHeaderSize = 20;
// Three 32-bit floats per point: x, y and speed, 3 * 4 = 12 bytes. The 64-bit type matters, since
// a damaged 32-bit count times 12 could wrap around in 32-bit arithmetic and slip past the range
// check.
constexpr uint64_t kPointSize = 12;
// Three doubles per point in the stream form.
constexpr int64_t kStreamPointSize = 24;

// Takes the word's bits as a float. The copy through memcpy is the well-defined way to do this; a
// pointer cast would break the aliasing rules.
float F32At(const CImageReader& reader, uint64_t offset)
{
    const uint32_t word = reader.U32At(static_cast<size_t>(offset));
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

}  // namespace

// Reads one entry at the image offset `entry`; `first` and `end` bound the chunk it must lie in.
// An entry with 3 points takes 20 + 3 * 12 = 56 bytes. Both range checks come before the first
// field is stored, so a refused entry leaves the record as Init made it.
bool CPathData::Load(CImageReader& reader, uint64_t entry, uint64_t first, uint64_t end)
{
    Init();
    if (!reader.CheckWithin(entry, kEntryHeaderSize, first, end, "path entry"))
        return false;
    const uint32_t count = reader.U32At(static_cast<size_t>(entry + 16));
    // The header check above makes it valid to read the count, and this one makes it valid to use
    // it: the resize and the point loop below depend on it.
    if (!reader.CheckWithin(entry + kEntryHeaderSize, kPointSize * count, first, end, "path points"))
        return false;
    // Out-of-range values read as the setters take them: an unknown kind is straight, the
    // precision is clamped.
    m_kind = static_cast<int32_t>(reader.U32At(static_cast<size_t>(entry + 4))) == PATH_KIND_SMOOTH
                 ? PATH_KIND_SMOOTH
                 : PATH_KIND_STRAIGHT;
    m_closed = reader.U32At(static_cast<size_t>(entry + 8)) != 0;
    const auto precision = static_cast<int32_t>(reader.U32At(static_cast<size_t>(entry + 12)));
    m_precision = precision < 0 ? 0 : (precision > PATH_PRECISION_MAX ? PATH_PRECISION_MAX : precision);
    m_points.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t at = entry + kEntryHeaderSize + kPointSize * i;
        m_points[i] = {F32At(reader, at), F32At(reader, at + 4), F32At(reader, at + 8)};
    }
    // The fields were written directly and not through the setters, so the derived data is rebuilt
    // once, after the last of them is in place.
    Rebuild();
    return true;
}

// Reads the fields in stream order into locals and stores them only when the count has been
// accepted, so a wrong tag or count leaves an empty record, not a half-filled one.
bool CPathData::Restore(CStream* stream)
{
    Init();
    if (stream == nullptr || stream->ReadInteger() != PATH_RECORD_TAG)
        return false;
    const int32_t kind = stream->ReadInteger();
    const bool closed = stream->ReadBoolean();
    const int32_t precision = stream->ReadInteger();
    const int32_t count = stream->ReadInteger();
    // Dividing the remaining bytes avoids the overflow that multiplying the count could cause, and
    // bounds the allocation below. With 50 bytes left, 50 / 24 allows 2 points and a count of 3 is
    // refused.
    if (count < 0 || count > stream->Remaining() / kStreamPointSize)
        return false;
    std::vector<PathPoint> points(static_cast<size_t>(count));
    for (PathPoint& p : points) {
        p.x = static_cast<float>(stream->ReadReal());
        p.y = static_cast<float>(stream->ReadReal());
        p.speed = static_cast<float>(stream->ReadReal());
    }
    // Points, closed flag and precision must be in place before SetKind, because its rebuild is
    // the only one on this route.
    m_points = std::move(points);
    m_closed = closed;
    m_precision = precision < 0 ? 0 : (precision > PATH_PRECISION_MAX ? PATH_PRECISION_MAX : precision);
    SetKind(kind);  // rebuilds
    return true;
}

bool Path_LoadChunk(CImageReader& reader, uint8_t* payload, size_t size)
{
    reader.SetChunk(ChunkId("PATH"));
    // OffsetOf gives an unsigned offset, so a payload below the image base has to be refused
    // before the subtraction.
    if (payload == nullptr || payload < reader.Base())
        return reader.Fail("the chunk lies outside the file");
    const uint64_t first = reader.OffsetOf(payload);
    const uint64_t end = first + size;
    uint32_t count = 0;
    if (!reader.Check(first, size, "paths") || !reader.List(first, end, 4, &count, "path list"))
        return false;

    // The paths are gathered here first. An early return frees those already read and never
    // reaches Path_ReplaceTable.
    std::vector<PathLoaded> loaded(count);
    for (uint32_t i = 0; i < count; ++i) {
        reader.SetEntry(i);
        // The offsets follow the 4-byte count, so index 2 is read at first + 4 + 8 = first + 12.
        const uint32_t entry = reader.U32At(static_cast<size_t>(first + 4 + 4 * static_cast<uint64_t>(i)));
        if (entry == 0)
            continue;
        auto path = std::make_unique<CPathData>();
        const char* name = nullptr;
        // The order matters: Load has checked the entry header by the time its first word, the
        // name's offset, is read here.
        if (!path->Load(reader, entry, first, end) || !reader.String(reader.U32At(entry), &name, "path name"))
            return false;
        loaded[i].path = std::move(path);
        loaded[i].name = name;
    }
    reader.ClearChunk();
    Path_ReplaceTable(std::move(loaded));
    return true;
}

bool Path_Load(uint8_t* payload, size_t size, uint8_t*)
{
    CImageReader reader = Runner_ImageReader();
    return Path_LoadChunk(reader, payload, size);
}
