// The extension packages of the game: the table read from the data file, their preparation into
// id tables, the lookups of the compiler and the calls of both interpreters. An extension function
// is addressed by its id (as a function id of the script engine: id + 500000).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Extension/Extension_Package.h"

struct ScriptValue;
class CGameInstance;

// Kinds of the prepared ids.
constexpr int32_t EXTENSION_KIND_NATIVE = 0;
constexpr int32_t EXTENSION_KIND_CODE = 1;
constexpr int32_t EXTENSION_KIND_OTHER = 2;

// Reads the extension chunk (payload of `size` bytes inside the image of `imageSize` bytes) into
// the package table. A damaged chunk (an offset or a count past the image, an id below 0 or above
// EXTENSION_MAX_ID, an argument or result kind other than string and real) is refused with one
// debug-console line naming what is wrong, leaves no package and answers false.
bool ReadExtensionChunk(const uint8_t* payload, size_t size, const uint8_t* image, size_t imageSize);
// Replaces the package table (a slot may be nullptr); for the reader and tests.
void Extension_SetPackages(std::vector<std::unique_ptr<CExtensionPackage>> packages);
// The package table, in chunk order (dropped and empty slots are nullptr).
const std::vector<std::unique_ptr<CExtensionPackage>>& Extension_Packages();
// Drops the "ZukaWorks" packages, builds the id tables, binds every native function and compiles
// every script-file function that carries code. A compile error is shown as fatal and the answer
// is false.
bool Extension_Prepare();
// Forgets every package and id table (before a data file is read).
void Extension_ClearPackages();
// The same, and every native definition and library too (a test's end).
void Extension_Reset();

// The id of the first function named exactly `name` over the packages in order, or -1.
int32_t Extension_PackageFindFunction(const char* name);
// The argument count of id `id`: 0 or more, -1 any, -100 when no package has the id.
int32_t Extension_PackageArgCount(int32_t id);
// The name of the first function with id `id` whose name is not empty; "" when none.
const char* Extension_GetFunctionName(int32_t id);
// The prepared kind of `id` (EXTENSION_KIND_NATIVE for an id outside the tables) and its native
// definition index (-1 for none).
int32_t Extension_GetKind(int32_t id);
int32_t Extension_GetDllIndex(int32_t id);

// Calls function `id` with `argc` arguments (at most 16) into `result` (a real 0 from the caller).
// False for an id outside 0 .. the highest id; a native function with no definition answers 0. A
// function of script code runs with self and other and the arguments in the argument slots, the
// caller's slots kept; false when it has no instance to run for or fails (the last error text
// then reads "In extension function <name>: \n<error>").
bool Extension_PackageCall(int32_t id, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args,
                           ScriptValue* result);
