// The list of units made from code ids, the code table of creation codes and the compiled-code
// table of the natively built game.
#include "Base/Base_Console.h"
#include "Code/Code_DataFile.h"
#include "Code/Code_Main.h"
#include "Code/Code_UnitList.h"
#include "Platform/MemoryManager.h"

namespace {

// The list runs through the units' own next and prev fields and owns none of them; a listed unit
// takes itself out in its destructor.
CCode* s_listHead = nullptr;
int32_t s_listCount = 0;

// Unlike the list, the table owns its units: Code_FreeCodeTable deletes them. Entries can be
// nullptr.
CCode** s_table = nullptr;
int32_t s_tableCount = 0;
int32_t s_tableCapacity = 0;

const CompiledCodeEntry* s_compiled = nullptr;
int32_t s_compiledCount = 0;

// The first block is sized by the data file's entry count, later ones grow by about half: 10 slots
// become 15. An entry count of 0 would leave no room, so the first block then gets 16.
void AppendToTable(CCode* code)
{
    if (s_tableCount == s_tableCapacity) {
        int32_t capacity = s_tableCapacity == 0 ? Code_EntryCount() : (s_tableCapacity * 3 + 1) / 2;
        if (capacity <= s_tableCount)
            capacity = s_tableCount + 16;
        s_table = static_cast<CCode**>(MEM_REALLOC(s_table, sizeof(CCode*) * static_cast<size_t>(capacity)));
        s_tableCapacity = capacity;
    }
    s_table[s_tableCount++] = code;
}

}  // namespace

void Code_ListLink(CCode* code)
{
    code->prev = nullptr;
    code->next = s_listHead;
    if (s_listHead != nullptr)
        s_listHead->prev = code;
    s_listHead = code;
    ++s_listCount;
}

void Code_ListUnlink(CCode* code)
{
    // The head also has no back link, so it is told apart by s_listHead. Without this test,
    // unlinking an unlisted unit would overwrite the head and lower the count wrongly.
    if (code->prev == nullptr && s_listHead != code)
        return;  // not listed
    if (code->prev != nullptr)
        code->prev->next = code->next;
    else
        s_listHead = code->next;
    if (code->next != nullptr)
        code->next->prev = code->prev;
    code->next = nullptr;
    code->prev = nullptr;
    --s_listCount;
}

CCode* Code_ListHead()
{
    return s_listHead;
}

int32_t Code_ListCount()
{
    return s_listCount;
}

void Code_SetCompiledTable(const CompiledCodeEntry* table, int32_t count)
{
    // An empty table counts as none, so Code_HasCompiledTable is true only when there is at least
    // one entry. The array is borrowed and must outlive its use.
    s_compiled = count > 0 ? table : nullptr;
    s_compiledCount = s_compiled != nullptr ? count : 0;
}

bool Code_HasCompiledTable()
{
    return s_compiled != nullptr;
}

const CompiledCodeEntry* Code_GetCompiledEntry(int32_t codeId)
{
    return codeId >= 0 && codeId < s_compiledCount ? &s_compiled[codeId] : nullptr;
}

int32_t Code_CreateCode(int32_t idOrText, bool isExpression)
{
    CCode* code = nullptr;
    if (Code_HasBytecode() || Code_HasCompiledTable()) {
        if (idOrText != -1)
            code = new CCode(idOrText, isExpression);
    } else {
        const char* text = nullptr;
        if (idOrText != 0) {
            // Negative offsets are not looked up and are reported like unknown ones; offset 0
            // gives an empty unit without a message.
            text = idOrText > 0 ? Code_ImageText(static_cast<uint32_t>(idOrText)) : nullptr;
            if (text == nullptr)
                DebugConsole.Output("Code text at offset %d lies outside the game data; the code is left empty\n",
                                    idOrText);
        }
        code = new CCode(text, isExpression);
    }
    // Appended even when code is nullptr, so that each call takes exactly one index and later
    // indexes stay in step.
    AppendToTable(code);
    return s_tableCount - 1;
}

CCode* Code_GetCode(int32_t index)
{
    return index >= 0 && index < s_tableCount ? s_table[index] : nullptr;
}

int32_t Code_CodeCount()
{
    return s_tableCount;
}

void Code_FreeCodeTable()
{
    // Deleting a unit made from a code id also unlinks it from the list. Resetting the fields
    // afterwards lets the table be filled again from the start.
    for (int32_t i = 0; i < s_tableCount; ++i)
        delete s_table[i];
    MEM_FREE(s_table);
    s_table = nullptr;
    s_tableCount = 0;
    s_tableCapacity = 0;
}
