#include "Corvantix/Corvantix_CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "Base/Base_Console.h"
#include "Base/Base_CommandLineOptions.h"
#include "Code/Code_Compiled.h"
#include "Platform/MemoryManager.h"
#include "Services/Physics.h"
#include "Support/Support_NearestName.h"
#include "Support/Support_ProcessArguments.h"

namespace {

char s_commandLine[COMMAND_LINE_SIZE] = "zukaworks_command_line_array_starts_here_No_Really!!__It DOES!!";
std::string s_fullCommandLine;
bool s_haveFullCopy = false;
char s_token[COMMAND_TOKEN_SIZE];

bool s_restartFlag = false;
bool s_restartHadExitGame = false;
char* s_requestedGame = nullptr;
char* s_requestedExitGame = nullptr;

bool IsSeparator(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x01 && u <= 0x20;
}

// The options ParseCommandLine knows, for the suggestion to a word it does not; the runner's
// own three are unknown to a compiled game.
constexpr const char* kOptions[] = {"-debug",      "-trace",    "-ext",    "-noerrors", "-oldexec",    "-noaudio",
                                    "-inawindow",  "-game",     "-record", "-steam",    "-software",   "-intel",
                                    "-vanillaGFX", "-playback", "-output", "-verbose",  "-debugoutput"};
constexpr const char* kRunnerOnlyOptions[] = {"-exit", "-dir", "-audiodebug"};

std::vector<CommandLineUnknownWord> s_unknownWords;
std::set<std::string> s_reportedWords;

// Keeps a word the parse did not know, with the option nearest to it: the one it spells in
// another letter case, else one a typo away (none for a runner's option in a compiled game).
void NoteUnknownWord(const std::string& word, bool runnerOptions)
{
    std::vector<std::string> options(std::begin(kOptions), std::end(kOptions));
    const std::vector<std::string> runnerOnly(std::begin(kRunnerOnlyOptions), std::end(kRunnerOnlyOptions));
    if (std::find(runnerOnly.begin(), runnerOnly.end(), word) != runnerOnly.end()) {
        s_unknownWords.push_back({word, ""});
        return;
    }
    if (runnerOptions)
        options.insert(options.end(), runnerOnly.begin(), runnerOnly.end());
    const auto lower = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    std::string nearest;
    for (const std::string& option : options) {
        if (nearest.empty() && lower(option) == lower(word))
            nearest = option;
    }
    if (nearest.empty())
        nearest = Support_NearestName(word, options);
    s_unknownWords.push_back({word, nearest});
}

// Replaces an owned setting by a copy of the current token.
void SetOwned(char*& setting)
{
    MEM_FREE(setting);
    setting = MEM_STRDUP(s_token);
}

}  // namespace

char* CommandLine_Buffer()
{
    return s_commandLine;
}

void CommandLine_Set(const char* text)
{
    if (text == nullptr)
        text = "";
    if (!s_haveFullCopy) {
        s_fullCommandLine = text;
        s_haveFullCopy = true;
    }
    const size_t length = strnlen(text, COMMAND_LINE_SIZE - 1);
    memcpy(s_commandLine, text, length);
    s_commandLine[length] = '\0';
}

const char* CommandLine_Full()
{
    return s_fullCommandLine.c_str();
}

void CommandLine_SetFromArgs(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        bool needsQuotes = arg[0] == '\0';
        for (const char* p = arg; *p; ++p)
            needsQuotes = needsQuotes || IsSeparator(*p);
        if (!line.empty())
            line += ' ';
        if (needsQuotes)
            line += '"';
        line += arg;
        if (needsQuotes)
            line += '"';
    }
    CommandLine_Set(line.c_str());
}

const char* CommandLine_NextToken(const char* position)
{
    s_token[0] = '\0';
    if (position == nullptr || *position == '\0')
        return position;

    while (*position != '\0' && IsSeparator(*position))
        ++position;

    size_t length = 0;
    bool tooLong = false;
    bool quoted = false;
    for (; *position != '\0'; ++position) {
        const char c = *position;
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && IsSeparator(c))
            break;
        if (length + 1 < COMMAND_TOKEN_SIZE)
            s_token[length++] = c;
        else
            tooLong = true;
    }
    if (tooLong) {
        DebugConsole.Output("Command-line argument longer than %zu bytes ignored\n", COMMAND_TOKEN_SIZE - 1);
        length = 0;
    }
    s_token[length] = '\0';
    return position;
}

const char* CommandLine_Token()
{
    return s_token;
}

