// packgame's whole job: a game folder with game.json in, a data file out.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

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
    // Compiled code gets the debug-information file beside the data file (Pack_DebugInfo.h).
    bool debugInfo = true;
    // Warnings fail the packing as errors would.
    bool warningsAsErrors = false;
};

// Builds the data file for request.gameDir and writes request.outFile, and beside it the
// debug-information file when the code is compiled and request.debugInfo is set; otherwise a
// debug-information file left there by an earlier packing is removed, so that it can never
// describe other code. On any error the data file is not written (an existing one stays as it
// was) and `error` holds the message. The warnings (each "game.json: <place>: <text>") go to
// `warnings` when given; with request.warningsAsErrors any warning is an error.
bool Pack_Game(const SPackRequest& request, std::string& error, std::vector<std::string>* warnings = nullptr);

// The command line "packgame GAMEDIR -o FILE [options]"; messages go to `err`, each line
// "packgame: error: ..." or "packgame: warning: ...", then the count of warnings. Returns the exit
// code: 0 done, 1 error, 2 bad usage, 128 + the signal when one asked packgame to end (Pack_Stop.h:
// its one line is then all that is written).
int Pack_Main(int argc, const char* const* argv, std::FILE* err);

}  // namespace packgame
