// The stream form of an extension package.
#include "Extension/Extension_Stream.h"

#include <filesystem>
#include <memory>

#include "Base/Base_Console.h"
#include "Extension/Extension_Package.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_Random.h"
#include "Support/Support_ShownText.h"
#include "Support/Support_Stream.h"
#include "Support/Support_StreamZlib.h"
#include "Support/Support_TempFolder.h"

namespace {

// File kinds without contents in the stream form.
constexpr int32_t kFileWithoutContents = 3;

// Lets a unique_ptr release its stream through CStream_Delete, so the early returns of
// ReadContents need no cleanup of their own.
struct StreamDeleter {
    void operator()(CStream* stream) const { CStream_Delete(stream); }
};
using StreamPtr = std::unique_ptr<CStream, StreamDeleter>;

// Copies the text ReadString hands back and frees that block; a null result becomes an empty
// string.
std::string TakeString(CStream* stream)
{
    char* text = nullptr;
    stream->ReadString(&text);
    std::string taken = text != nullptr ? text : "";
    MEM_FREE(text);
    return taken;
}

// Strips bytes of value 32 or less from both ends; text of such bytes alone becomes empty. The
// unsigned cast matters: as a signed char, a UTF-8 byte of 128 or more would be negative and be
// stripped too.
std::string TrimmedText(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return text.substr(begin, end - begin);
}

// A count of records of at least 4 bytes each that the rest of the stream can hold.
bool ReadCount(CStream* stream, int32_t* count)
{
    *count = stream->ReadInteger();
    // With 11 bytes left, 11 / 4 is 2, so a count of 3 is refused before a loop makes records for
    // it.
    return *count >= 0 && *count <= (stream->GetSize() - stream->GetPosition()) / 4;
}

bool VersionIsRight(CStream* stream)
{
    return stream->ReadInteger() == EXTENSION_STREAM_VERSION;
}

// The fields have no tags, so each must be read in exactly this order, even one whose value is not
// kept.
bool ReadStreamFunction(CStream* stream, const std::string& packageName, CExtensionFunction* function)
{
    if (!VersionIsRight(stream))
        return false;
    function->name = TrimmedText(TakeString(stream));
    TakeString(stream);  // the stored external name gives way to the name
    // CutScript matches script blocks against this external name, so a nameless function answers
    // to a block named like the package.
    function->externalName = function->name.empty() ? packageName : function->name;
    function->callKind = stream->ReadInteger();
    function->id = stream->ReadInteger();
    function->argCount = stream->ReadInteger();
    // All sixteen type words are in the record whatever argCount says; reading only argCount of
    // them would shift every later field.
    for (int32_t& type : function->argTypes)
        type = stream->ReadInteger();
    // The seventeenth word stands where the return type is kept; the return type follows it.
    function->returnType = stream->ReadInteger();
    function->returnType = stream->ReadInteger();
    if (function->returnType != EXTENSION_TYPE_STRING && function->returnType != EXTENSION_TYPE_REAL)
        function->returnType = EXTENSION_TYPE_REAL;
    // With five or more arguments a stored string type is overridden: argCount 5 with types 1, 2,
    // 1 at the front ends up with 2 everywhere. Up to four arguments keep the types as read.
    if (function->argCount > 4) {
        for (int32_t& type : function->argTypes)
            type = EXTENSION_TYPE_REAL;
    }
    return true;
}

// Reads the file's own fields, then its counted functions, then its counted constants.
bool ReadStreamFile(CStream* stream, const std::string& packageName, CExtensionFile* file)
{
    int32_t count = 0;
    if (!VersionIsRight(stream))
        return false;
    file->fileName = TakeString(stream);
    file->kind = stream->ReadInteger();
    file->initFunction = TakeString(stream);
    file->finalFunction = TakeString(stream);
    if (!ReadCount(stream, &count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        file->functions.push_back(std::make_unique<CExtensionFunction>());
        // The record is in the list before it is read, so after a failure the list ends with a
        // partly filled function.
        if (!ReadStreamFunction(stream, packageName, file->functions.back().get()))
            return false;
    }
    if (!ReadCount(stream, &count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        if (!VersionIsRight(stream))
            return false;
        // The name is taken in a statement of its own because C++ does not fix the order in which
        // arguments are evaluated; two reads in one call could swap name and value.
        std::string name = TakeString(stream);
        file->constants.emplace_back(std::move(name), TakeString(stream));
    }
    return true;
}

// Clears all code first, so a function without a block ends up empty. If two blocks share a name
// the later one wins, and functions with the same external name each get the code.
void CutScript(const std::string& text, CExtensionFile* file)
{
    for (auto& function : file->functions)
        function->code.clear();
    for (const auto& [name, code] : Extension_SplitDefineBlocks(text)) {
        for (auto& function : file->functions) {
            if (function->externalName == name)
                function->code = code;
        }
    }
}

// The contents of the package's files, each a compressed sub-stream of the unscrambled rest.
bool ReadContents(CStream* stream, CExtensionPackage* package)
{
    StreamPtr contents(new CStream());
    contents->CopyFromStream(stream, stream->GetSize() - stream->GetPosition());
    contents->SetPosition(0);
    // The seed must be read before the substitution that needs it, and the substitution starts at
    // byte 4, just behind it.
    const int32_t seed = contents->ReadInteger();
    contents->ApplySubstitution(seed, 4, -1);
    // Files are written only under the program's own temporary folder.
    char* temporary = Support_GetTempFolder();
    const std::string base = temporary != nullptr ? temporary : "";
    MEM_FREE(temporary);
    // An empty base would turn the path below into a folder at the root of the file system.
    if (base.empty())
        return false;
    const std::string folder = base + "/" + package->folderName;
    // The folder is made only when the first file is about to be written, so a package of script
    // files alone leaves none behind.
    bool made = false;
    for (auto& file : package->files) {
        // Such a file has no sub-stream; inflating here would take the contents of the next file.
        if (file->kind == kFileWithoutContents)
            continue;
        // Each call takes the next sub-stream, so the loop has to follow the order of the file
        // records.
        StreamPtr bytes(ZDecompressStream(contents.get()));
        if (bytes == nullptr)
            return false;
        if (file->kind == EXTENSION_FILE_SCRIPT) {
            CutScript(std::string(reinterpret_cast<const char*>(bytes->GetData()), static_cast<size_t>(bytes->GetSize())),
                      file.get());
            // Script text stays in memory, so its file name never becomes part of a path and is
            // not checked.
            continue;
        }
        if (!Extension_IsPlainName(file->fileName)) {
            DebugConsole.Output("Extension file name %s refused\n", Support_ShownText(file->fileName).c_str());
            return false;
        }
        if (!made) {
            // The error_code form reports a file system error without throwing.
            std::error_code error;
            std::filesystem::create_directories(folder, error);
            made = true;
        }
        bytes->SetPosition(bytes->GetSize());
        if (!bytes->SaveToFile((folder + "/" + file->fileName).c_str()))
            return false;
    }
    return true;
}

}  // namespace

bool Extension_LoadPackageFromStream(CStream* stream, CExtensionPackage* package)
{
    *package = CExtensionPackage();
    package->folderName = "temp" + std::to_string(Random_Int(999));
    // The reset comes before this test, so even a null stream leaves an empty package with a
    // generated folder name.
    if (stream == nullptr || !VersionIsRight(stream))
        return false;
    package->name = TakeString(stream);
    const std::string folder = TakeString(stream);
    // The folder is made under the temporary folder: only a plain name is taken.
    if (Extension_IsPlainName(folder))
        package->folderName = folder;
    package->className = TakeString(stream);
    int32_t count = 0;
    if (!ReadCount(stream, &count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        package->files.push_back(std::make_unique<CExtensionFile>());
        if (!ReadStreamFile(stream, package->name, package->files.back().get()))
            return false;
    }
    // The contents come last because handling them needs the kind, name and functions of the files
    // read above.
    return ReadContents(stream, package);
}

// Cuts the text into lines, then groups them. "#define f\r\na\n\nb" gives the lines "#define f",
// "a", "" and "b", and so one block {"f", "a\n\nb"}.
std::vector<std::pair<std::string, std::string>> Extension_SplitDefineBlocks(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    // Only an unfinished last line is added here; text ending in a line end gains no extra empty
    // line.
    if (!line.empty())
        lines.push_back(line);
    std::vector<std::pair<std::string, std::string>> blocks;
    bool first = true;
    for (const std::string& each : lines) {
        // The word counts only at the very start of a line; an indented one is ordinary block
        // text. A line shorter than seven characters simply compares unequal.
        if (each.compare(0, 7, "#define") == 0) {
            blocks.emplace_back(TrimmedText(each.substr(7)), "");
            first = true;
        } else if (!blocks.empty()) {
            // A flag is used instead of testing for empty text, so that a leading empty line
            // survives: "" then "a" gives "\na".
            if (!first)
                blocks.back().second += "\n";
            blocks.back().second += each;
            first = false;
        }
    }
    return blocks;
}
