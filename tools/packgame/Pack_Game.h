// packgame's whole job: a game folder with game.json in, a data file out.
#pragma once

#include <cstdio>
#include <string>

namespace packgame {

// Versions of the general-information chunk that packgame can write (all have the window fields).
constexpr int kPackMinVersion = 8;
constexpr int kPackMaxVersion = 13;

struct SPackRequest {
    std::string gameDir;
    std::string outFile;
    int version = 13;
    // Code goes into the file as source text for the runner to compile, instead of as bytecode.
    bool sourceText = false;
};

// Builds the data file for request.gameDir and writes request.outFile. On any error nothing is
// written (an existing file stays as it was) and `error` holds the message.
bool Pack_Game(const SPackRequest& request, std::string& error);

// The command line "packgame GAMEDIR -o FILE [--source] [--version N]"; messages go to `err`.
// Returns the exit code: 0 done, 1 error, 2 bad usage.
int Pack_Main(int argc, const char* const* argv, std::FILE* err);

}  // namespace packgame
