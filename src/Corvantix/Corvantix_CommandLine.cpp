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
#include "Support/Support_ShownText.h"

namespace {

char s_commandLine[COMMAND_LINE_SIZE] = "zukaworks_command_line_array_starts_here_No_Really!!__It DOES!!";
std::string s_fullCommandLine;
bool s_haveFullCopy = false;
char s_token[COMMAND_TOKEN_SIZE];
// The whole of the last token that did not fit s_token ("" when the last one fitted).
std::string s_refusedToken;

// Where the cut of the buffer's line left its first lost word, and what the note on it says.
struct LineCut {
    size_t keptBytes = COMMAND_LINE_SIZE;  // the buffer is parsed up to here; all of it when not cut
    std::string note;
};
LineCut s_cut;

bool s_restartFlag = false;
bool s_restartHadExitGame = false;
char* s_requestedGame = nullptr;
char* s_requestedExitGame = nullptr;

bool IsSeparator(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x01 && u <= 0x20;
}

// Reads the token after the separators at `position`, handing each of its bytes to `take`; `start`
// receives where it begins (at the terminating zero when there is none). Returns the position after it.
template <typename Take>
const char* ScanToken(const char* position, const char*& start, Take&& take)
{
    while (*position != '\0' && IsSeparator(*position))
        ++position;
    start = position;
    bool quoted = false;
    for (; *position != '\0'; ++position) {
        const char c = *position;
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && IsSeparator(c))
            break;
        take(c);
    }
    return position;
}

// The cut of a line longer than the buffer holds, by its tokens: the first that does not end within
// the kept bytes is lost (split or wholly after the cut), with every token after it.
LineCut FindCut(const char* text)
{
    constexpr size_t kKept = COMMAND_LINE_SIZE - 1;
    LineCut cut;
    size_t words = 0;
    size_t lost = 0;
    std::string firstLost;
    for (const char* position = text; *position != '\0';) {
        const char* start = nullptr;
        std::string word;
        position = ScanToken(position, start, [&word](char c) { word += c; });
        if (*start == '\0')
            break;
        ++words;
        if (lost == 0 && static_cast<size_t>(position - text) <= kKept)
            continue;
        if (lost++ == 0) {
            cut.keptBytes = std::min(static_cast<size_t>(start - text), kKept);
            firstLost = word;
        }
    }
    if (lost == 0)
        return cut;
    cut.note = "the command line (" + std::to_string(strlen(text)) + " bytes) is cut at " + std::to_string(kKept) +
               " bytes, the most it may have: word " + std::to_string(words - lost + 1) + ", '" +
               Support_ShownText(firstLost) + "', " +
               (lost == 1 ? "is ignored" : "and the " + std::to_string(lost - 1) + " after it are ignored");
    return cut;
}

// The options ParseCommandLine knows, for the suggestion to a word it does not; the runner's
// own three are unknown to a compiled game.
constexpr const char* kOptions[] = {"-debug",      "-trace",    "-ext",    "-noerrors", "-oldexec",    "-noaudio",
                                    "-inawindow",  "-game",     "-record", "-steam",    "-software",   "-intel",
                                    "-vanillaGFX", "-playback", "-output", "-verbose",  "-debugoutput"};
constexpr const char* kRunnerOnlyOptions[] = {"-exit", "-dir", "-audiodebug"};

std::vector<CommandLineUnknownWord> s_unknownWords;
std::vector<std::string> s_notes;
std::set<std::string> s_reportedNotes;

// The option a word the parse did not know most likely meant: the one it spells in another letter
// case, else one a typo away (none for a runner's option in a compiled game).
std::string NearestOption(const std::string& word, bool runnerOptions)
{
    std::vector<std::string> options(std::begin(kOptions), std::end(kOptions));
    const std::vector<std::string> runnerOnly(std::begin(kRunnerOnlyOptions), std::end(kRunnerOnlyOptions));
    if (std::find(runnerOnly.begin(), runnerOnly.end(), word) != runnerOnly.end())
        return "";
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
    return nearest;
}

// Keeps a word the parse did not know, with the option it most likely meant, and its note.
void NoteUnknownWord(const std::string& word, bool runnerOptions)
{
    const std::string nearest = NearestOption(word, runnerOptions);
    s_unknownWords.push_back({word, nearest});
    s_notes.push_back("unknown option '" + Support_ShownText(word) + "' ignored" +
                      (nearest.empty() ? "" : "; did you mean " + nearest + "?"));
}

