// Scripts: named pieces of code that other code calls like functions (function id = index +
// 100000) and that builtins such as script_execute run by index. The script table is filled from
// the game data's "SCPT" chunk; Script_Prepare binds every script to its bytecode (or compiles its
// source) when the game is prepared. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Code/Code_Main.h"

class CScript {
public:
    CScript() = default;
    virtual ~CScript();
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;

    // Binds the script to its code: the compiled-code entry, a unit over its code id, or its
    // source compiled under "Script.<name>". A script without text counts as done.
    bool Compile();
    // The source text ("" when none).
    const char* GetText() const;

    CCode* code = nullptr;
    const CompiledCodeEntry* compiledEntry = nullptr;
    char* text = nullptr;        // owned source text, when the game brings no bytecode
    int32_t codeId = -1;         // when the game brings bytecode or compiled code
    const char* name = nullptr;  // the script table's copy of the name
};

// Reads a "SCPT" payload (u32 count, then count u32 image offsets of entries {u32 name offset,
// u32 code id or source offset}) lying in an image of `imageSize` bytes. Everything is checked
// first: a payload outside the image, a count the payload cannot hold, an entry outside the image
// or a name or source text without its terminator inside the image refuses the whole chunk with a
// console line and false, and the table is left as it was.
bool Script_LoadChunk(uint8_t* payload, size_t size, uint8_t* image, size_t imageSize);
// The chunk reader form, for the game image the code units were given (Code_SetGameImage).
bool Script_Load(uint8_t* payload, size_t size, uint8_t* image);

// Binds or compiles every script in index order. The first failure shows "COMPILATION ERROR in
// Script: %s\n%s" as a fatal error and answers false.
bool Script_Prepare();
// Runs script `index` with `argc` arguments outside the virtual machine's own calls. False for
// an index without a script, for more than 16 arguments (a run-time error) and when the script
// failed; the last error text then reads "In script <name>:\n<error>". The caller's argument
// slots are as before afterwards.
bool Script_Execute(int32_t index, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* result,
                    const ScriptValue* args);

// The scripts by index (an entry may be nullptr). Inline: every script call looks its script up.
struct ScriptTable {
    CScript** scripts;
    int32_t count;
};
extern ScriptTable g_ScriptTable;

inline CScript* Script_GetScript(int32_t index)
{
    return index >= 0 && index < g_ScriptTable.count ? g_ScriptTable.scripts[index] : nullptr;
}
bool Script_Exists(int32_t index);
// The name, "<undefined>" for an index without a script.
const char* Script_GetName(int32_t index);
// The first present script named exactly `name`, or -1.
int32_t Script_Find(const char* name);
int32_t Script_Count();
// Destroys every script and frees the table (before the chunks are read).
void Script_FreeAll();
// The same at shutdown.
void Script_Free();
