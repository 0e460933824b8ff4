// "EXTN": the extension packages of game.json's "extensions". A native file's shared object and
// an other file are copied beside the data file; each function of a script file becomes a script
// of its own, named after the function, with the text of its "#define" block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Extension/Extension_Package.h"

namespace packgame {

class CPackContext;
class CPackObject;

struct SPackExtensionFunction {
    std::string name;
    std::string external;
    int32_t id = 0;
    int32_t argCount = -1;
    std::vector<int32_t> types;  // EXTENSION_TYPE_STRING or EXTENSION_TYPE_REAL
    int32_t returnType = EXTENSION_TYPE_REAL;
    int32_t callKind = EXTENSION_CALL_CDECL;
};

struct SPackExtensionFile {
    std::string name;  // as the data file names it (a native ".dll" name as given)
    int32_t kind = 0;  // EXTENSION_FILE_NATIVE, _SCRIPT or _OTHER
    std::string init;
    std::string final;
    std::vector<SPackExtensionFunction> functions;
};

struct SPackExtensionPackage {
    std::string name;
    std::string folder;
    std::string className;
    std::vector<SPackExtensionFile> files;
};

// A script made of a script file's function.
struct SPackExtensionScript {
    std::string name;
    std::string source;
    std::string key;
};

struct SPackExtensions {
    std::vector<SPackExtensionPackage> packages;
    std::vector<SPackExtensionScript> scripts;
    int32_t highestId = 0;
};

// Reads "extensions" (after the resource names are collected): the script-file functions join
// the script names, the files to copy join the files written beside the data file.
bool Pack_ReadExtensions(CPackContext& ctx, CPackObject& top);
// Writes the "EXTN" chunk when the game has packages.
void Pack_WriteExtensions(CPackContext& ctx);
// The name of extension function `id` (an id, not a function id) of the game's packages.
bool Pack_ExtensionFunctionName(const CPackContext& ctx, int32_t id, std::string* name);
// Puts the game's packages where the compiler looks calls up, for as long as it lives.
class CPackExtensionNames {
public:
    explicit CPackExtensionNames(const CPackContext& ctx);
    ~CPackExtensionNames();
    CPackExtensionNames(const CPackExtensionNames&) = delete;
    CPackExtensionNames& operator=(const CPackExtensionNames&) = delete;
};


}  // namespace packgame
