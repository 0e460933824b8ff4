// The "SCPT" chunk reader. The whole chunk is checked before anything of it is kept.
#include <vector>

#include "Base/Base_Console.h"
#include "Code/Code_DataFile.h"
#include "Platform/MemoryManager.h"
#include "Script/Script_Main.h"
#include "Script/Script_Table.h"

namespace {

// One checked entry: its name and, by the game's kind, its code id or source text.
struct ScriptEntry {
    bool present = false;
    // Both texts are only borrowed while the chunk is checked; Script_LoadChunk makes the copies
    // that the table keeps.
    const char* name = nullptr;
    uint32_t code = 0;
    const char* text = nullptr;
};

// The constant false lets a check log its reason and leave in a single return statement.
bool Refuse(const char* why, uint32_t index)
{
    DebugConsole.Output("SCPT: %s (entry %u); the scripts are not loaded\n", why, index);
    return false;
}

bool ReadEntries(const uint8_t* payload, size_t size, const uint8_t* image, size_t imageSize, bool byCodeId,
                 std::vector<ScriptEntry>* entries)
{
    if (payload == nullptr || size < 4 || !Code_SpanInside(image, imageSize, payload, size)) {
        DebugConsole.Output("SCPT: the chunk is too short or lies outside the game data; the scripts are not loaded\n");
        return false;
    }
    const uint32_t count = Code_ReadU32(payload);
    // Dividing the space instead of multiplying the count rules out overflow: a payload of 16
    // bytes has room for (16 - 4) / 4 = 3 offsets. The second limit is there because script
    // indices are int32_t.
    if (count > (size - 4) / 4 || count > static_cast<uint32_t>(INT32_MAX)) {
        DebugConsole.Output("SCPT: %u scripts do not fit the chunk of %zu bytes; the scripts are not loaded\n", count,
                            size);
        return false;
    }
    entries->resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t offset = Code_ReadU32(payload + 4 + static_cast<size_t>(i) * 4);
        // An offset of 0 leaves the slot empty but keeps its index, so the scripts after it do not
        // move down.
        if (offset == 0)
            continue;
        // The sum is made in 64 bits. In 32 bits an offset of 0xFFFFFFFC plus 8 would wrap round
        // to 4 and pass the test.
        if (static_cast<uint64_t>(offset) + 8 > imageSize)
            return Refuse("an entry lies outside the game data", i);
        ScriptEntry& entry = (*entries)[i];
        entry.present = true;
        const uint32_t nameOffset = Code_ReadU32(image + offset);
        entry.name = Code_FileText(image, imageSize, nameOffset);
        // A name offset of 0 is let through as a script without a name; only a nonzero offset that
        // yields no text refuses the chunk.
        if (nameOffset != 0 && entry.name == nullptr)
            return Refuse("a script name lies outside the game data", i);
        entry.code = Code_ReadU32(image + offset + 4);
        // With code ids the second word is no offset, so it is not checked against the image. In a
        // source game, 0 there means that the script has no text.
        if (!byCodeId && entry.code != 0) {
            entry.text = Code_FileText(image, imageSize, entry.code);
            if (entry.text == nullptr)
                return Refuse("a script text lies outside the game data", i);
        }
    }
    return true;
}

}  // namespace

bool Script_LoadChunk(uint8_t* payload, size_t size, uint8_t* image, size_t imageSize)
{
    // Bytecode and compiled code both identify a script by code id, so either one settles how the
    // second word of each entry is read.
    const bool byCodeId = Code_HasBytecode() || Code_HasCompiledTable();
    std::vector<ScriptEntry> entries;
    if (!ReadEntries(payload, size, image, imageSize, byCodeId, &entries))
        return false;

    const auto count = static_cast<int32_t>(entries.size());
    std::vector<CScript*> scripts(entries.size(), nullptr);
    std::vector<char*> names(entries.size(), nullptr);
    for (int32_t i = 0; i < count; ++i) {
        const ScriptEntry& entry = entries[i];
        if (!entry.present)
            continue;
        // The copy has to come from the memory manager because Script_FreeAll returns it with
        // MEM_FREE. The script shares this pointer and does not own it.
        names[i] = MEM_STRDUP(entry.name);
        CScript* script = new CScript();
        script->name = names[i];
        if (byCodeId)
            script->codeId = static_cast<int32_t>(entry.code);
        else
            script->text = MEM_STRDUP(entry.text);
        scripts[i] = script;
    }
    // The current table is destroyed only here, after every entry has passed, so a refused chunk
    // leaves the old scripts usable.
    Script_ReplaceTable(scripts.data(), names.data(), count);
    return true;
}

bool Script_Load(uint8_t* payload, size_t size, uint8_t* image)
{
    // Comparing the pointers ensures that the size passed on below belongs to this very image.
    if (image == nullptr || image != Code_GameImage()) {
        DebugConsole.Output("SCPT: the chunk does not belong to the registered game data; the scripts are not "
                            "loaded\n");
        return false;
    }
    return Script_LoadChunk(payload, size, image, Code_GameImageSize());
}
