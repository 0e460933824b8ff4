// The two slot tables of the file builtins, their shutdown and the path rules of their opens.
#include "Function/Function_FileSlotTables.h"

#include <array>
#include <cstring>

#include "Base/Base_Console.h"
#include "Code/Code_Error.h"
#include "Function/Function_DataInterface.h"
#include "LoadSave/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_FileDirectory.h"
#include "Support/Support_ShownText.h"

namespace {

// Keeps the files that scripts have open in two fixed tables and does the work their opens and
// closes share. An open takes a free id, has the script's name resolved by File_ReadPath or
// File_WritePath, and fills the slot with memory or a stream. Closing a slot goes through
// File_CloseStream, which also puts a replacement file in place. A slot counts as free by inUse or
// state alone, so an open that succeeds has to set it.
std::array<BinaryFileSlot, FILE_SLOT_COUNT> s_binarySlots;
std::array<TextFileSlot, FILE_SLOT_COUNT> s_textSlots;

template <typename Slot, typename IsFree> int32_t FirstFreeSlot(std::array<Slot, FILE_SLOT_COUNT>& slots, IsFree isFree)
{
    // Index 0 is skipped, which keeps text slot 0 for the single file. The scan does not mark the
    // slot it finds, so two calls with no open between them give the same id.
    for (int32_t id = 1; id < FILE_SLOT_COUNT; ++id) {
        if (isFree(slots[id]))
            return id;
    }
    Error_ShowAction("Cannot open another file (maximum exceeded).", false);
    return -1;
}

}  // namespace

void File_CloseStream(CFileStream& stream, const std::string& path, CFileReplacement* replacement)
{
    bool failed = false;
    if (stream != nullptr) {
        // Ownership is released first, so the deleter cannot close the stream a second time.
        // ferror has to be asked before fclose ends the stream, and fclose stands left of the ||
        // so that it runs even after an earlier write error.
        FILE* closing = stream.release();
        failed = ferror(closing) != 0;
        failed = fclose(closing) != 0 || failed;
    }
    // This comes after fclose, which flushes the buffered bytes, so Commit works on a complete
    // temporary file.
    if (replacement != nullptr && *replacement != nullptr) {
        // A failed write leaves the file as it was: the temporary file goes with the writer.
        failed = failed || (*replacement)->Commit() != 0;
        replacement->reset();
    }
    if (failed)
        DebugConsole.Output("Error writing file %s\n", Support_ShownText(path).c_str());
}

bool File_OpenReplacing(const std::string& path, const char* mode, CFileStream* stream, CFileReplacement* replacement)
{
    auto writer = std::make_unique<CWholeFileWriter>(path);
    stream->reset(writer->OpenStream(mode));
    if (*stream == nullptr)
        return false;
    *replacement = std::move(writer);
    return true;
}

void File_TurnStream(FILE* stream, FileDirection* last, FileDirection next)
{
    // A seek by 0 keeps the position and only satisfies the C library. For Read, Read, Write it
    // happens once, before the Write; the first operation on a stream needs none.
    if (*last != FileDirection::None && *last != next)
        fseek(stream, 0, SEEK_CUR);
    *last = next;
}

void BinaryFileSlot::Close()
{
    // The path is still needed here for the error report, so it is cleared only afterwards. On a
    // slot that was never opened this does nothing.
    File_CloseStream(stream, path, &replacement);
    memory.reset();
    path.clear();
    name.clear();
    mode = FILE_BIN_READ;
    last = FileDirection::None;
    inUse = false;
}

void TextFileSlot::Close()
{
    File_CloseStream(stream, name, &replacement);
    reader.reset();
    name.clear();
    state = FILE_TEXT_FREE;
}

void File_InitBinaryTable()
{
    for (BinaryFileSlot& slot : s_binarySlots)
        slot.Close();
}

void File_InitTextTable()
{
    for (TextFileSlot& slot : s_textSlots)
        slot.Close();
}

// Text slots and the single file too: what was written reaches the disk at any orderly end.
void File_CloseAll()
{
    File_InitBinaryTable();
    File_InitTextTable();
}

BinaryFileSlot* File_BinarySlot(int32_t id)
{
    return id >= 1 && id < FILE_SLOT_COUNT ? &s_binarySlots[id] : nullptr;
}

TextFileSlot* File_TextSlot(int32_t id)
{
    // Id 0 passes here, unlike in File_BinarySlot, so builtins meant for 1..31 have to refuse it
    // themselves.
    return id >= 0 && id < FILE_SLOT_COUNT ? &s_textSlots[id] : nullptr;
}

int32_t File_FreeBinarySlot()
{
    return FirstFreeSlot(s_binarySlots, [](const BinaryFileSlot& slot) { return !slot.inUse; });
}

int32_t File_FreeTextSlot()
{
    return FirstFreeSlot(s_textSlots, [](const TextFileSlot& slot) { return slot.state == FILE_TEXT_FREE; });
}

std::string File_ReadPath(const char* name)
{
    if (name == nullptr)
        return "";
    if (LoadSave_SaveFileExists(name))
        return LoadSave_SavePath(name);
    if (LoadSave_BundleFileExists(name))
        return LoadSave_BundlePath(name);
    return "";
}

std::string File_WritePath(const char* name, bool copyFromGame)
{
    if (name == nullptr)
        return "";
    std::string path = LoadSave_SavePath(name);
    if (path.empty())
        return "";
    File_CreateDirectoryFor(path.c_str());
    // An existing save file is never overwritten by the game's copy, so earlier appends survive.
    if (copyFromGame && !LoadSave_SaveFileExists(name) && LoadSave_BundleFileExists(name)) {
        size_t size = 0;
        void* bytes = LoadSave_ReadBundleFile(name, &size);
        const bool copied = bytes != nullptr && LoadSave_WriteSaveFile(name, bytes, size);
        MEM_FREE(bytes);
        if (!copied) {
            DebugConsole.Output("Error copying %s into the save folder\n", Support_ShownText(name).c_str());
            return "";
        }
    }
    return path;
}

CFileMemory File_LoadMemory(const std::string& path, bool text)
{
    if (path.empty())
        return nullptr;
    size_t size = 0;
    void* bytes = LoadSave_ReadWholeFile(path.c_str(), &size);
    if (bytes == nullptr)
        return nullptr;
    CFileMemory file(new LoadSaveFile);
    file->contents = CLoadSaveContents(bytes, size);
    MEM_FREE(bytes);
    file->textMode = text ? 1 : 0;
    // The size test keeps memcmp inside the data. A text file of 5 bytes that starts with the
    // signature is read from offset 3, leaving 2 bytes; outside text mode all 5 are read.
    if (text && size >= 3 && memcmp(file->contents.Data(), "\xEF\xBB\xBF", 3) == 0)
        file->contents.Seek(0, 3);
    return file;
}

CFileMemory File_MemoryFromText(const std::string& text)
{
    CFileMemory file(new LoadSaveFile);
    file->contents = CLoadSaveContents(text.data(), text.size());
    file->textMode = 1;
    return file;
}
