// The stream form of the whole path table.
#include <memory>
#include <string>
#include <vector>

#include "Path/Path_Main.h"
#include "Path/Path_Table.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_Stream.h"
#include "Support/Support_StreamZlib.h"

namespace {

constexpr int32_t kTablePlain = 420;
constexpr int32_t kTableCompressed = 800;  // each record in its own zlib sub-stream

// Lets a unique_ptr release a stream through CStream_Delete in place of plain delete.
struct StreamFree {
    void operator()(CStream* stream) const { CStream_Delete(stream); }
};

// The name text of a record; "" for none.
std::string ReadName(CStream* stream)
{
    char* text = nullptr;
    stream->ReadString(&text);
    // The text is copied into the string before the buffer handed out by ReadString is released,
    // so the caller has nothing to free.
    std::string name = text != nullptr ? text : "";
    MEM_FREE(text);
    return name;
}

// Restores one record, directly from the table's stream or from its own decompressed one. That
// sub-stream is deleted on return, whether Restore succeeded or not.
bool ReadRecord(CStream* stream, bool compressed, CPathData* path)
{
    if (!compressed)
        return path->Restore(stream);
    const std::unique_ptr<CStream, StreamFree> record(ZDecompressStream(stream));
    return record != nullptr && path->Restore(record.get());
}

}  // namespace

bool Path_RestoreAll(CStream* stream)
{
    if (stream == nullptr)
        return false;
    const int32_t tag = stream->ReadInteger();
    if (tag != kTablePlain && tag != kTableCompressed)
        return false;
    // The count is checked against the bytes left before the arrays are sized: with 10 bytes left
    // at most 2 indexes are accepted.
    const int32_t count = stream->ReadInteger();
    // Every index takes at least its 4-byte "present" flag.
    if (count < 0 || count > stream->Remaining() / 4)
        return false;
    // Holds the name texts that `loaded` points into. It is sized once and must not grow or be
    // changed after c_str() is taken, and it has to live until Path_ReplaceTable has copied the
    // names.
    std::vector<std::string> names(static_cast<size_t>(count));
    std::vector<PathLoaded> loaded(static_cast<size_t>(count));
    for (size_t i = 0; i < loaded.size(); ++i) {
        if (!stream->ReadBoolean())
            continue;
        names[i] = ReadName(stream);
        auto path = std::make_unique<CPathData>();
        if (!ReadRecord(stream, tag == kTableCompressed, path.get()))
            return false;
        loaded[i].path = std::move(path);
        loaded[i].name = names[i].c_str();
    }
    Path_ReplaceTable(std::move(loaded));
    return true;
}
