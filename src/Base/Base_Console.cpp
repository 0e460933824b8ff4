#include "Platform/Platform_Console.h"
#include "Base/Base_Console.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "Base/Base_CommandLineOptions.h"
#include "Base/Base_DebugLog.h"
#include "Base/Base_DebugOutput.h"
#include "Services/Debug.h"
#include "Support/Support_ShownText.h"

tagIConsole::~tagIConsole() = default;

bool tagIConsole::Status()
{
    return false;
}

bool TConsole::Status()
{
    return true;
}

namespace {

// Lines reaching the log files and the debugger are cut to this many bytes, terminator included.
constexpr size_t kConsoleLineSize = 4096;

// The log file of a selector, or nullptr when its option was not given.
const char* ConsoleLogPath(int logSelector)
{
    if (logSelector == 1)
        return g_Options.debugOutputLog ? g_Options.debugOutputLogPath : nullptr;
    if (logSelector == 0)
        return g_Options.outputLog ? g_Options.outputLogPath : nullptr;
    return nullptr;
}

// Per selector: whether the last line reached its log file. A file that cannot be opened is said
// once on the standard error (not through a console, which would come back here), and again
// only after a line reached it in between.
bool s_logReached[2] = {true, true};

// Appends the line as plain bytes; a file that cannot be opened skips this line only.
void ConsoleAppendToLog(int logSelector, const char* line, size_t length)
{
    const char* path = ConsoleLogPath(logSelector);
    if (path == nullptr || path[0] == '\0')
        return;
    FILE* file = std::fopen(path, "a");
    bool& reached = s_logReached[logSelector == 1 ? 1 : 0];
    if (file == nullptr) {
        if (reached)
            Console_SayFileUnopened(logSelector == 1 ? "-debugoutput" : "-output", path, errno,
                                    logSelector == 1 ? "the debug console's lines are not written to it"
                                                     : "the output console's lines are not written to it");
        reached = false;
        return;
    }
    reached = true;
    std::fwrite(line, 1, length, file);
    std::fclose(file);
}

// Hands the line to the local debug form and the remote debugger's output when they exist.
void ConsoleEchoToDebugger(const char* line)
{
    if (DebugForm_Exists())
        Debug_EchoToForm(line);
    if (DebugServer_IsPresent())
        Debug_AppendOutput(line);
}

// Formats the line into `buffer` when it fits, else into `longLine`; the line, or nullopt when
// the format cannot be applied.
std::optional<std::string_view> ConsoleFormat(char (&buffer)[kConsoleLineSize], std::string& longLine,
                                              const char* format, va_list args)
{
    va_list again;
    va_copy(again, args);
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    std::optional<std::string_view> line;
    if (written >= 0 && static_cast<size_t>(written) < sizeof buffer) {
        line.emplace(buffer, static_cast<size_t>(written));
    } else if (written >= 0) {
        longLine.assign(static_cast<size_t>(written) + 1, '\0');
        std::vsnprintf(longLine.data(), longLine.size(), format, again);
        longLine.resize(static_cast<size_t>(written));
        line.emplace(longLine);
    }
    va_end(again);
    return line;
}

}  // namespace

void TConsole::Write(bool asWritten, const char* format, va_list args)
{
    if (format == nullptr)
        return;
    char buffer[kConsoleLineSize];
    std::string longLine;
    const std::optional<std::string_view> formatted = ConsoleFormat(buffer, longLine, format, args);
    if (!formatted)
        return;
    std::string shown;
    if (!asWritten)
        shown = Support_ShownLines(*formatted);
    const std::string_view line = asWritten ? *formatted : std::string_view(shown);

    // The output console is the standard output; the debug console's lines go to the debug log;
    // both whole, however long.
    if (m_logSelector == 0) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    } else {
        DebugLog_Write(line.data(), line.size());
    }

    // The debugger and the log files take at most kConsoleLineSize - 1 bytes of it.
    // Both forms of the line end with a terminator; only a longer one is copied to be cut.
    std::string cut;
    if (line.size() >= kConsoleLineSize)
        cut.assign(line.substr(0, kConsoleLineSize - 1));
    const std::string_view kept = cut.empty() ? line : std::string_view(cut);
    ConsoleEchoToDebugger(kept.data());
    ConsoleAppendToLog(m_logSelector, kept.data(), kept.size());
}

void TConsole::Output(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Write(false, format, args);
    va_end(args);
}

void TConsole::OutputGameText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Write(true, format, args);
    va_end(args);
}

constinit TConsole DebugConsole(1);

namespace {
void WriteToDebugConsole(const char* text)
{
    DebugConsole.Output("%s", text);
}
// The layers below the console print through it.
const bool s_platformWriterInstalled = (Platform_SetConsoleWriter(WriteToDebugConsole), true);
}  // namespace
constinit TConsole OutputConsole(0);

void Console_SayFileUnopened(const char* option, const char* path, int error, const char* instead)
{
    std::fprintf(stderr, "%s %s: the file cannot be opened: %s; %s\n", option, Support_ShownText(path).c_str(),
                 std::strerror(error), instead);
    std::fflush(stderr);
}
