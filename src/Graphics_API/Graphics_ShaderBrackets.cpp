/*
 * Walks a shader text once from start to end, keeping a stack of the brackets still open with the
 * line each stands on, and returns the first fault as a message or an empty string. A closing
 * bracket is checked against the top of the stack only, so nesting of any mix is judged in one
 * pass.
 */
#include "Graphics_API/Graphics_ShaderBrackets.h"

#include <utility>
#include <vector>

namespace {

char Opener(char close)
{
    return close == ')' ? '(' : close == ']' ? '[' : '{';
}

// Past the end of the line, a preprocessor line going on past a backslash before its end.
const char* LineEnd(const char* at, bool continued, int32_t* line)
{
    // Stops on the newline itself, so the caller's loop counts it and marks the next line's start;
    // only newlines joined by a backslash are counted here.
    while (*at != '\0' && *at != '\n') {
        if (continued && *at == '\\' && at[1] == '\n') {
            ++*line;
            ++at;
        }
        ++at;
    }
    return at;
}

}  // namespace

std::string Graphics_ShaderBracketsFault(const char* text)
{
    if (text == nullptr)
        return "";
    std::vector<std::pair<char, int32_t>> open;  // bracket, line
    int32_t line = 1;
    bool lineStart = true;
    for (const char* at = text; *at != '\0';) {
        const char c = *at;
        if (c == '\n') {
            ++line;
            lineStart = true;
            ++at;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++at;
            continue;
        }
        // Blanks leave lineStart set, so an indented '#' still begins a preprocessor line, while
        // one after other text does not.
        const bool wasLineStart = lineStart;
        lineStart = false;
        if (c == '/' && at[1] == '/') {
            at = LineEnd(at, false, &line);
        } else if (c == '/' && at[1] == '*') {
            at += 2;
            while (*at != '\0' && !(*at == '*' && at[1] == '/'))
                line += *at++ == '\n' ? 1 : 0;
            // A comment cut off by the end of the text must not step over the terminating zero.
            at += *at != '\0' ? 2 : 0;
        } else if (c == '#' && wasLineStart) {
            at = LineEnd(at, true, &line);
        } else if (c == '"') {
            ++at;
            while (*at != '\0' && *at != '"' && *at != '\n')
                at += at[0] == '\\' && at[1] != '\0' ? 2 : 1;
            at += *at == '"' ? 1 : 0;
        } else if (c == '(' || c == '[' || c == '{') {
            open.emplace_back(c, line);
            ++at;
        } else if (c == ')' || c == ']' || c == '}') {
            if (!open.empty() && open.back().first != Opener(c))
                return std::string("'") + c + "' closes a '" + open.back().first + "' (line " + std::to_string(line) +
                       ")";
            if (!open.empty())
                open.pop_back();
            ++at;
        } else {
            ++at;
        }
    }
    // The bottom of the stack is the earliest bracket left open: for "{ (" the message names the
    // '{'.
    if (!open.empty())
        return std::string("'") + open.front().first + "' left open (line " + std::to_string(open.front().second) + ")";
    return "";
}
