// "EXTN": the extension packages, their files and functions, ids counted from 1 in the order listed.
#include "packgame/Pack_Extensions.h"

#include <memory>

#include <json-c/json.h>

#include "Extension/Extension_Dll.h"
#include "Extension/Extension_Main.h"
#include "Extension/Extension_Stream.h"
#include "packgame/Pack_Context.h"
#include "packgame/Pack_Json.h"
#include "Support/Support_ShownText.h"

namespace packgame {

namespace {

// The stdcall kind as the data file stores it (the run-time takes any kind but cdecl's as stdcall).
constexpr int32_t kCallStdcall = 11;

// An ELF shared object: the magic and the object type 3 (ET_DYN).
bool IsSharedObject(const std::vector<uint8_t>& bytes)
{
    // The size test comes first, so that the reads up to index 17 stay inside the buffer. The type
    // is a two-byte field with its low byte first, so a big-endian library, which stores 0 and
    // then 3 here, does not pass.
    return bytes.size() >= 18 && bytes[0] == 0x7F && bytes[1] == 'E' && bytes[2] == 'L' && bytes[3] == 'F' &&
           bytes[16] == 3 && bytes[17] == 0;
}

// Turns the JSON of "extensions" into an SPackExtensions by descending from package to file to
// function. One reader must serve the whole list, because the id counter and the collected scripts
// live in the shared output. A false return ends the read at once with entries left half filled,
// so the output is only usable when every call returned true.
class CExtensionReader {
public:
    CExtensionReader(CPackContext& ctx, SPackExtensions& out) : m_ctx(ctx), m_out(out) {}

    // Builds the package in a local and appends it only after all its files have been read.
    // Scripts and ids of its functions go into m_out earlier, while the files are being read.
    bool Package(CPackObject& entry)
    {
        SPackExtensionPackage package;
        json_object* files = nullptr;
        if (!entry.CheckKeys({"name", "folder", "class", "files"}) || !entry.String("name", package.name, true) ||
            !entry.String("class", package.className) || !entry.Array("files", files))
            return false;
        package.folder = package.name;
        // The folder was preset to the package's name, which therefore stands when "folder" is not
        // given.
        if (!entry.String("folder", package.folder))
            return false;
        // A package without "files" counts as one with an empty list and is accepted.
        const size_t count = files != nullptr ? json_object_array_length(files) : 0;
        for (size_t i = 0; i < count; ++i) {
            CPackObject file(m_ctx, json_object_array_get_idx(files, i), Pack_ElementKey(entry.Key("files"), i));
            package.files.emplace_back();
            // The reference to the new last element stays valid during File, since nothing else
            // grows package.files until the next turn of the loop.
            if (!file.Valid() || !File(file, package.files.back()))
                return false;
        }
        m_out.packages.push_back(std::move(package));
        return true;
    }

private:
    // The steps depend on each other: the kind decides how Contents treats the file, and the
    // blocks that Contents cuts out must be there before the functions of a script file are read.
    bool File(CPackObject& entry, SPackExtensionFile& file)
    {
        std::string kind;
        json_object* functions = nullptr;
        if (!entry.CheckKeys({"file", "kind", "init", "final", "functions"}) ||
            !entry.String("file", file.name, true) || !entry.String("kind", kind, true) ||
            !entry.String("init", file.init) || !entry.String("final", file.final) ||
            !entry.Array("functions", functions))
            return false;
        if (kind == "native")
            file.kind = EXTENSION_FILE_NATIVE;
        else if (kind == "script")
            file.kind = EXTENSION_FILE_SCRIPT;
        else if (kind == "other")
            file.kind = EXTENSION_FILE_OTHER;
        else
            return m_ctx.Fail(entry.Key("kind"), Pack_Quoted(kind) + " is not \"native\", \"script\" or \"other\"");
        // Stays empty for native and other files; only ScriptOf looks into it.
        std::vector<std::pair<std::string, std::string>> blocks;
        if (!Contents(entry, file, blocks))
            return false;
        const size_t count = functions != nullptr ? json_object_array_length(functions) : 0;
        for (size_t i = 0; i < count; ++i) {
            CPackObject function(m_ctx, json_object_array_get_idx(functions, i),
                                 Pack_ElementKey(entry.Key("functions"), i));
            file.functions.emplace_back();
            if (!function.Valid() || !Function(function, file, blocks, file.functions.back()))
                return false;
        }
        return true;
    }

