/*
 * Stores the texts of run-time code in one process-wide table and counts the references to them.
 * An index is VMGEN_RUNTIME_STRING_BASE plus a slot number. CVMGenRuntimeStrings takes a reference
 * for each text it interns and hands it to the code buffer, whose destructor gives them all back.
 * A slot left without references is used again for a later text.
 */
#include "Code/VM_GenStrings.h"

#include <string>
#include <unordered_map>

#include "Support/Support_KeyedHash.h"

namespace {

struct RuntimeString {
    std::string text;
    int32_t references = 0;
};

// A slot keeps its place while in use, since bytecode names it by index. `slotOf` lists only texts
// in use.
struct RuntimeStringTable {
    std::vector<RuntimeString> entries;
    std::vector<int32_t> freeSlots;
    std::unordered_map<std::string, int32_t, SSupportTextHash> slotOf;
};

RuntimeStringTable& Table()
{
    static RuntimeStringTable table;
    return table;
}

// The slot of an index in use, or -1.
int32_t SlotOf(int32_t index)
{
    const RuntimeStringTable& table = Table();
    if (index < VMGEN_RUNTIME_STRING_BASE)
        return -1;
    const int32_t slot = index - VMGEN_RUNTIME_STRING_BASE;
    if (slot >= static_cast<int32_t>(table.entries.size()) || table.entries[static_cast<size_t>(slot)].references <= 0)
        return -1;
    return slot;
}

}  // namespace

int32_t VMGen_AddRuntimeString(const char* text)
{
    RuntimeStringTable& table = Table();
    const std::string key = text != nullptr ? text : "";
    const auto found = table.slotOf.find(key);
    if (found != table.slotOf.end()) {
        ++table.entries[static_cast<size_t>(found->second)].references;
        return VMGEN_RUNTIME_STRING_BASE + found->second;
    }
    int32_t slot;
    if (!table.freeSlots.empty()) {
        slot = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        if (static_cast<int32_t>(table.entries.size()) >= VMGEN_RUNTIME_STRING_MAX)
            return -1;
        slot = static_cast<int32_t>(table.entries.size());
        table.entries.emplace_back();
    }
    // Taken only now, because emplace_back may have moved the entries.
    RuntimeString& entry = table.entries[static_cast<size_t>(slot)];
    entry.text = key;
    entry.references = 1;
    table.slotOf.emplace(key, slot);
    return VMGEN_RUNTIME_STRING_BASE + slot;
}

void VMGen_ReleaseRuntimeString(int32_t index)
{
    const int32_t slot = SlotOf(index);
    if (slot < 0)
        return;
    RuntimeStringTable& table = Table();
    RuntimeString& entry = table.entries[static_cast<size_t>(slot)];
    if (--entry.references > 0)
        return;
    // The text is the map's key, so the erase must come before the text is emptied.
    table.slotOf.erase(entry.text);
    std::string().swap(entry.text);
    table.freeSlots.push_back(slot);
}

// The pointer must not be kept across a call that adds or releases a text, as either may move or
// free it.
const char* VMGen_RuntimeString(int32_t index)
{
    const int32_t slot = SlotOf(index);
    return slot >= 0 ? Table().entries[static_cast<size_t>(slot)].text.c_str() : nullptr;
}

int32_t VMGen_RuntimeStringEnd()
{
    // Free slots count too: 5 slots with 2 of them free still give the base plus 5.
    return VMGEN_RUNTIME_STRING_BASE + static_cast<int32_t>(Table().entries.size());
}

int32_t VMGen_RuntimeStringCount()
{
    return static_cast<int32_t>(Table().slotOf.size());
}

VMGenCodeBuffer::~VMGenCodeBuffer()
{
    // A text interned twice is held twice, so it is released twice.
    for (const int32_t index : m_strings)
        VMGen_ReleaseRuntimeString(index);
}

int32_t CVMGenRuntimeStrings::Intern(const char* text)
{
    const int32_t index = VMGen_AddRuntimeString(text);
    if (index >= 0)
        m_code->Hold(index);
    return index;
}
