// The process command line: the fixed buffer the restart loop re-parses each cycle, the tokenizer,
// the option parser, and the game-change request that turns into the next cycle's command line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

constexpr size_t COMMAND_LINE_SIZE = 8192;
constexpr size_t COMMAND_TOKEN_SIZE = 4096;

// The command line of the current cycle (always zero-terminated).
char* CommandLine_Buffer();
// Copies `text` into the buffer, cut to COMMAND_LINE_SIZE - 1 bytes; also keeps the full copy the
// first time it is called.
void CommandLine_Set(const char* text);
// The first, uncut command line of the process.
const char* CommandLine_Full();
// Joins argv[1..] into one line, quoting arguments that hold blanks or control bytes.
void CommandLine_SetFromArgs(int argc, char** argv);

// Returns the position after the next token and leaves the token in the token buffer. Bytes 0x01 to
// 0x20 separate tokens outside double quotes; quotes are dropped and toggle the quoted state. A token
// that does not fit the token buffer is refused (reported, and the token left empty).
const char* CommandLine_NextToken(const char* position);
const char* CommandLine_Token();

// Resets the settings the command line owns and applies every option of `text` in order; a word
// it does not know is ignored (and kept for CommandLine_UnknownWords).
void ParseCommandLine(const char* text);

// A word the last ParseCommandLine did not know, with the option it most likely meant ("" when
// none is close: "--game" meant "-game").
struct CommandLineUnknownWord {
    std::string word;
    std::string nearest;
};
const std::vector<CommandLineUnknownWord>& CommandLine_UnknownWords();
// Writes "<program>: unknown option '<word>' ignored" (with "; did you mean <nearest>?" when one
// is close) on the standard error for each unknown word of the last parse that no earlier call of
// the process named: the restart loop parses its command line again each cycle.
void CommandLine_ReportUnknownWords();
// Frees the paths the options hold and gives every setting its default.
void CommandLine_FreeOptions();

// The game-change request of "player_run": full paths of the next game and an optional exit game.
void Runner_RequestGameChange(const char* game, const char* exitGame);
// Whether such a request is pending.
bool Runner_GameChangeRequested();
// Turns a pending request into the next cycle's command line and sets the restart flag.
void Runner_BuildRestartCommandLine();
// A game that "player_run" started with a return game ("-exit") and that ended itself
// (`endedByGame`: game_end, not a closed window or an error) goes back to the return game: the
// request is made unless another game change is pending.
void Runner_RequestReturnGame(bool endedByGame);
bool Runner_RestartRequested();
void Runner_ClearRestartFlag();
// Whether the last restart line carried an exit game.
bool Runner_RestartHadExitGame();
