// The debug-information file: per code id a line table ("DBGI") and a source text ("SCPT"), and
// the room-code report's entries ("INST"). It is checked whole before any of it is used.
#include <cstring>
#include <vector>

#include "Base/Base_Console.h"
#include "Code/Code_DataFile.h"
#include "Runner/Runner_Container.h"
#include "Runner/Runner_LoadCode.h"

namespace {

// The pointers lead into the caller's image and own nothing, so the image has to stay in memory
// for as long as this is in use.
struct DebugInfo {
    uint8_t* base = nullptr;
    size_t size = 0;
    uint8_t* lines = nullptr;  // "DBGI" payload
    uint32_t linesSize = 0;
    uint8_t* sources = nullptr;  // "SCPT" payload
    uint32_t sourcesSize = 0;
    uint8_t* instances = nullptr;  // the entries after the "INST" count
    uint32_t instanceCount = 0;
    uint8_t* shaderFiles = nullptr;  // the entry offsets after the "SHDF" count
    uint32_t shaderCount = 0;
};

// Filled only after the whole file has passed its checks; until then its counts are 0 and its
// pointers null, which the accessors below rely on.
DebugInfo s_debug;

constexpr uint32_t kDBGI = ChunkId("DBGI");
constexpr uint32_t kSCPT = ChunkId("SCPT");
constexpr uint32_t kINST = ChunkId("INST");
constexpr uint32_t kSHDF = ChunkId("SHDF");

// Calls `check` on every non-zero entry of a resource list.
template <typename Check>
bool CheckList(CImageReader& reader, const ContainerChunk& chunk, uint32_t* count, Check check)
{
    // Added in 64 bits, so a large offset and size cannot wrap round to a small end.
    const uint64_t end = static_cast<uint64_t>(chunk.offset) + chunk.size;
    if (!reader.List(chunk.offset, end, 4, count, "list"))
        return false;
    for (uint32_t i = 0; i < *count; ++i) {
        reader.SetEntry(i);
        // The list starts with its u32 count, so entry 2 is read at chunk offset + 12.
        const uint32_t entry = reader.U32At(chunk.offset + 4 + 4 * static_cast<size_t>(i));
        if (entry != 0 && !check(entry))
            return false;
    }
    reader.SetEntry(-1);
    return true;
}

// A line table: u32 w, then w words read as w / 2 records {code offset, text position}.
bool CheckLineTable(CImageReader& reader, uint32_t entry)
{
    uint32_t words = 0;
    if (!reader.U32(entry, &words, "line table"))
        return false;
    if (words % 2 != 0)
        return reader.Fail("%u words are not a whole number of 2-word records", words);
    // Example: w = 6 gives 3 records, which take 24 bytes after the 4-byte count.
    return reader.Check(static_cast<uint64_t>(entry) + 4, static_cast<uint64_t>(words) * 4, "line table");
}

// A source entry: u32 offset of the text in this file.
bool CheckSource(CImageReader& reader, uint32_t entry)
{
    uint32_t text = 0;
    const char* source = nullptr;
    return reader.U32(entry, &text, "source entry") && reader.String(text, &source, "source text");
}

// A shader's files: two offsets of texts in this file, 0 for none.
bool CheckShaderFiles(CImageReader& reader, uint32_t entry)
{
    // Covers both offset words at once, so the plain reads in the loop stay inside the image.
    if (!reader.Check(entry, 8, "shader files"))
        return false;
    for (uint64_t stage = 0; stage < 2; ++stage) {
        const char* file = nullptr;
        if (!reader.String(reader.U32At(entry + 4 * stage), &file, "shader file"))
            return false;
    }
    return true;
}

// Stores a chunk's place in `info` only after its content has passed. An id not listed here is
// accepted and leaves no trace, and a repeated chunk replaces the earlier one.
bool ReadDebugChunk(CImageReader& reader, const ContainerChunk& chunk, DebugInfo* info)
{
    uint8_t* payload = reader.Base() + chunk.offset;
    uint32_t count = 0;
    if (chunk.id == kDBGI) {
        if (!CheckList(reader, chunk, &count, [&](uint32_t entry) { return CheckLineTable(reader, entry); }))
            return false;
        // The line and source payloads are kept with their leading count and full size, unlike the
        // two kinds below, which are kept from the first entry on.
        info->lines = payload;
        info->linesSize = chunk.size;
    } else if (chunk.id == kSCPT) {
        if (!CheckList(reader, chunk, &count, [&](uint32_t entry) { return CheckSource(reader, entry); }))
            return false;
        info->sources = payload;
        info->sourcesSize = chunk.size;
    } else if (chunk.id == kINST) {
        // The entries are plain values here and are not followed as offsets, so only the room for
        // them is checked.
        if (!reader.List(chunk.offset, static_cast<uint64_t>(chunk.offset) + chunk.size, 4, &count, "entries"))
            return false;
        info->instances = payload + 4;
        info->instanceCount = count;
    } else if (chunk.id == kSHDF) {
        if (!CheckList(reader, chunk, &count, [&](uint32_t entry) { return CheckShaderFiles(reader, entry); }))
            return false;
        info->shaderFiles = payload + 4;
        info->shaderCount = count;
    }
    return true;
}

}  // namespace