    // Reads the file: a native one (".dll" read as ".so") and an other one are copied beside the
    // data file; a script one is cut into its "#define" blocks.
    bool Contents(CPackObject& entry, const SPackExtensionFile& file,
                  std::vector<std::pair<std::string, std::string>>& blocks)
    {
        // A plain file name of the game folder, which is also written beside the data file.
        const std::string name = file.kind == EXTENSION_FILE_NATIVE ? Extension_LibraryFileName(file.name) : file.name;
        // The test is made on the name that will be read and written, after a ".dll" has become
        // ".so", while the message shows the name the user wrote.
        if (!Extension_IsPlainName(name))
            return m_ctx.Fail(entry.Key("file"),
                              Pack_Quoted(file.name) + " is not a plain file name of the game folder");
        if (file.kind == EXTENSION_FILE_SCRIPT) {
            // Tested before the file is opened, so such a game gets this error whether or not the
            // script file exists.
            if (m_ctx.codeIds)
                return m_ctx.Fail(entry.Key("file"), "a compiled game cannot carry script files");
            std::string text;
            if (!m_ctx.ReadTextFile(entry.Key("file"), name, text))
                return false;
            blocks = Extension_SplitDefineBlocks(text);
            return true;
        }
        std::vector<uint8_t> bytes;
        if (!m_ctx.ReadFile(entry.Key("file"), name, bytes))
            return false;
        // Other files may hold any bytes; only a native one must look like a loadable library.
        if (file.kind == EXTENSION_FILE_NATIVE && !IsSharedObject(bytes))
            return m_ctx.Fail(entry.Key("file"), Pack_Quoted(name) + " is not an ELF shared object");
        // The copy carries the converted name, whereas file.name keeps the given one for the
        // chunk. The bytes are moved out here, so any further check on them belongs above this
        // line.
        m_ctx.streamedFiles.push_back({name, std::move(bytes)});
        return true;
    }

    // Fills one function from its entry. The defaults are set before the keys are read, so an
    // entry with just a name becomes a cdecl function that returns a real and whose external name
    // equals its name.
    bool Function(CPackObject& entry, const SPackExtensionFile& file,
                  const std::vector<std::pair<std::string, std::string>>& blocks, SPackExtensionFunction& function)
    {
        std::string returns = "real";
        std::string convention = "cdecl";
        if (!entry.CheckKeys({"name", "external", "args", "returns", "convention"}) ||
            !entry.String("name", function.name, true) || !entry.String("returns", returns) ||
            !entry.String("convention", convention))
            return false;
        // Has to follow the read of "name" and precede the read of "external", as it supplies the
        // default for the latter.
        function.external = function.name;
        if (!entry.String("external", function.external))
            return false;
        if (function.name.empty())
            return m_ctx.Fail(entry.Key("name"), "empty name");
        if (returns != "real" && returns != "string")
            return m_ctx.Fail(entry.Key("returns"), Pack_Quoted(returns) + " is not \"real\" or \"string\"");
        if (convention != "cdecl" && convention != "stdcall")
            return m_ctx.Fail(entry.Key("convention"), Pack_Quoted(convention) + " is not \"cdecl\" or \"stdcall\"");
        function.returnType = returns == "string" ? EXTENSION_TYPE_STRING : EXTENSION_TYPE_REAL;
        function.callKind = convention == "cdecl" ? EXTENSION_CALL_CDECL : kCallStdcall;
        // The counter runs on across files and packages: if the first package has two functions,
        // they get 1 and 2, and the first function of the next package gets 3. Adding or moving an
        // entry therefore renumbers the functions after it.
        function.id = ++m_out.highestId;
        if (file.kind == EXTENSION_FILE_NATIVE) {
            if (!NativeArguments(entry, function))
                return false;
        } else if (entry.Has("args")) {
            // Outside native files "args" is a plain count, not a list of types. Left out, it
            // leaves argCount at -1, the same value that may be written explicitly.
            int64_t count = -1;
            if (!entry.Int("args", count, -1, EXTENSION_MAX_ARGUMENTS))
                return false;
            function.argCount = static_cast<int32_t>(count);
        }
        // Comes last because it needs the final name and external name of the function.
        if (file.kind == EXTENSION_FILE_SCRIPT)
            return ScriptOf(entry, blocks, function);
        return true;
    }

