/*
 * Finds the bytecode, name, line table and source text of a code id inside the loaded game and
 * debug files. The loader registers each file before its chunks, because a chunk is checked
 * against the file it must lie in. Accepted chunks become offset lists, and Code_GetEntry follows
 * the offsets for one id and fills a view. Nothing is copied: lists and views point into the
 * loaded files, which must outlive their use.
 */
#include "Code/Code_DataFile.h"

#include <cstdint>

#include "Base/Base_Console.h"

namespace {

struct FileSpan {
    uint8_t* data = nullptr;
    size_t size = 0;
};

// A resource-style list inside a file: u32 count then count u32 offsets.
struct OffsetList {
    // Points at the first offset, just past the count. The offsets are read bytewise through
    // Code_ReadU32, so they need no alignment.
    const uint8_t* words = nullptr;
    uint32_t count = 0;
};

FileSpan s_image;
FileSpan s_debug;
OffsetList s_code;
OffsetList s_lines;
OffsetList s_sources;
bool s_hasBytecode = false;

bool TakeList(const FileSpan& file, const uint8_t* payload, size_t size, OffsetList* list, const char* what)
{
    *list = OffsetList();
    // The list has already been cleared, so a refused chunk leaves it empty rather than with its
    // former content. The size test also keeps the count's read and the later size - 4 in range.
    if (file.data == nullptr || payload == nullptr || size < 4 ||
        !Code_SpanInside(file.data, file.size, payload, size)) {
        DebugConsole.Output("%s: the chunk lies outside its file and is ignored\n", what);
        return false;
    }
    const uint32_t count = Code_ReadU32(payload);
    // Dividing the room avoids multiplying a count read from the file. A chunk of 12 bytes has
    // room for (12 - 4) / 4 = 2 offsets, so a count of 3 is refused.
    if (static_cast<uint64_t>(count) > (size - 4) / 4) {
        DebugConsole.Output("%s: %u entries do not fit the chunk of %zu bytes; it is ignored\n", what, count, size);
        return false;
    }
    list->words = payload + 4;
    list->count = count;
    return true;
}

// Offset `id` of a list, 0 when the id is outside it.
uint32_t ListOffset(const OffsetList& list, int32_t id)
{
    // An id outside the list and an entry stored as 0 look the same to callers: both mean absent.
    if (id < 0 || static_cast<uint32_t>(id) >= list.count)
        return 0;
    return Code_ReadU32(list.words + static_cast<size_t>(id) * 4);
}

// The DBGI record of `id`: u32 w, then w words.
void ReadLineTable(int32_t id, CodeEntryView* view)
{
    const uint32_t offset = ListOffset(s_lines, id);
    if (offset == 0)
        return;
    if (static_cast<uint64_t>(offset) + 4 > s_debug.size) {
        DebugConsole.Output("Line table of code %d lies outside the debug file and is ignored\n", id);
        return;
    }
    // Widened to 64 bits before the multiplication, so a huge word count cannot wrap to a small
    // size. A count of 3 gives 12 bytes; the INT32_MAX limit keeps the later cast exact.
    const uint64_t bytes = static_cast<uint64_t>(Code_ReadU32(s_debug.data + offset)) * 4;
    if (bytes > INT32_MAX || offset + 4 + bytes > s_debug.size) {
        DebugConsole.Output("Line table of code %d does not fit the debug file and is ignored\n", id);
        return;
    }
    view->lineTable = s_debug.data + offset + 4;
    view->lineTableSize = static_cast<int32_t>(bytes);
}

// The debug SCPT entry of `id`: u32 offset (in the debug file) of the source text.
const char* ReadSource(int32_t id)
{
    // Two steps lead to the text: the list gives the place of a u32, and that u32 is the offset of
    // the text itself. Failures give nullptr without a console line.
    const uint32_t offset = ListOffset(s_sources, id);
    if (offset == 0)
        return nullptr;
    if (static_cast<uint64_t>(offset) + 4 > s_debug.size)
        return nullptr;
    return Code_FileText(s_debug.data, s_debug.size, Code_ReadU32(s_debug.data + offset));
}

}  // namespace

