// The helper programs: a program of the engine (the runner, veldora, packgame, the tests) started
// again with a helper word after its name is that helper and nothing else of it runs. One table
// holds every word and its entry, and every program's entry asks it first, so each program
// answers every word the same.
#pragma once

#include <span>

struct HelperProgram {
    const char* word;                    // the word after the program's name
    int (*main)(int argc, char** argv);  // the helper's entry (argv[1] is its word): the exit code
};

// Every helper word with its entry.
std::span<const HelperProgram> Corvantix_HelperPrograms();

// The helper the command line names (its word right after the program's name), or null.
const HelperProgram* Corvantix_FindHelper(int argc, char** argv);

// When the command line names a helper, runs it and ends the process with its exit code, leaving
// out the exit handlers of the program's own start; it runs with the default action of SIGTERM,
// SIGINT and SIGHUP, so that asked to end, it ends at once. Otherwise returns at once.
void Corvantix_RunHelperIfCalled(int argc, char** argv);