    // Reads the "args" list of type names into function.types and sets argCount to its length, so
    // for a native function the two agree. A missing list means no arguments, giving 0 rather than
    // -1.
    bool NativeArguments(CPackObject& entry, SPackExtensionFunction& function)
    {
        json_object* args = nullptr;
        if (!entry.Array("args", args))
            return false;
        const size_t count = args != nullptr ? json_object_array_length(args) : 0;
        if (count > static_cast<size_t>(EXTENSION_MAX_ARGUMENTS))
            return m_ctx.Fail(entry.Key("args"), "more than 16 arguments");
        int32_t strings = 0;
        for (size_t i = 0; i < count; ++i) {
            json_object* type = json_object_array_get_idx(args, i);
            // json-c would turn a number or an object into text on request, so anything but a JSON
            // string is replaced by "", which the next test rejects.
            const char* text = json_object_is_type(type, json_type_string) ? json_object_get_string(type) : "";
            if (std::string(text) != "real" && std::string(text) != "string")
                return m_ctx.Fail(Pack_ElementKey(entry.Key("args"), i), "not \"real\" or \"string\"");
            const bool isString = std::string(text) == "string";
            strings += isString ? 1 : 0;
            function.types.push_back(isString ? EXTENSION_TYPE_STRING : EXTENSION_TYPE_REAL);
        }
        // The limit applies to all arguments together as soon as one is a string: five reals pass,
        // but four reals and one string do not.
        if (strings > 0 && count > static_cast<size_t>(DLL_MAX_STRING_CALL_ARGUMENTS))
            return m_ctx.Fail(entry.Key("args"), "string arguments with more than 4 arguments");
        function.argCount = static_cast<int32_t>(count);
        return true;
    }

    // The script of a script file's function: its "#define" block, under the function's name.
    bool ScriptOf(CPackObject& entry, const std::vector<std::pair<std::string, std::string>>& blocks,
                  const SPackExtensionFunction& function)
    {
        // The block is looked up by the external name and the script is stored under the
        // function's own name, so two functions may use the same block under different names. If a
        // name occurs in several blocks, the first one is taken.
        for (const auto& [name, text] : blocks) {
            if (name != function.external)
                continue;
            // Must be asked before AddName below, or the function would collide with itself. As
            // each accepted name is added, this also catches two script functions of the same
            // name, even in different packages.
            if (m_ctx.Find(EPackKind::Script, function.name) >= 0)
                return m_ctx.Fail(entry.Key("name"), Pack_Quoted(function.name) + " is also the name of a script");
            m_ctx.AddName(EPackKind::Script, function.name);
            m_out.scripts.push_back({function.name, text, entry.Where()});
            return true;
        }
        return m_ctx.Fail(entry.Key("external"),
                          "no \"#define " + Support_ShownText(function.external) + "\" block in the file");
    }

