// The records of extension packages: a package holds files, a file holds functions. A function of
// a native file is a routine of a shared object; a function of a script file runs as a script;
// functions of other files run nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

constexpr int32_t EXTENSION_FILE_NATIVE = 1;
constexpr int32_t EXTENSION_FILE_SCRIPT = 2;
constexpr int32_t EXTENSION_FILE_OTHER = 4;
// Argument and return types of a function as the data file stores them.
constexpr int32_t EXTENSION_TYPE_STRING = 1;
constexpr int32_t EXTENSION_TYPE_REAL = 2;
// The call kind of the cdecl convention; any other is stdcall.
constexpr int32_t EXTENSION_CALL_CDECL = 12;
constexpr int32_t EXTENSION_MAX_ARGUMENTS = 16;
// The highest function id a data file may give; a higher one (or a negative one) refuses the chunk.
constexpr int32_t EXTENSION_MAX_ID = 65535;
// A package in this folder is dropped when the game is prepared.
constexpr const char* EXTENSION_DROPPED_FOLDER = "ZukaWorks";

// A file or folder name that stays where it is put: not empty, no separator, not "." or "..".
bool Extension_IsPlainName(const std::string& name);

class CExtensionFunction {
public:
    std::string name;
    std::string externalName;
    int32_t callKind = 0;
    int32_t id = -1;
    int32_t argCount = -1;
    int32_t argTypes[EXTENSION_MAX_ARGUMENTS] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    int32_t returnType = EXTENSION_TYPE_REAL;
    std::string code;
};

class CExtensionFile {
public:
    std::string fileName;
    int32_t kind = 0;
    std::string initFunction;
    std::string finalFunction;
    std::vector<std::unique_ptr<CExtensionFunction>> functions;
    // Constants (name, value text) defined when the game is prepared.
    std::vector<std::pair<std::string, std::string>> constants;

    // The first function named exactly `name`, or nullptr.
    CExtensionFunction* FindFunction(const char* name) const;
};

class CExtensionPackage {
public:
    std::string name;
    std::string folderName;
    std::string className;
    std::vector<std::unique_ptr<CExtensionFile>> files;

    // The first function (files and functions in order) named exactly `name`, or nullptr.
    CExtensionFunction* FindFunction(const char* name) const;
    // The first function (files and functions in order) with `id`, or nullptr.
    CExtensionFunction* FindFunctionById(int32_t id) const;
};
