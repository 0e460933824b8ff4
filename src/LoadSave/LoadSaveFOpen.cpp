/*
 * Gives the C-style file calls over an in-memory block. LoadSave_fopen loads the bytes or starts
 * an empty block, the calls in between move one shared position in it, and LoadSave_fclose saves
 * the block if the handle was opened for writing, then deletes the handle. A failed save therefore
 * shows up only in the answer of LoadSave_fclose.
 */
#include "LoadSave/LoadSaveFile.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Base/Base_Console.h"
#include "LoadSave/LoadSave.h"
#include "LoadSave/LoadSavePaths.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_ShownText.h"

namespace {

struct OpenMode {
    bool text = false;
    bool read = false;
    bool write = false;
    bool append = false;
};

// Unknown letters are passed over, so "rb+" reads and writes. "w+" sets no read flag and starts
// from an empty block, while "r+" loads the old bytes first. A null mode sets nothing, and the
// open then answers nullptr.
OpenMode ParseMode(const char* mode)
{
    OpenMode parsed;
    for (const char* c = mode; c != nullptr && *c != '\0'; ++c) {
        switch (*c) {
        case 't':
            parsed.text = true;
            break;
        case 'r':
            parsed.read = true;
            break;
        case 'w':
        case '+':
            parsed.write = true;
            break;
        case 'a':
            parsed.write = parsed.append = parsed.read = true;
            break;
        default:
            break;
        }
    }
    return parsed;
}

// The file's bytes from the game folder, else from the save folder; nullptr when in neither.
std::unique_ptr<LoadSaveFile> ReadWhole(const char* name)
{
    size_t size = 0;
    void* block = LoadSave_ReadBundleFile(name, &size);
    if (block == nullptr)
        block = LoadSave_ReadSaveFile(name, &size);
    if (block == nullptr)
        return nullptr;
    auto file = std::make_unique<LoadSaveFile>();
    file->contents = CLoadSaveContents(block, size);
    // The contents hold their own copy of the bytes by now, so the block can go back to the memory
    // manager.
    MEM_FREE(block);
    return file;
}

// Bytes that may belong to a number as strtod reads it (digits, signs, point, exponent, hex,
// "inf", "nan(...)").
bool MayBeNumberByte(int byte)
{
    return isalnum(byte) || byte == '+' || byte == '-' || byte == '.' || byte == '_' || byte == '(' || byte == ')';
}

}  // namespace

LoadSaveFile* LoadSave_fopen(const char* name, const char* mode)
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    const OpenMode parsed = ParseMode(mode);
    std::unique_ptr<LoadSaveFile> file;
    if (parsed.read) {
        file = ReadWhole(name);
        if (file != nullptr && parsed.text && file->contents.Size() >= 3 &&
            memcmp(file->contents.Data(), "\xEF\xBB\xBF", 3) == 0)
            file->contents.Seek(0, 3);
    }
    if (parsed.write) {
        // Refused now rather than losing every write at the close.
        if (LoadSavePath_SaveFolder().empty()) {
            DebugConsole.Output("Error! no save folder, not writing '%s'\n", Support_ShownText(name).c_str());
            return nullptr;
        }
        // Asked only for the refusal: the handle keeps the name as given, and the path is resolved
        // again when the close saves.
        if (LoadSave_SavePath(name).empty())
            return nullptr;
        // Reached for "w", and for "r+" or "a" when neither folder has the file. Loaded bytes
        // without append keep the position at the start, so writes there overwrite and the rest of
        // the old bytes stays.
        if (file == nullptr)
            file = std::make_unique<LoadSaveFile>();
        else if (parsed.append)
            file->contents.Seek(2, 0);
        file->fileName = name;
        file->write = 1;
    }
    if (file != nullptr)
        file->textMode = parsed.text ? 1 : 0;
    return file.release();
}

bool LoadSave_fclose(LoadSaveFile* file)
{
    if (file == nullptr)
        return true;
    // A handle that does not write counts as saved. The handle is deleted even when the save
    // fails, so the caller cannot try again with it.
    const bool saved = !file->write || file->fileName.empty() || file->contents.Save(file->fileName.c_str());
    delete file;
    return saved;
}

int64_t LoadSave_ftell(const LoadSaveFile* file)
{
    return file != nullptr ? file->contents.Position() : 0;
}

int64_t LoadSave_fseek(LoadSaveFile* file, int64_t offset, int origin)
{
    return file != nullptr ? file->contents.Seek(origin, offset) : 0;
}

bool LoadSave_feof(const LoadSaveFile* file)
{
    return file == nullptr || file->contents.Position() >= file->contents.Size();
}

bool LoadSave_eoln(const LoadSaveFile* file)
{
    if (LoadSave_feof(file))
        return true;
    const int byte = file->contents.Peek();
    return byte == '\r' || byte == '\n';
}

int LoadSave_fgetc(LoadSaveFile* file)
{
    if (file == nullptr)
        return -1;
    const int byte = file->contents.Read();
    // Read stays put at the end, so the step past it is made here; each further call moves the
    // position one more.
    if (byte < 0)
        file->contents.Seek(1, 1);
    return byte;
}

// White space is skipped for good, even when no number follows, and is not counted in the answer.
// For "  12.5abc" the candidate is "12.5abc", strtod takes 4 characters, the answer is 4 and the
// position stands at "a".
int LoadSave_ReadReal(LoadSaveFile* file, double* value)
{
    if (value != nullptr)
        *value = 0.0;
    if (file == nullptr)
        return 0;
    CLoadSaveContents& contents = file->contents;
    for (int byte = contents.Peek(); byte >= 0 && isspace(byte); byte = contents.Peek())
        contents.Seek(1, 1);

    // The contents carry no terminator: strtod gets a terminated copy of the candidate bytes.
    std::string candidate;
    for (int64_t at = contents.Position(); at < contents.Size() && MayBeNumberByte(contents.Data()[at]); ++at)
        candidate += static_cast<char>(contents.Data()[at]);
    char* end = nullptr;
    const double number = strtod(candidate.c_str(), &end);
    const int used = static_cast<int>(end - candidate.c_str());
    if (used <= 0)
        return 0;
    contents.Seek(1, used);
    if (value != nullptr)
        *value = number;
    return used;
}

size_t LoadSave_fread(void* bytes, size_t elementSize, size_t count, LoadSaveFile* file)
{
    return file != nullptr ? file->contents.ReadBytes(bytes, elementSize, count) : 0;
}
