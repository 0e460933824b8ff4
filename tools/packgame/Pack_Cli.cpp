// The command line of packgame.
#include <cstring>
#include <string>
#include <vector>

#include "Corvantix/Corvantix_Signals.h"
#include "packgame/Pack_Context.h"
#include "packgame/Pack_Game.h"
#include "packgame/Pack_NameCheck.h"

namespace packgame {

namespace {

const char* const s_usage =
    "usage: packgame GAMEDIR -o FILE [--source] [--version N] [--no-debug-info] [--warnings-as-errors]\n"
    "  GAMEDIR               folder holding game.json and the files it names\n"
    "  -o FILE               the data file to write\n"
    "  --source              store script code as source text for the runner to compile\n"
    "                        (default: compiled to bytecode)\n"
    "  --version N           data-file version, 8 to 13 (default 13)\n"
    "  --no-debug-info       write no debug-information file (FILE's name with .zkdebug) beside\n"
    "                        the data file; run-time errors then name no line\n"
    "  --warnings-as-errors  fail, writing nothing, when there are warnings\n";

// Takes one to three decimal digits and nothing else, so the value stays at or below 999 and
// cannot overflow. "013" gives 13, "+9" is refused, and `out` changes only on success.
bool ParseVersion(const char* text, int& out)
{
    if (text == nullptr || *text == '\0' || std::strlen(text) > 3)
        return false;
    int value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        value = value * 10 + (*c - '0');
    }
    out = value;
    return true;
}

int Usage(std::FILE* err, const std::string& problem)
{
    if (!problem.empty())
        std::fprintf(err, "packgame: error: %s\n", problem.c_str());
    std::fputs(s_usage, err);
    return 2;
}

}  // namespace

// Reads the whole command line into one request, packs, then reports to `err`. The result is 0 for
// success or help, 1 for a failed pack and 2 for a bad command line; a stop signal during a failed
// pack gives whatever Corvantix_EndForStop returns.
int Pack_Main(int argc, const char* const* argv, std::FILE* err)
{
    SPackRequest request;
    bool haveDir = false;
    bool haveOut = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" || arg == "--version") {
            if (i + 1 >= argc)
                return Usage(err, "'" + arg + "' needs a value");
            // The next argument is taken as the value whatever it looks like: "-o --source" names
            // a file "--source".
            const char* value = argv[++i];
            if (arg == "-o") {
                // A second '-o' is refused, whereas of several '--version' options the last one
                // counts.
                if (haveOut || *value == '\0')
                    return Usage(err, haveOut ? "more than one '-o'" : "empty output file name");
                request.outFile = value;
                haveOut = true;
            } else if (!ParseVersion(value, request.version) || request.version < kPackMinVersion ||
                       request.version > kPackMaxVersion) {
                return Usage(err, "bad version " + Pack_Quoted(value));
            }
        } else if (arg == "--source") {
            request.sourceText = true;
        } else if (arg == "--no-debug-info") {
            request.debugInfo = false;
        } else if (arg == "--warnings-as-errors") {
            request.warningsAsErrors = true;
        } else if (arg == "-h" || arg == "--help") {
            // Help ends the run at once: later arguments are not looked at, and Usage's own result
            // of 2 is dropped for 0.
            Usage(err, "");
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            // Comes after the known options, so any other argument with a leading dash ends here.
            // A folder named "-game" has to be given as "./-game".
            return Usage(err, "unknown option " + Pack_Quoted(arg) +
                                  Pack_DidYouMean(arg, {"-o", "--source", "--version", "--no-debug-info",
                                                        "--warnings-as-errors", "--help"}));
        } else if (haveDir) {
            return Usage(err, "more than one game folder");
        } else {
            request.gameDir = arg;
            haveDir = true;
        }
    }
    // Checked after the loop, so the folder and the options may come in any order. When both are
    // missing, the message names GAMEDIR.
    if (!haveDir || !haveOut)
        return Usage(err, haveDir ? "missing '-o FILE'" : "missing GAMEDIR");
    std::string error;
    std::vector<std::string> warnings;
    const bool packed = Pack_Game(request, error, &warnings);
    // Asked to end, packgame says only that.
    if (!packed && Corvantix_StopSignal() != 0)
        return Corvantix_EndForStop(err);
    // Warnings are printed after a failed pack too, ahead of its error, so those gathered before
    // the failure are not lost.
    for (const std::string& warning : warnings)
        std::fprintf(err, "packgame: %s: %s\n", request.warningsAsErrors ? "error" : "warning", warning.c_str());
    if (!packed)
        std::fprintf(err, "packgame: error: %s\n", error.c_str());
    // The count closes the output, so that a long list still ends with how long it was; with
    // --warnings-as-errors the error already says it.
    if (!warnings.empty() && !request.warningsAsErrors)
        std::fprintf(err, "packgame: %zu warning%s\n", warnings.size(), warnings.size() == 1 ? "" : "s");
    return packed ? 0 : 1;
}

}  // namespace packgame
