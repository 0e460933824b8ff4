// The reader of the extension chunk. Every offset is checked against the image, every count
// against the bytes left, every id against its range and every argument and result kind before
// anything is kept: a damaged chunk loads no package at all.
#include <cstdio>
#include <cstring>

#include "Base/Base_Console.h"
#include "Extension/Extension_Main.h"

namespace {

class CChunkWalk {
public:
    // Records are at least 16 bytes each in a sound chunk: entries shared many times over cannot
    // make more records than that, however the offsets repeat.
    CChunkWalk(const uint8_t* image, size_t size) : m_image(image), m_size(size), m_budget(size / 16 + 16) {}

    // One more package, file or function record.
    bool Take()
    {
        if (m_budget == 0)
            return Fail("more records than the file holds");
        --m_budget;
        return true;
    }

    bool U32(uint64_t offset, uint32_t* value, const char* what)
    {
        if (offset > m_size || m_size - offset < 4)
            return Fail(what);
        std::memcpy(value, m_image + offset, 4);
        return true;
    }
    // The text at `offset` (0: none, an empty text); it must end inside the image.
    bool Text(uint64_t offset, std::string* text, const char* what)
    {
        text->clear();
        if (offset == 0)
            return true;
        if (offset >= m_size)
            return Fail(what);
        const void* end = std::memchr(m_image + offset, 0, m_size - offset);
        if (end == nullptr)
            return Fail(what);
        text->assign(reinterpret_cast<const char*>(m_image + offset));
        return true;
    }
    // A count at `offset` followed by that many u32 words, all inside the image.
    bool Count(uint64_t offset, uint32_t* count, const char* what)
    {
        if (!U32(offset, count, what))
            return false;
        if ((m_size - offset - 4) / 4 < *count)
            return Fail(what);
        return true;
    }
    bool Fail(const char* what)
    {
        DebugConsole.Output("Extension chunk damaged (%s): the file is refused\n", what);
        return false;
    }

private:
    const uint8_t* m_image;
    size_t m_size;
    size_t m_budget;
};

bool ValidId(uint32_t id)
{
    return id <= static_cast<uint32_t>(EXTENSION_MAX_ID);
}

// An argument or result is a string or a real: any other kind would pass the routine a value of
// the wrong sort (a number where it reads a text pointer).
bool KnownKind(CChunkWalk& walk, const CExtensionFunction& function, const char* what, uint32_t kind)
{
    if (kind == static_cast<uint32_t>(EXTENSION_TYPE_STRING) || kind == static_cast<uint32_t>(EXTENSION_TYPE_REAL))
        return true;
    char reason[400];
    std::snprintf(reason, sizeof reason, "function '%.200s': %s kind %u is not string (1) or real (2)",
                  function.name.c_str(), what, kind);
    return walk.Fail(reason);
}

// The `count` records whose offsets follow `list` (checked by Count), each read by `read` into a
// new record; an offset of 0 gives a default record.
template <class Record, class Read>
bool ReadRecords(CChunkWalk& walk, uint64_t list, uint32_t count, std::vector<std::unique_ptr<Record>>* out, Read read)
{
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = 0;
        if (!walk.U32(list + 4 * static_cast<uint64_t>(i), &offset, "record list") || !walk.Take())
            return false;
        auto record = std::make_unique<Record>();
        if (offset != 0 && !read(walk, offset, record.get()))
            return false;
        out->push_back(std::move(record));
    }
    return true;
}

