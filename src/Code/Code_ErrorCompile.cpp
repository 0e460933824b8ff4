/*
 * Turns a compile error's byte offset into a line, a column and the line's text, and keeps the
 * worded result in one shared record until the next text replaces it. The error flag gates the
 * writing: while it is set, further errors leave the record alone, so the first error of a phase
 * survives until the flag is cleared. The getters hand out pointers into the record's strings,
 * which hold only until the record changes.
 */
#include "Code/Code_Error.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "Code/Code_ErrorText.h"
#include "Script/Script_Host.h"

namespace {

struct CompileErrorState {
    std::string lastText;
    int32_t position = -1;
    std::string message;
};

CompileErrorState g_compile;

struct SourcePlace {
    int32_t line = 1;
    int32_t column = 0;
    std::string_view lineText;
};

// Line and column of a byte offset (already within the text), and the text of its line.
SourcePlace LocateInSource(std::string_view source, size_t position)
{
    SourcePlace place;
    size_t lineStart = 0;
    for (size_t i = 0; i < position; ++i) {
        if (source[i] == '\n') {
            ++place.line;
            place.column = 0;
            lineStart = i + 1;
        } else if (source[i] != '\r') {
            ++place.column;
        }
    }
    size_t lineEnd = source.find('\n', lineStart);
    if (lineEnd == std::string_view::npos)
        lineEnd = source.size();
    place.lineText = source.substr(lineStart, lineEnd - lineStart);
    return place;
}

}  // namespace

bool g_ErrorFlag = false;

void Error_CompileError(const char* source, int32_t unitKind, int32_t position, const char* message)
{
    g_ScriptGameEnd->leaveFullscreen();
    if (g_ErrorFlag)
        return;
    g_ErrorFlag = true;

    const std::string_view text = source != nullptr ? std::string_view(source) : std::string_view();
    // A negative position is caught before the cast, which would turn it into a huge offset.
    const size_t clamped = position < 0 ? 0 : std::min(static_cast<size_t>(position), text.size());
    const SourcePlace place = LocateInSource(text, clamped);
    if (message == nullptr)
        message = "";
    g_compile.position = static_cast<int32_t>(clamped);
    g_compile.message = message;
    // The view points into the source and has no terminating zero at the line's end, so %s needs a
    // copy.
    const std::string lineText(place.lineText);
    if (unitKind == ERROR_UNIT_PROGRAM)
        g_compile.lastText = Error_FormatText("Error in code at line %d:\n   %s\n\nat position %d: %s", place.line,
                                              lineText.c_str(), place.column + 1, message);
    else
        g_compile.lastText = Error_FormatText("Error in expression: %s\n position %d: %s", std::string(text).c_str(),
                                              place.column + 1, message);
}

const char* Error_GetLastText()
{
    return g_compile.lastText.c_str();
}

int32_t Error_GetLastCompilePosition()
{
    return g_compile.position;
}

const char* Error_GetLastCompileMessage()
{
    return g_compile.message.c_str();
}

void Error_SetLastText(const char* text)
{
    // Any text set here did not come from the compiler, so the parts of the last compile error are
    // dropped with it.
    g_compile.position = -1;
    g_compile.message.clear();
    if (text != nullptr)
        g_compile.lastText = text;
    else
        g_compile.lastText.clear();
}