bool Code_SpanInside(const uint8_t* file, size_t size, const uint8_t* at, size_t length)
{
    if (file == nullptr || at == nullptr)
        return false;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(file);
    const uintptr_t start = reinterpret_cast<uintptr_t>(at);
    // Compares distances instead of computing at + length, which could wrap. In a file of 100
    // bytes, a span at 90 may have length 10 but not 11; an empty span at the very end is
    // accepted.
    return start >= begin && start - begin <= size && length <= size - (start - begin);
}

const char* Code_FileText(const uint8_t* file, size_t size, uint32_t offset)
{
    if (file == nullptr || offset == 0 || offset >= size)
        return nullptr;
    // The search stops at the end of the file, so a text whose terminator is missing is refused
    // instead of being read beyond it.
    const void* end = std::memchr(file + offset, 0, size - offset);
    return end != nullptr ? reinterpret_cast<const char*>(file + offset) : nullptr;
}

void Code_SetGameImage(uint8_t* image, size_t size)
{
    s_image.data = image;
    s_image.size = image != nullptr ? size : 0;
}

uint8_t* Code_GameImage()
{
    return s_image.data;
}

size_t Code_GameImageSize()
{
    return s_image.size;
}

bool Code_SetCodeChunk(uint8_t* payload, size_t size)
{
    // Needs Code_SetGameImage first. A valid chunk with no entries still marks the game as having
    // bytecode, and a refused one withdraws an earlier mark.
    s_hasBytecode = TakeList(s_image, payload, size, &s_code, "CODE");
    return s_hasBytecode;
}

void Code_SetDebugImage(uint8_t* image, size_t size)
{
    s_debug.data = image;
    s_debug.size = image != nullptr ? size : 0;
    // Both lists point into the previous debug file, so they are dropped and must be set again
    // after this call.
    s_lines = OffsetList();
    s_sources = OffsetList();
}

bool Code_SetDebugLines(uint8_t* payload, size_t size)
{
    return TakeList(s_debug, payload, size, &s_lines, "DBGI");
}

bool Code_SetDebugSources(uint8_t* payload, size_t size)
{
    return TakeList(s_debug, payload, size, &s_sources, "SCPT (debug)");
}

void Code_ResetDataFile()
{
    s_image = FileSpan();
    s_debug = FileSpan();
    s_code = OffsetList();
    s_lines = OffsetList();
    s_sources = OffsetList();
    s_hasBytecode = false;
}

bool Code_HasBytecode()
{
    return s_hasBytecode;
}

int32_t Code_EntryCount()
{
    // Ids are signed, so a larger count is capped at what an id can reach.
    return s_code.count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(s_code.count);
}

bool Code_GetEntry(int32_t id, CodeEntryView* view)
{
    *view = CodeEntryView();
    if (id < 0 || id >= Code_EntryCount())
        return false;
    const uint32_t offset = ListOffset(s_code, id);
    if (offset == 0)
        return false;
    // The entry's header takes 8 bytes, a u32 name offset and a u32 bytecode length, and must fit
    // before either is read.
    if (static_cast<uint64_t>(offset) + 8 > s_image.size) {
        DebugConsole.Output("Code entry %d lies outside the game data and is ignored\n", id);
        return false;
    }
    const uint8_t* entry = s_image.data + offset;
    const uint32_t length = Code_ReadU32(entry + 4);
    // With an entry at 100 and a length of 12, the bytecode fills bytes 108 to 119 and the image
    // needs at least 120 bytes.
    if (length % 4 != 0 || length > INT32_MAX || static_cast<uint64_t>(offset) + 8 + length > s_image.size) {
        DebugConsole.Output("Code entry %d has a bytecode length of %u that does not fit the game data; it is "
                            "ignored\n",
                            id, length);
        return false;
    }
    // The view is filled only after header and bytecode have passed. From here on a bad name, line
    // table or source leaves just its own fields empty.
    view->name = Code_FileText(s_image.data, s_image.size, Code_ReadU32(entry));
    view->bytecode = s_image.data + offset + 8;
    view->bytecodeSize = static_cast<int32_t>(length);
    ReadLineTable(id, view);
    view->source = ReadSource(id);
    return true;
}

const char* Code_ImageText(uint32_t offset)
{
    return Code_FileText(s_image.data, s_image.size, offset);
}