bool ReadFunction(CChunkWalk& walk, uint64_t entry, CExtensionFunction* function)
{
    uint32_t nameOffset = 0;
    uint32_t id = 0;
    uint32_t callKind = 0;
    uint32_t returnType = 0;
    uint32_t externalOffset = 0;
    uint32_t argCount = 0;
    if (!walk.U32(entry, &nameOffset, "function") || !walk.U32(entry + 4, &id, "function id") ||
        !walk.U32(entry + 8, &callKind, "call kind") || !walk.U32(entry + 12, &returnType, "return type") ||
        !walk.U32(entry + 16, &externalOffset, "external name") ||
        !walk.U32(entry + 20, &argCount, "argument count") || !walk.Text(nameOffset, &function->name, "name") ||
        !walk.Text(externalOffset, &function->externalName, "external name"))
        return false;
    if (!ValidId(id))
        return walk.Fail("function id out of range");
    if (!KnownKind(walk, *function, "result", returnType))
        return false;
    function->id = static_cast<int32_t>(id);
    function->callKind = static_cast<int32_t>(callKind);
    function->returnType = static_cast<int32_t>(returnType);
    // -1 (any number of arguments) has no types; any other count has that many.
    if (argCount == 0xFFFFFFFFu) {
        function->argCount = -1;
        return true;
    }
    uint32_t listed = 0;
    if (!walk.Count(entry + 20, &listed, "argument types"))
        return false;
    // Counts past the limit are kept (no call passes that many); their types beyond it are not.
    function->argCount = argCount > 0x7FFFFFFF ? -1 : static_cast<int32_t>(argCount);
    for (uint32_t i = 0; i < argCount && i < EXTENSION_MAX_ARGUMENTS; ++i) {
        uint32_t type = 0;
        if (!walk.U32(entry + 24 + 4 * static_cast<uint64_t>(i), &type, "argument type"))
            return false;
        char what[32];
        std::snprintf(what, sizeof what, "argument %u", i + 1);
        if (!KnownKind(walk, *function, what, type))
            return false;
        function->argTypes[i] = static_cast<int32_t>(type);
    }
    return true;
}

bool ReadFile(CChunkWalk& walk, uint64_t entry, CExtensionFile* file)
{
    uint32_t nameOffset = 0;
    uint32_t finalOffset = 0;
    uint32_t initOffset = 0;
    uint32_t kind = 0;
    uint32_t count = 0;
    if (!walk.U32(entry, &nameOffset, "file") || !walk.U32(entry + 4, &finalOffset, "file") ||
        !walk.U32(entry + 8, &initOffset, "file") || !walk.U32(entry + 12, &kind, "file kind") ||
        !walk.Count(entry + 16, &count, "function list") || !walk.Text(nameOffset, &file->fileName, "file name") ||
        !walk.Text(finalOffset, &file->finalFunction, "final function") ||
        !walk.Text(initOffset, &file->initFunction, "init function"))
        return false;
    file->kind = static_cast<int32_t>(kind);
    return ReadRecords(walk, entry + 20, count, &file->functions, ReadFunction);
}

bool ReadPackage(CChunkWalk& walk, uint64_t entry, CExtensionPackage* package)
{
    uint32_t folderOffset = 0;
    uint32_t nameOffset = 0;
    uint32_t classOffset = 0;
    uint32_t count = 0;
    if (!walk.U32(entry, &folderOffset, "package") || !walk.U32(entry + 4, &nameOffset, "package") ||
        !walk.U32(entry + 8, &classOffset, "package") || !walk.Count(entry + 12, &count, "file list") ||
        !walk.Text(folderOffset, &package->folderName, "folder name") ||
        !walk.Text(nameOffset, &package->name, "package name") ||
        !walk.Text(classOffset, &package->className, "class name"))
        return false;
    return ReadRecords(walk, entry + 16, count, &package->files, ReadFile);
}

}  // namespace

bool ReadExtensionChunk(const uint8_t* payload, size_t size, const uint8_t* image, size_t imageSize)
{
    Extension_SetPackages({});
    CChunkWalk walk(image, imageSize);
    if (payload == nullptr || image == nullptr || payload < image || static_cast<size_t>(payload - image) > imageSize ||
        size > imageSize - static_cast<size_t>(payload - image))
        return walk.Fail("the chunk lies outside the file");
    const uint64_t first = static_cast<uint64_t>(payload - image);
    uint32_t count = 0;
    if (!walk.Count(first, &count, "package list"))
        return false;
    std::vector<std::unique_ptr<CExtensionPackage>> packages;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = 0;
        walk.U32(first + 4 + 4 * static_cast<uint64_t>(i), &offset, "package list");
        if (!walk.Take())
            return false;
        if (offset == 0) {
            packages.push_back(nullptr);
            continue;
        }
        auto package = std::make_unique<CExtensionPackage>();
        if (!ReadPackage(walk, offset, package.get()))
            return false;
        packages.push_back(std::move(package));
    }
    Extension_SetPackages(std::move(packages));
    return true;
}
