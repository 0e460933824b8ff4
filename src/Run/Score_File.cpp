// The high-score file "hiscore.dat": "HISC", the file's total length, ten entries.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "LoadSave/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Run/Score_Main.h"
#include "Run/Score_Store.h"

namespace {

// Turns the high-score table into file bytes and back. Saving builds the whole file in memory with
// Score_Encode before writing it; loading parses the bytes into a temporary list and only then
// stores them in the table. Score_Load and Score_Save find the path in the save folder and hand
// over to Score_ReadFile and Score_WriteFile. The changed flag kept beside the table decides
// whether a save writes at all.
constexpr char kTag[4] = {'H', 'I', 'S', 'C'};
constexpr uint8_t kNamePad = 0xF0;
constexpr size_t kHeaderSize = 8;
// LoadSave_GetSavePath's buffer for the file's path.
constexpr size_t kScorePathSize = 1024;

// Copies the value in the machine's own byte order; readU32 below does the same, so the two must
// change together.
void PutU32(std::vector<uint8_t>* bytes, uint32_t value)
{
    const size_t at = bytes->size();
    bytes->resize(at + 4);
    std::memcpy(bytes->data() + at, &value, 4);
}

// One entry as read, before anything is stored.
struct ScoreReadEntry {
    std::string name;
    bool hasName = false;
    int32_t score = 0;
    bool tooLong = false;  // the name was longer than allowed: the reading stops here
};

// Reads the entries of the file's bytes; false when the bytes end inside an entry.
bool ReadEntries(const uint8_t* bytes, size_t size, std::vector<ScoreReadEntry>* entries)
{
    size_t at = kHeaderSize;
    // `at` never passes `size`, so `size - at` cannot wrap; this relies on the caller having
    // checked that the whole header is there.
    auto readU32 = [&](uint32_t* value) {
        if (size - at < 4)
            return false;
        std::memcpy(value, bytes + at, 4);
        at += 4;
        return true;
    };
    for (int32_t i = 0; i < SCORE_ENTRY_COUNT; ++i) {
        ScoreReadEntry entry;
        uint32_t length = 0;
        if (!readU32(&length))
            return false;
        // Tested before the padding is added, so a huge length cannot wrap `stored` round to a
        // small number.
        if (length > SCORE_NAME_MAX) {
            entry.tooLong = true;
            entries->push_back(std::move(entry));
            return true;
        }
        if (length > 0) {
            // A name of 5 bytes is followed by 3 bytes of padding, so 8 are skipped; a name of 8
            // has none.
            const uint32_t stored = length + Score_PadTo(length, 4);
            if (size - at < stored)
                return false;
            // A name is text up to its first zero byte.
            const char* text = reinterpret_cast<const char*>(bytes + at);
            entry.name.assign(text, strnlen(text, length));
            entry.hasName = true;
            at += stored;
        }
        uint32_t score = 0;
        if (!readU32(&score))
            return false;
        entry.score = static_cast<int32_t>(score);
        entries->push_back(std::move(entry));
    }
    return true;
}

}  // namespace

uint32_t Score_PadTo(uint32_t value, uint32_t alignment)
{
    // The outer mask turns a full `alignment` into 0. For alignment 4, value 5 gives 4 - 1 = 3,
    // while value 8 gives 4 - 0 = 4, masked to 0.
    return (alignment - (value & (alignment - 1))) & (alignment - 1);
}

std::vector<uint8_t> Score_Encode()
{
    std::vector<uint8_t> bytes(kTag, kTag + 4);
    PutU32(&bytes, 0);  // the total length, known at the end
    for (int32_t rank = 1; rank <= SCORE_ENTRY_COUNT; ++rank) {
        const char* name = Score_GetName(rank);
        // A missing name and an empty one are both written as length 0, so both read back as no
        // name.
        const auto length = static_cast<uint32_t>(name != nullptr ? std::strlen(name) : 0);
        PutU32(&bytes, length);
        if (length > 0) {
            bytes.insert(bytes.end(), name, name + length);
            bytes.insert(bytes.end(), Score_PadTo(length, 4), kNamePad);
        }
        PutU32(&bytes, static_cast<uint32_t>(Score_GetValue(rank)));
    }
    // Ten default entries take 4 + 8 + 4 = 16 bytes each, which with the header makes a total of
    // 168.
    const auto total = static_cast<uint32_t>(bytes.size());
    std::memcpy(bytes.data() + 4, &total, 4);
    return bytes;
}

bool Score_WriteFile(const char* path)
{
    Score_SetChanged(false);
    if (path == nullptr || path[0] == '\0')
        return false;
    const std::vector<uint8_t> bytes = Score_Encode();
    return _WriteFile(path, bytes.data(), bytes.size());
}

bool Score_ReadFile(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return false;
    size_t size = 0;
    const std::unique_ptr<uint8_t, MemFree> file(static_cast<uint8_t*>(LoadSave_ReadWholeFile(path, &size)));
    if (file == nullptr || size < kHeaderSize || std::memcmp(file.get(), kTag, 4) != 0)
        return false;
    uint32_t total = 0;
    std::memcpy(&total, file.get() + 4, 4);
    // Only a file shorter than its stated total is refused; extra bytes at the end are ignored.
    if (size < total)
        return false;
    // All entries are parsed before the first is stored, so a file that ends too early leaves the
    // table untouched.
    std::vector<ScoreReadEntry> entries;
    if (!ReadEntries(file.get(), size, &entries))
        return false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ScoreReadEntry& entry = entries[i];
        const auto rank = static_cast<int32_t>(i) + 1;
        if (entry.tooLong) {
            // The entry's present score is passed back in, so only its name is lost.
            Score_TakeEntry(rank, nullptr, Score_GetValue(rank));
            break;
        }
        // Score_TakeEntry adopts the text, so it needs a copy of its own from the memory manager.
        Score_TakeEntry(rank, entry.hasName ? MEM_STRDUP(entry.name.c_str()) : nullptr, entry.score);
    }
    Score_SetChanged(false);
    return true;
}

void Score_Load()
{
    char path[kScorePathSize];
    if (LoadSave_GetSavePath(path, sizeof path, SCORE_FILE_NAME))
        Score_ReadFile(path);
}

void Score_Save()
{
    if (!Score_HasChanged())
        return;
    char path[kScorePathSize];
    if (!LoadSave_GetSavePath(path, sizeof path, SCORE_FILE_NAME)) {
        Score_SetChanged(false);
        return;
    }
    Score_WriteFile(path);
}
