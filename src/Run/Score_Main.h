// The high-score table: ten entries of a name and a score, rank 1 first, kept in descending order
// by Score_Add. Read from "hiscore.dat" in the save folder while the builtins are registered and
// written back at shutdown when it changed. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t SCORE_ENTRY_COUNT = 10;
// Name and score of an entry that was never set.
constexpr const char* SCORE_DEFAULT_NAME = "<nobody>";
constexpr const char* SCORE_FILE_NAME = "hiscore.dat";
// Longest name a file entry may hold; a longer one stops the reading.
constexpr uint32_t SCORE_NAME_MAX = 256;

// Every entry becomes ("<nobody>", 0).
void Score_Init();
void Score_Clear();

// All ranks are 1 to 10; other ranks change nothing and read as (no name, 0).
// The old name is freed and `name` copied (nullptr becomes ""); the score stored.
void Score_SetEntry(int32_t rank, const char* name, int32_t score);
// Inserts a new entry below every entry whose score is at least `score`; the tenth entry drops
// out. When all ten are at least `score`, nothing happens. Otherwise the name is copied (nullptr
// stays no name), the new-entry rank is set and the table is marked changed.
void Score_Add(const char* name, int32_t score);
int32_t Score_GetValue(int32_t rank);
// The entry's name (not copied; nullptr for an entry without a name).
const char* Score_GetName(int32_t rank);
// Both; false for a rank outside 1..10.
bool Score_GetEntry(int32_t rank, const char** name, int32_t* score);
// 0-based position of the entry Score_Add inserted last (-1 before any).
int32_t Score_GetNewEntryRank();
// Set by Score_Add, cleared when the file is read or written.
bool Score_HasChanged();

// Reads the table from "hiscore.dat" in the save folder (Score_ReadFile).
void Score_Load();
// When the table changed, writes it to "hiscore.dat" in the save folder (Score_WriteFile).
void Score_Save();
// Reads the file at `path`. A missing, short, foreign or damaged file (one that ends inside an
// entry) changes nothing and answers false. Otherwise the entries are taken in rank order until
// a name longer than 256 bytes, whose entry keeps no name and stops the reading (the later
// entries stay as they were); the changed flag is cleared and the answer is true.
bool Score_ReadFile(const char* path);
// Writes the table to `path`: "HISC", the u32 total length, ten entries {u32 name length, the name
// padded with 0xF0 bytes to a multiple of 4, int32 score}. The changed flag is cleared even when
// the file cannot be written; the answer says whether it was.
bool Score_WriteFile(const char* path);
// The bytes Score_WriteFile writes.
std::vector<uint8_t> Score_Encode();

// The number of bytes that rounds `value` up to a multiple of `alignment` (a power of two).
uint32_t Score_PadTo(uint32_t value, uint32_t alignment);
