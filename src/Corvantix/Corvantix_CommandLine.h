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
// first time it is called. A cut text keeps where its first lost word begins (the one the cut splits,
// or the first after the cut): ParseCommandLine of the buffer stops there and says so.
void CommandLine_Set(const char* text);
// The first, uncut command line of the process.
const char* CommandLine_Full();
// Joins argv[1..] into one line, quoting arguments that hold blanks or control bytes.
void CommandLine_SetFromArgs(int argc, char** argv);

// Returns the position after the next token and leaves the token in the token buffer. Bytes 0x01 to
// 0x20 separate tokens outside double quotes; quotes are dropped and toggle the quoted state. A token
// that does not fit the token buffer is refused (the token left empty; ParseCommandLine names it).
const char* CommandLine_NextToken(const char* position);
const char* CommandLine_Token();

// Resets the settings the command line owns and applies every option of `text` in order; a word
// it does not know is ignored (and kept for CommandLine_UnknownWords). Each word it ignores, for
// whatever reason, gets a note (CommandLine_IgnoredNotes).
void ParseCommandLine(const char* text);
// What the last ParseCommandLine ignored, one message each without the program's name, in the order
// met: the words a cut of the line lost, a word too long for the token buffer, a -debug that came
// after the game file was chosen, each unknown word. User text in them is shown by Support_ShownText.
const std::vector<std::string>& CommandLine_IgnoredNotes();

// A word the last ParseCommandLine did not know, with the option it most likely meant ("" when
// none is close: "--game" meant "-game").
struct CommandLineUnknownWord {
    std::string word;
    std::string nearest;
};
const std::vector<CommandLineUnknownWord>& CommandLine_UnknownWords();
// Writes "<program>: <note>" on the standard error for each note of the last parse that no earlier
// call of the process wrote ("unknown option '<word>' ignored", with "; did you mean <nearest>?"
// when one is close): the restart loop parses its command line again each cycle.
void CommandLine_ReportIgnored();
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
