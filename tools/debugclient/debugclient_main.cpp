// debugclient: a command-line debugger for a runner that waits for one. Commands come from the
// standard input, one a line; results go to the standard output. A command the game cannot answer
// prints why and the session goes on; a lost link (or a wait that times out) prints its reason on
// the standard error and ends the program with exit code 1.
//
// debugclient [--host H] [--port P] [--debuginfo FILE.zkdebug] [--timeout S]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "Base/Base_CommandLineOptions.h"
#include "Code/Code_Constant.h"
#include "DebugClient_Session.h"
#include "Variable/Variable_Main.h"

namespace {

constexpr const char* kUsage = "usage: debugclient [--host H] [--port P] [--debuginfo FILE.zkdebug] [--timeout S]\n";

int Usage()
{
    std::fprintf(stderr, "%s", kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    DebugClientOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "-h" || option == "--help") {
            std::printf("%s%s", kUsage, CDebugSession::CommandHelp());
            return 0;
        }
        if (i + 1 >= argc)
            return Usage();
        const char* value = argv[++i];
        if (option == "--host")
            options.host = value;
        else if (option == "--port")
            options.port = std::atoi(value);
        else if (option == "--debuginfo")
            options.debugInfo = value;
        else if (option == "--timeout")
            options.timeoutS = std::atof(value);
        else
            return Usage();
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The compiler of watch expressions generates bytecode.
    g_Options.useBytecode = 1;
    Code_Constant_Init();
    Variable_CreateGlobals();

    CDebugSession session(options);
    for (std::string line; std::getline(std::cin, line);) {
        std::string error;
        if (!session.Run(line, &error)) {
            std::fprintf(stderr, "debugclient: %s: %s\n", line.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
