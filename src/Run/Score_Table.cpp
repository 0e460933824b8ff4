// The ten entries of the high-score table and the insertion rule.
#include <memory>
#include <utility>

#include "Platform/MemoryManager.h"
#include "Run/Score_Main.h"
#include "Run/Score_Store.h"

namespace {

// Holds the table in a fixed array whose entries own their names. Access by rank goes through
// Entry, which turns ranks 1 to 10 into positions 0 to 9 and answers null for others, while
// Score_Add works on positions directly. Only Score_Add marks the table changed by itself; the
// file code sets the flag through Score_SetChanged.
struct HighScoreEntry {
    std::unique_ptr<char, MemFree> name;
    int32_t score = 0;
};

HighScoreEntry s_entries[SCORE_ENTRY_COUNT];
bool s_changed = false;
int32_t s_newEntryRank = -1;

HighScoreEntry* Entry(int32_t rank)
{
    return rank >= 1 && rank <= SCORE_ENTRY_COUNT ? &s_entries[rank - 1] : nullptr;
}

}  // namespace

void Score_Init()
{
    Score_Clear();
}

void Score_Clear()
{
    for (int32_t rank = 1; rank <= SCORE_ENTRY_COUNT; ++rank)
        Score_SetEntry(rank, SCORE_DEFAULT_NAME, 0);
}

void Score_SetEntry(int32_t rank, const char* name, int32_t score)
{
    HighScoreEntry* entry = Entry(rank);
    if (entry == nullptr)
        return;
    entry->name.reset(MEM_STRDUP(name != nullptr ? name : ""));
    entry->score = score;
}

void Score_Add(const char* name, int32_t score)
{
    int32_t i = 0;
    // Equal scores are passed over, so a newcomer ranks below them: adding 40 to 50, 40, 30 stops
    // at position 2.
    while (i < SCORE_ENTRY_COUNT && s_entries[i].score >= score)
        ++i;
    if (i == SCORE_ENTRY_COUNT)
        return;
    // Runs from the bottom up so that each entry is moved on before its place is overwritten; the
    // first move frees the tenth name.
    for (int32_t j = SCORE_ENTRY_COUNT - 1; j > i; --j)
        s_entries[j] = std::move(s_entries[j - 1]);
    s_entries[i].name.reset(MEM_STRDUP(name));
    s_entries[i].score = score;
    s_newEntryRank = i;
    s_changed = true;
}

int32_t Score_GetValue(int32_t rank)
{
    const HighScoreEntry* entry = Entry(rank);
    return entry != nullptr ? entry->score : 0;
}

const char* Score_GetName(int32_t rank)
{
    const HighScoreEntry* entry = Entry(rank);
    return entry != nullptr ? entry->name.get() : nullptr;
}

bool Score_GetEntry(int32_t rank, const char** name, int32_t* score)
{
    const HighScoreEntry* entry = Entry(rank);
    *name = entry != nullptr ? entry->name.get() : nullptr;
    *score = entry != nullptr ? entry->score : 0;
    return entry != nullptr;
}

int32_t Score_GetNewEntryRank()
{
    return s_newEntryRank;
}

bool Score_HasChanged()
{
    return s_changed;
}

void Score_SetChanged(bool changed)
{
    s_changed = changed;
}

void Score_TakeEntry(int32_t rank, char* name, int32_t score)
{
    HighScoreEntry* entry = Entry(rank);
    if (entry == nullptr) {
        // Ownership came with the call, so a name for a refused rank must be freed here.
        MEM_FREE(name);
        return;
    }
    entry->name.reset(name);
    entry->score = score;
}