    // Both are references held for the reader's lifetime; the context and the output must outlive
    // it.
    CPackContext& m_ctx;
    SPackExtensions& m_out;
};

// Writes one function record. Nothing in the record labels its fields, so their order and width
// are the format and must not change.
void WriteFunction(CPackChunk& chunk, const SPackExtensionFunction& function)
{
    chunk.String(function.name);
    chunk.U32(static_cast<uint32_t>(function.id));
    chunk.I32(function.callKind);
    chunk.I32(function.returnType);
    chunk.String(function.external);
    chunk.U32(static_cast<uint32_t>(function.argCount));
    // A count of -1 goes out as 0xFFFFFFFF and is followed by no types at all.
    if (function.argCount >= 0) {
        // Functions of script and other files have a count but no types, so each missing type is
        // written as a real: "args": 3 yields three reals.
        for (int32_t i = 0; i < function.argCount; ++i)
            chunk.I32(i < static_cast<int32_t>(function.types.size()) ? function.types[static_cast<size_t>(i)]
                                                                      : EXTENSION_TYPE_REAL);
    }
}

}  // namespace

// Searches every function in turn; ids are unique, so the first match is the only one. When there
// is none, *name is left as it was.
bool Pack_ExtensionFunctionName(const CPackContext& ctx, int32_t id, std::string* name)
{
    if (!ctx.extensions)
        return false;
    for (const SPackExtensionPackage& package : ctx.extensions->packages) {
        for (const SPackExtensionFile& file : package.files) {
            for (const SPackExtensionFunction& function : file.functions) {
                if (function.id == id) {
                    *name = function.name;
                    return true;
                }
            }
        }
    }
    return false;
}

// Copies names, folders, kinds, ids and argument counts into the run-time's own package classes
// and hands over the ownership. External names, types and scripts are not carried across.
CPackExtensionNames::CPackExtensionNames(const CPackContext& ctx)
{
    std::vector<std::unique_ptr<CExtensionPackage>> packages;
    if (ctx.extensions) {
        for (const SPackExtensionPackage& source : ctx.extensions->packages) {
            auto package = std::make_unique<CExtensionPackage>();
            package->name = source.name;
            package->folderName = source.folder;
            for (const SPackExtensionFile& sourceFile : source.files) {
                auto file = std::make_unique<CExtensionFile>();
                file->kind = sourceFile.kind;
                for (const SPackExtensionFunction& sourceFunction : sourceFile.functions) {
                    auto function = std::make_unique<CExtensionFunction>();
                    function->name = sourceFunction.name;
                    function->id = sourceFunction.id;
                    function->argCount = sourceFunction.argCount;
                    file->functions.push_back(std::move(function));
                }
                package->files.push_back(std::move(file));
            }
            packages.push_back(std::move(package));
        }
    }
    // Called even when the game has no extensions, in which case the list handed over is empty.
    Extension_SetPackages(std::move(packages));
}

// The call does not say whose packages it removes, so the lifetimes of two such objects should not
// overlap.
CPackExtensionNames::~CPackExtensionNames()
{
    Extension_ClearPackages();
}

// Without "extensions" the context's pointer stays unset, which the writer and the lookups take as
// no extensions. An empty array does set it, to a list of no packages.
bool Pack_ReadExtensions(CPackContext& ctx, CPackObject& top)
{
    json_object* list = nullptr;
    if (!top.Array("extensions", list))
        return false;
    if (list == nullptr)
        return true;
    auto extensions = std::make_shared<SPackExtensions>();
    CExtensionReader reader(ctx, *extensions);
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
        CPackObject entry(ctx, json_object_array_get_idx(list, i), Pack_ElementKey("extensions", i));
        if (!entry.Valid() || !reader.Package(entry))
            return false;
    }
    // Published only after every entry was read, so a failed read never leaves a partial list in
    // the context. Script names and copied files were already added to the context along the way
    // and are not taken back.
    ctx.extensions = std::move(extensions);
    return true;
}

// Writes packages, files and functions as three nested lists. An inner list is begun only after
// the plain fields of its parent, and SetListEntry is called right before the data of the entry it
// stands for.
void Pack_WriteExtensions(CPackContext& ctx)
{
    if (!ctx.extensions)
        return;
    CPackChunk& chunk = ctx.Chunk("EXTN");
    const auto& packages = ctx.extensions->packages;
    const uint32_t first = chunk.BeginList(static_cast<uint32_t>(packages.size()));
    for (size_t p = 0; p < packages.size(); ++p) {
        chunk.SetListEntry(first, static_cast<uint32_t>(p));
        chunk.String(packages[p].folder);
        chunk.String(packages[p].name);
        chunk.String(packages[p].className);
        const auto& files = packages[p].files;
        const uint32_t firstFile = chunk.BeginList(static_cast<uint32_t>(files.size()));
        for (size_t f = 0; f < files.size(); ++f) {
            chunk.SetListEntry(firstFile, static_cast<uint32_t>(f));
            chunk.String(files[f].name);
            // The final name goes before the init name, the reverse of their order in
            // SPackExtensionFile; both are plain strings, so a swap would go unnoticed here.
            chunk.String(files[f].final);
            chunk.String(files[f].init);
            chunk.I32(files[f].kind);
            const auto& functions = files[f].functions;
            const uint32_t firstFunction = chunk.BeginList(static_cast<uint32_t>(functions.size()));
            for (size_t k = 0; k < functions.size(); ++k) {
                chunk.SetListEntry(firstFunction, static_cast<uint32_t>(k));
                WriteFunction(chunk, functions[k]);
            }
        }
    }
}

}  // namespace packgame