void ParseCommandLine(const char* text)
{
    CommandLineOptions& o = g_Options;
    o.debugMode = 0;
    o.extensionsOff = 0;
    o.record = 0;
    o.playback = 0;
    o.audioOff = 0;
    o.forceWindowed = 0;
    o.debugDisplayFlags = 0;
    o.useBytecode = 1;

    // A compiled game has no exit game, no folder option and no audio debug display: those
    // words are unknown options there.
    const bool runnerOptions = Code_GetCompiledProgram() == nullptr;
    s_unknownWords.clear();
    const char* position = text;
    while (position != nullptr && *position != '\0') {
        position = CommandLine_NextToken(position);
        const std::string token = s_token;
        if (token.empty())
            continue;
        // An option that takes a value reads the next token (empty when the line has ended).
        auto value = [&position]() { position = CommandLine_NextToken(position); };

        if (token == "-debug") {
            if (g_GameFilePath == nullptr) {
                o.debugMode = 1;
                o.debugDisplayFlags = 2;
                Physics_InstallAssertHandler();
            }
        } else if (token == "-trace") {
            o.trace = 1;
        } else if (token == "-ext") {
            o.extensionsOff = 1;
        } else if (token == "-noerrors") {
            o.showErrors = 0;
        } else if (token == "-oldexec") {
            o.useBytecode = 0;
        } else if (token == "-noaudio") {
            o.audioOff = 1;
        } else if (token == "-inawindow") {
            o.forceWindowed = 1;
        } else if (token == "-game") {
            value();
            Runner_SetGameFilePath(s_token);
        } else if (token == "-exit" && runnerOptions) {
            value();
            SetOwned(o.exitGamePath);
        } else if (token == "-dir" && runnerOptions) {
            value();
            SetOwned(o.folderPath);
        } else if (token == "-record") {
            value();
            o.record = 1;
            SetOwned(o.recordPath);
        } else if (token == "-steam") {
            o.restrictedExternals = 1;
        } else if (token == "-software") {
            o.softwareVertexProcessing = 1;
        } else if (token == "-intel") {
            o.intelClearWorkaround = 1;
            o.intelBufferWorkaround = 1;
        } else if (token == "-audiodebug" && runnerOptions) {
            o.debugDisplayFlags |= 16;
        } else if (token == "-vanillaGFX") {
            o.vanillaGraphics = 1;
        } else if (token == "-playback") {
            value();
            o.playback = 1;
            SetOwned(o.recordPath);
        } else if (token == "-output") {
            value();
            o.outputLog = 1;
            SetOwned(o.outputLogPath);
        } else if (token == "-verbose") {
            o.verbose = 1;
        } else if (token == "-debugoutput") {
            value();
            o.debugOutputLog = 1;
            SetOwned(o.debugOutputLogPath);
        } else {
            NoteUnknownWord(token, runnerOptions);
        }
    }
}

const std::vector<CommandLineUnknownWord>& CommandLine_UnknownWords()
{
    return s_unknownWords;
}

void CommandLine_ReportUnknownWords()
{
    const char* program = Support_ProcessArgument(0);
    const char* slash = program != nullptr ? strrchr(program, '/') : nullptr;
    const std::string name = slash != nullptr                           ? slash + 1
                             : program != nullptr && program[0] != '\0' ? program
                                                                        : "runner";
    for (const CommandLineUnknownWord& unknown : s_unknownWords) {
        if (!s_reportedWords.insert(unknown.word).second)
            continue;
        const std::string suggestion = unknown.nearest.empty() ? "" : "; did you mean " + unknown.nearest + "?";
        fprintf(stderr, "%s: unknown option '%s' ignored%s\n", name.c_str(), unknown.word.c_str(), suggestion.c_str());
    }
    fflush(stderr);
}

void CommandLine_FreeOptions()
{
    CommandLineOptions& o = g_Options;
    for (char* path : {o.exitGamePath, o.folderPath, o.recordPath, o.outputLogPath, o.debugOutputLogPath})
        MEM_FREE(path);
    o = CommandLineOptions{};
}

void Runner_RequestGameChange(const char* game, const char* exitGame)
{
    char* gameCopy = MEM_STRDUP(game);
    char* exitCopy = (exitGame != nullptr && exitGame[0] != '\0') ? MEM_STRDUP(exitGame) : nullptr;
    MEM_FREE(s_requestedGame);
    MEM_FREE(s_requestedExitGame);
    s_requestedGame = gameCopy;
    s_requestedExitGame = exitCopy;
}

void Runner_RequestReturnGame(bool endedByGame)
{
    const char* back = g_Options.exitGamePath;
    if (endedByGame && back != nullptr && back[0] != '\0' && s_requestedGame == nullptr)
        Runner_RequestGameChange(back, nullptr);
}

bool Runner_GameChangeRequested()
{
    return s_requestedGame != nullptr;
}

void Runner_BuildRestartCommandLine()
{
    s_restartHadExitGame = false;
    if (s_requestedGame == nullptr)
        return;

    // Paths are quoted so that blanks survive the next parse; a path holding a quote cannot be.
    const bool quotable = strchr(s_requestedGame, '"') == nullptr &&
                          (s_requestedExitGame == nullptr || strchr(s_requestedExitGame, '"') == nullptr);
    char line[COMMAND_LINE_SIZE];
    int written = -1;
    if (quotable) {
        if (s_requestedExitGame != nullptr)
            written = snprintf(line, sizeof line, "-game \"%s\" -exit \"%s\"", s_requestedGame, s_requestedExitGame);
        else
            written = snprintf(line, sizeof line, "-game \"%s\"", s_requestedGame);
    }

    if (written < 0 || static_cast<size_t>(written) >= sizeof line) {
        DebugConsole.Output("Cannot start game %s: its path does not fit the command line\n", s_requestedGame);
    } else {
        // The parse keeps an exit game the new line does not name: the next game's is only its own.
        MEM_FREE(g_Options.exitGamePath);
        g_Options.exitGamePath = nullptr;
        CommandLine_Set(line);
        if (s_requestedExitGame != nullptr) {
            DebugConsole.Output("%s\n", line);
            s_restartHadExitGame = true;
        }
        s_restartFlag = true;
    }

    MEM_FREE(s_requestedGame);
    MEM_FREE(s_requestedExitGame);
    s_requestedGame = nullptr;
    s_requestedExitGame = nullptr;
}

bool Runner_RestartRequested()
{
    return s_restartFlag;
}

void Runner_ClearRestartFlag()
{
    s_restartFlag = false;
}

bool Runner_RestartHadExitGame()
{
    return s_restartHadExitGame;
}
