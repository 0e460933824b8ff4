// Named constants: the builtin ones registered at start-up, those of the platform family and the
// game's own from its options. Later definitions shadow earlier ones: every lookup searches from
// the last entry to the first. Main thread only.
#pragma once

#include <cstdint>

#include "Value/Code_Value.h"

// Appends an entry holding copies of the name (nullptr leaves the entry nameless) and the value.
void Code_Constant_Add(const char* name, const ScriptValue* value);
void Code_Constant_AddReal(const char* name, double value);
void Code_Constant_AddString(const char* name, const char* text);
// Registers the builtin constants in order, then the platform family's.
void Code_Constant_Init();
int32_t Code_Constant_Count();
// Entry `index` in definition order: its name (nullptr for a nameless entry) and its value;
// nullptr for an index outside the table.
const char* Code_Constant_NameAt(int32_t index);
const ScriptValue* Code_Constant_ValueAt(int32_t index);

// True for a non-empty text of ASCII letters, digits and "_" that does not start with a digit.
bool Code_Constant_IsValidName(const char* text);
// Whether Code_Constant_Define takes `name`: once trimmed, a valid name.
bool Code_Constant_TakesName(const char* name);
// Defines one constant of the game under the trimmed name. Its value is the value text evaluated
// as a constant expression when a compiler exists; otherwise (or when the text is no constant
// expression) real 0, with a console warning. An invalid name shows the message box
// "Constant name <name>  is not valid." and answers false.
bool Code_Constant_Define(const char* name, const char* valueText);
// Defines the game's constants (name i, value text i) in order with Code_Constant_Define; stops
// at the first failure with false.
bool Code_Constant_Prepare(const char* const* names, const char* const* valueTexts, int32_t count);
// The same over the constants of the options chunk.
bool Code_Constant_Prepare();

// The value of the last constant whose name equals `name` ignoring ASCII case, or nullptr.
const ScriptValue* Code_Constant_Find(const char* name);
// Resolves a bare name: the index of an object, sprite, sound, audio asset, background, path,
// font, timeline, script, room or shader of exactly that name (in this order), else a copy of the last
// constant of exactly that name. False when nothing knows it (`out` is then released to real 0).
bool Code_Constant_Resolve(const char* name, ScriptValue* out);
// Frees every entry (shutdown).
void Code_Constant_Free();
// Frees the entries past the first `count` (constants defined for a while, such as a game's own
// while a tool compiles its code).
void Code_Constant_Truncate(int32_t count);

// Where resource names come from for Code_Constant_Resolve: by default the game's loaded tables.
// A tool that compiles a game without loading it answers the same names itself (nullptr restores
// the tables): the index of the first kind, in the order above, that has a resource of that name,
// or -1.
using CodeResourceLookup = int32_t (*)(const char* name);
void Code_Constant_SetResourceLookup(CodeResourceLookup lookup);