// A token too long for the token buffer, an option's value or a word of its own.
void NoteRefusedToken(const std::string& option)
{
    const std::string what = option.empty() ? "word" : "value of " + option;
    s_notes.push_back(what + " '" + Support_ShownText(s_refusedToken) + "' ignored: longer than the " +
                      std::to_string(COMMAND_TOKEN_SIZE - 1) + " bytes a command-line word may have");
}

// "-debug" chooses debug mode only while no game file is chosen: by an earlier "-game", or before
// the options are read, by the "data.win" beside the program.
void NoteIgnoredDebug(bool chosenBeforeOptions)
{
    s_notes.push_back(chosenBeforeOptions
                          ? "-debug ignored: the game file, data.win beside the program, is chosen before the options "
                            "are read; Debug=1 under [DEFAULT] in the options.ini beside it chooses debug mode"
                          : "-debug after -game ignored: debug mode is chosen before the game file; put -debug "
                            "before -game");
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
    const size_t length = strnlen(text, COMMAND_LINE_SIZE);
    s_cut = length == COMMAND_LINE_SIZE ? FindCut(text) : LineCut{};
    const size_t kept = std::min(length, COMMAND_LINE_SIZE - 1);
    memcpy(s_commandLine, text, kept);
    s_commandLine[kept] = '\0';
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
    s_refusedToken.clear();
    if (position == nullptr || *position == '\0')
        return position;

    size_t length = 0;
    bool tooLong = false;
    const char* start = nullptr;
    const char* end = ScanToken(position, start, [&length, &tooLong](char c) {
        if (length + 1 < COMMAND_TOKEN_SIZE)
            s_token[length++] = c;
        else
            tooLong = true;
    });
    if (tooLong) {
        ScanToken(start, start, [](char c) { s_refusedToken += c; });
        length = 0;
    }
    s_token[length] = '\0';
    return end;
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
    s_notes.clear();
    // The buffer's line, when it was cut, is read up to the first word the cut lost.
    std::string keptLine;
    if (text != nullptr && text == s_commandLine && !s_cut.note.empty()) {
        s_notes.push_back(s_cut.note);
        keptLine.assign(text, s_cut.keptBytes);
        text = keptLine.c_str();
    }
    const bool gameChosenBeforeOptions = g_GameFilePath != nullptr;
    const char* position = text;
    while (position != nullptr && *position != '\0') {
        position = CommandLine_NextToken(position);
        if (!s_refusedToken.empty())
            NoteRefusedToken("");
        const std::string token = s_token;
        if (token.empty())
            continue;
        // An option that takes a value reads the next token (empty when the line has ended).
        auto value = [&position, &token]() {
            position = CommandLine_NextToken(position);
            if (!s_refusedToken.empty())
                NoteRefusedToken(token);
        };

        if (token == "-debug") {
            if (g_GameFilePath == nullptr) {
                o.debugMode = 1;
                o.debugDisplayFlags = 2;
                Physics_InstallAssertHandler();
            } else {
                NoteIgnoredDebug(gameChosenBeforeOptions);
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

const std::vector<std::string>& CommandLine_IgnoredNotes()
{
    return s_notes;
}

void CommandLine_ReportIgnored()
{
    const char* program = Support_ProcessArgument(0);
    const char* slash = program != nullptr ? strrchr(program, '/') : nullptr;
    const std::string name = slash != nullptr                           ? slash + 1
                             : program != nullptr && program[0] != '\0' ? program
                                                                        : "runner";
    for (const std::string& note : s_notes) {
        if (s_reportedNotes.insert(note).second)
            fprintf(stderr, "%s: %s\n", Support_ShownText(name).c_str(), note.c_str());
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
        DebugConsole.Output("Cannot start game %s: its path does not fit the command line\n",
                            Support_ShownText(s_requestedGame).c_str());
    } else {
        // The parse keeps an exit game the new line does not name: the next game's is only its own.
        MEM_FREE(g_Options.exitGamePath);
        g_Options.exitGamePath = nullptr;
        CommandLine_Set(line);
        if (s_requestedExitGame != nullptr) {
            DebugConsole.Output("%s\n", Support_ShownText(line, std::string_view::npos).c_str());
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
