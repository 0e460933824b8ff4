#include "Graphics_API/Graphics_ShaderMacroTable.h"

#include <cstring>

namespace {

bool IsMacroNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsMacroLineBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// The end of a block comment opened at `at` (or `end`).
const char* CommentEnd(const char* at, const char* end)
{
    for (at += 2; at < end; ++at)
        if (*at == '*' && at + 1 < end && at[1] == '/')
            return at + 2;
    return end;
}

// Past blanks, continuations and comments on one line.
const char* SkipLineBlank(const char* at, const char* end)
{
    while (at < end) {
        if (IsMacroLineBlank(*at))
            ++at;
        else if (*at == '\\' && at + 1 < end && at[1] == '\n')
            at += 2;
        else if (*at == '/' && at + 1 < end && at[1] == '*')
            at = CommentEnd(at, end);
        else
            break;
    }
    return at;
}

const char* WordEnd(const char* at, const char* end)
{
    while (at < end && IsMacroNameChar(*at))
        ++at;
    return at;
}

// The end of the logical line from `at`: its newline (not one after a backslash) or `end`. A
// block comment goes on to its end; in a line comment or a string a "/*" opens none.
const char* LogicalLineEnd(const char* at, const char* end)
{
    bool lineComment = false;
    while (at < end && *at != '\n') {
        if (*at == '\\' && at + 1 < end && (at[1] == '\n' || (at[1] == '\r' && at + 2 < end && at[2] == '\n'))) {
            at += at[1] == '\n' ? 2 : 3;
        } else if (lineComment) {
            ++at;
        } else if (*at == '/' && at + 1 < end && at[1] == '/') {
            lineComment = true;
        } else if (*at == '/' && at + 1 < end && at[1] == '*') {
            at = CommentEnd(at, end);
        } else if (*at == '"') {
            for (++at; at < end && *at != '"' && *at != '\n'; ++at)
                at += *at == '\\' && at + 1 < end && at[1] != '\n' ? 1 : 0;
            at += at < end && *at == '"' ? 1 : 0;
        } else {
            ++at;
        }
    }
    return at;
}

// A parameter list from just past its '('; answers where the body starts.
const char* ReadParams(const char* at, const char* end, std::vector<std::string>& params)
{
    while (at < end && *at != '\n') {
        at = SkipLineBlank(at, end);
        if (at >= end || *at == '\n')
            break;
        if (*at == ')')
            return at + 1;
        if (IsMacroNameChar(*at)) {
            const char* wordEnd = WordEnd(at, end);
            params.emplace_back(at, wordEnd);
            at = wordEnd;
        } else if (end - at >= 3 && std::memcmp(at, "...", 3) == 0) {
            params.emplace_back("__VA_ARGS__");
            at += 3;
        } else {
            ++at;
        }
    }
    return at;
}

void ReadDefine(ShaderMacroTable& table, const char* at, const char* lineEnd)
{
    at = SkipLineBlank(at, lineEnd);
    const char* nameEnd = WordEnd(at, lineEnd);
    if (nameEnd == at)
        return;
    ShaderMacroDefinition definition;
    const char* body = nameEnd;
    // A '(' right after the name opens the parameters.
    if (nameEnd < lineEnd && *nameEnd == '(') {
        definition.function = true;
        body = ReadParams(nameEnd + 1, lineEnd, definition.params);
    }
    definition.body = body;
    definition.bodyEnd = lineEnd;
    const std::string name(at, nameEnd);
    const auto found = table.index.emplace(name, table.macros.size());
    if (found.second)
        table.macros.push_back(ShaderMacro{name, {}});
    table.macros[found.first->second].definitions.push_back(std::move(definition));
}

// A directive line from its '#'.
void ReadDirective(ShaderMacroTable& table, const char* at, const char* lineEnd, int32_t line)
{
    at = SkipLineBlank(at + 1, lineEnd);
    const char* wordEnd = WordEnd(at, lineEnd);
    const std::string directive(at, wordEnd);
    if (directive == "define")
        ReadDefine(table, wordEnd, lineEnd);
    else if (directive == "if" || directive == "elif" || directive == "line")
        table.conditions.push_back(ShaderMacroCondition{wordEnd, lineEnd, line});
}

}  // namespace

const char* Graphics_ShaderSkipBlank(const char* at, const char* end)
{
    while (at < end) {
        if (IsMacroLineBlank(*at) || *at == '\n')
            ++at;
        else if (*at == '/' && at + 1 < end && at[1] == '*')
            at = CommentEnd(at, end);
        else if (*at == '/' && at + 1 < end && at[1] == '/')
            at = LogicalLineEnd(at, end);
        else
            break;
    }
    return at;
}

ShaderMacroTable Graphics_ShaderMacroTable(const char* text, const char* end)
{
    ShaderMacroTable table;
    int32_t line = 1;
    const char* at = text;
    while (at < end) {
        // A line: blanks and comments, then a directive or anything else up to the line's end.
        const char* first = SkipLineBlank(at, end);
        const char* lineEnd = LogicalLineEnd(first, end);
        if (first < end && *first == '#')
            ReadDirective(table, first, lineEnd, line);
        for (const char* c = at; c < lineEnd; ++c)
            line += *c == '\n' ? 1 : 0;
        at = lineEnd < end ? lineEnd + 1 : end;
        ++line;
    }
    return table;
}
