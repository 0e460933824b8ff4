// The checksum file of a saved-game file: `<name>.sum` beside the saved game `<name>` lists the
// saved games that may stand at `<name>`, one line each: the size in bytes in decimal, one space,
// the CRC-32 of the bytes (zlib's) in eight lower-case hex digits, a newline:
//
//     1432020 0a1b2c3d
//
// Nothing else may stand in it, and it lists one or two saved games. A saved game whose checksum
// file exists loads only when that file reads whole and lists its size and CRC; one without a
// checksum file loads as before (older saves, saves copied in by hand).
//
// Replacing a saved game takes three writes, each a new file renamed into place: the checksum file
// listing the new and the old saved game, the new saved game, the checksum file listing the new
// one alone. Stopped at any moment (killed, or a write failed), the folder holds the old or the
// new saved game whole beside a checksum file that lists it. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct RunSaveSum {
    uint32_t size = 0;
    uint32_t crc = 0;
    bool operator==(const RunSaveSum&) const = default;
};

// The most lines a checksum file holds.
constexpr size_t RUN_SAVE_SUMS_MAX = 2;

RunSaveSum Run_SaveSumOf(const void* bytes, size_t size);
// The name of the checksum file of the saved game `name`.
std::string Run_SaveSumName(const char* name);
// The text of a checksum file listing `sums` (one to RUN_SAVE_SUMS_MAX of them).
std::string Run_SaveSumText(const std::vector<RunSaveSum>& sums);
// Reads the text of a checksum file; false when it is not exactly such a text.
bool Run_ParseSaveSums(const char* text, size_t size, std::vector<RunSaveSum>* out);

enum class RunSaveSumCheck {
    NoSumFile,  // no checksum file beside the saved game
    Listed,     // the checksum file lists the saved game
    NotListed,  // it does not: the saved game was changed
    Damaged,    // the checksum file cannot be read or is not a checksum file
};
// Checks a saved game of that sum, read from the save folder (or else the game folder), against the
// checksum file beside it in the same folder.
RunSaveSumCheck Run_CheckSaveSum(const char* name, bool inSaveFolder, const RunSaveSum& sum);
// The sum of the saved game `name` in the save folder; false when there is none to read.
bool Run_SumOfSavedFile(const char* name, RunSaveSum* out);

// Replacing the saved game `name` in the save folder by `size` bytes, as the steps above. The
// bytes are the caller's and must outlive the write.
constexpr int32_t RUN_SAVE_FILE_STEPS = 3;
struct RunSaveFileWrite {
    std::string name;
    const void* bytes = nullptr;
    size_t size = 0;
    std::string sumsDuring;  // the checksum file while the saved game is replaced
    std::string sumsAfter;   // and once it is
};
// Looks at the saved game standing at `name` now: its sum is listed during the replacement when
// it would load (its checksum file lists it, or it has none).
void Run_PrepareSaveFileWrite(const char* name, const void* bytes, size_t size, RunSaveFileWrite* out);
// Performs the first `steps` steps in order (all of them: RUN_SAVE_FILE_STEPS); false at the first
// that fails, which leaves the folder as the steps before it left it.
bool Run_WriteSaveFileSteps(const RunSaveFileWrite& write, int32_t steps);
