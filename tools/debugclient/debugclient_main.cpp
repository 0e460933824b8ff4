// debugclient: a command-line debugger for a runner that waits for one. Commands come from the
// standard input, one a line; results go to the standard output. A command the game cannot answer
// prints why and the session goes on; a lost link (or a wait that times out) prints its reason on
// the standard error and ends the program with exit code 1.
//
// debugclient [--host H] [--port P] [--debuginfo FILE.zkdebug] [--timeout S]
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "Base/Base_CommandLineOptions.h"
#include "Code/Code_Constant.h"
#include "DebugClient_Session.h"
#include "Support/Support_ShownText.h"
#include "Variable/Variable_Main.h"

namespace {

constexpr const char* kUsage = "usage: debugclient [--host H] [--port P] [--debuginfo FILE.zkdebug] [--timeout S]\n";

int Usage()
{
    std::fprintf(stderr, "%s", kUsage);
    return 2;
}

// An option's value that cannot be used: why, and the usage.
int BadValue(const std::string& option, const char* expected, const char* value)
{
    std::fprintf(stderr, "debugclient: %s takes %s, not \"%s\"\n", option.c_str(), expected,
                 Support_ShownText(value).c_str());
    return Usage();
}

// A number of the option's range; false when the whole text is not one.
bool ReadNumber(const char* text, double lowest, double highest, double* value)
{
    char* end = nullptr;
    errno = 0;
    *value = std::strtod(text, &end);
    return end != text && *end == '\0' && errno == 0 && std::isfinite(*value) && *value >= lowest &&
           *value <= highest;
}

}  // namespace

int main(int argc, char** argv)
{
    // A day at most: a wait is meant to end.
    constexpr double kLongestTimeoutS = 86400;
    DebugClientOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "-h" || option == "--help") {
            std::printf("%s%s", kUsage, CDebugSession::CommandHelp());
            return 0;
        }
        if (option != "--host" && option != "--port" && option != "--debuginfo" && option != "--timeout") {
            std::fprintf(stderr, "debugclient: unknown option \"%s\"\n", Support_ShownText(option).c_str());
            return Usage();
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "debugclient: %s needs a value\n", option.c_str());
            return Usage();
        }
        const char* value = argv[++i];
        double number = 0;
        if (option == "--host") {
            options.host = value;
        } else if (option == "--port") {
            if (!ReadNumber(value, 0, 65535, &number) || number != std::trunc(number))
                return BadValue(option, "a port from 0 to 65535", value);
            options.port = static_cast<int32_t>(number);
        } else if (option == "--debuginfo") {
            options.debugInfo = value;
        } else {
            if (!ReadNumber(value, 0, kLongestTimeoutS, &number) || number <= 0)
                return BadValue(option, "seconds, more than 0 and at most 86400", value);
            options.timeoutS = number;
        }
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
            std::fprintf(stderr, "debugclient: %s: %s\n", Support_ShownText(line).c_str(),
                         Support_ShownText(error, std::string::npos).c_str());
            return 1;
        }
    }
    return 0;
}