bool Runner_LoadDebugInfo(uint8_t* image, size_t size)
{
    // Dropping the old state first means that a failure further down leaves no debug information
    // at all, not that of the file before.
    Runner_ClearDebugInfo();
    CImageReader reader(image, size, "debug information");
    std::vector<ContainerChunk> chunks;
    if (!Container_Read(reader, &chunks))
        return false;
    // Collected in a local, so a fault in a late chunk cannot leave half a file in s_debug.
    DebugInfo info;
    info.base = image;
    info.size = size;
    for (const ContainerChunk& chunk : chunks) {
        char id[5];
        ChunkId_Text(chunk.id, id);
        DebugConsole.Output("Process Chunk: %s   %d\n", id, static_cast<int32_t>(chunk.size));
        // An empty chunk has not even a count to read, so it is passed over and not treated as
        // damage.
        if (chunk.size == 0)
            continue;
        reader.SetChunk(chunk.id);
        if (!ReadDebugChunk(reader, chunk, &info)) {
            DebugConsole.Output("The debug information is ignored\n");
            return false;
        }
    }
    s_debug = info;
    Runner_ReapplyDebugInfo();
    return true;
}

void Runner_ClearDebugInfo()
{
    s_debug = DebugInfo{};
    Code_SetDebugImage(nullptr, 0);
}

// Hands the kept tables to the code module again without rechecking them; does nothing while no
// file is loaded. The image goes first, then whichever of the two tables the file had.
void Runner_ReapplyDebugInfo()
{
    if (s_debug.base == nullptr)
        return;
    Code_SetDebugImage(s_debug.base, s_debug.size);
    if (s_debug.lines != nullptr)
        Code_SetDebugLines(s_debug.lines, s_debug.linesSize);
    if (s_debug.sources != nullptr)
        Code_SetDebugSources(s_debug.sources, s_debug.sourcesSize);
}

uint32_t Runner_DebugInstanceCount()
{
    return s_debug.instanceCount;
}

// An index past the end gives 0, which a caller cannot tell from a stored 0 without asking for the
// count.
uint32_t Runner_DebugInstance(uint32_t index)
{
    if (index >= s_debug.instanceCount)
        return 0;
    uint32_t value;
    // Copied bytewise because nothing here guarantees that the payload is aligned for a uint32_t.
    std::memcpy(&value, s_debug.instances + 4 * static_cast<size_t>(index), sizeof value);
    return value;
}

// Follows two offsets: the shader's entry, then the stage's text. For shader 2 and stage 1 the
// entry offset is read 8 bytes into the list and the text offset 4 bytes into that entry. Neither
// is tested for range again, as CheckShaderFiles did so at load.
const char* Runner_DebugShaderFile(uint32_t shader, int32_t stage)
{
    if (shader >= s_debug.shaderCount || stage < 0 || stage > 1)
        return nullptr;
    uint32_t entry = 0, text = 0;
    std::memcpy(&entry, s_debug.shaderFiles + 4 * static_cast<size_t>(shader), sizeof entry);
    if (entry == 0)
        return nullptr;
    std::memcpy(&text, s_debug.base + entry + 4 * static_cast<size_t>(stage), sizeof text);
    return text != 0 ? reinterpret_cast<const char*>(s_debug.base + text) : nullptr;
}
