// The game data file and its side files: where they are looked for, reading them into memory and
// freeing them. The image of the game data file stays in place for the whole run; chunk readers
// keep pointers into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class IniFile;

// The game data file, read whole.
struct GameDataImage {
    uint8_t* data = nullptr;  // 16 bytes into its block, so nothing before it reads as a header
    size_t size = 0;
    bool embedded = false;  // a copy of the game data built into the program
};

// The debug-information file beside the game, read whole when it exists.
struct DebugInfoImage {
    uint8_t* data = nullptr;  // a memory-manager block
    size_t size = 0;
    std::string path;
};

extern GameDataImage g_GameData;
extern DebugInfoImage g_DebugInfo;

// Locates the game data file, reads "options.ini" and the debug-information file beside it and
// reads the game data image. Ends the process (exit code 1) when there is no game.
void RunnerLoadGame();
// When `path` names a folder or a ".json" file (a game folder or its description, given where a
// data file belongs), a debug console line saying to pack the folder with packgame first.
void Runner_HintPacking(const char* path);
// Asks the user for a game file; nullptr when none was chosen (always, on this platform).
const char* Runner_ChooseGameFile();

// Reads a whole file into the game data image. False, with the reason as the reader's failure line
// ("Bad game data: ..."), for a file that cannot be opened or read, is no plain file (a folder, a
// device, a fifo), is empty or is larger than the loader's offsets address; its kind and size are
// checked before a byte is read.
bool Runner_ReadGameFile(const char* path);
// Copies the game data file built into the installed compiled program into a fresh block (the
// loader patches the image in place; the program's bytes stay as built) and makes it the game
// data image. False, with no image, when the program carries none.
bool Runner_CopyEmbeddedGameData();
// The form a game data image gives its code in: bytecode (a "CODE" chunk of non-zero size), code
// ids (an empty "CODE" chunk, as packgame writes for a compiled game) or source text (no "CODE"
// chunk). Unknown for an image that is no well-formed container (the loader reports it).
enum RunnerCodeForm { RUNNER_CODE_UNKNOWN, RUNNER_CODE_BYTECODE, RUNNER_CODE_IDS, RUNNER_CODE_SOURCE };
RunnerCodeForm Runner_ImageCodeForm(uint8_t* data, size_t size);
// Frees the game data image and the debug-information image and forgets both.
void Runner_FreeGameData();

// "options.ini" beside the game file: the path from its last "/" (or, without one, its last "\")
// replaced by "/options.ini". "" for a path with neither separator.
std::string Runner_OptionsIniPath(const char* gamePath);
// The game file path with the extension of its file name replaced by ".zkdebug". "" when the
// file name (the part after the last separator) has no extension.
std::string Runner_DebugInfoPath(const char* gamePath);
// The "options.ini" of the game being loaded; nullptr when there was none. It is kept until the
// next game load or the end of the process.
IniFile* Runner_OptionsIni();
