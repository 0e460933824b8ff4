#include "Graphics_API/Graphics_ShaderGlobals.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

// Named as well: the unity build shares one anonymous namespace among several files.
namespace {
namespace ShaderGlobals {

bool IsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsWordChar(char c)
{
    return IsNameStart(c) || IsDigit(c);
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// A name, or one other character (a number or a string stands as one token too).
struct SToken {
    std::string_view name;  // empty when not a name
    char other = '\0';
    int32_t line = 0;
};

// The text with each backslash-newline taken out (the translator joins such lines first), with the
// line each character stood on.
struct SJoined {
    std::string text;
    std::vector<int32_t> lines;
};

SJoined Join(const char* text)
{
    SJoined out;
    int32_t line = 1;
    for (const char* at = text; *at != '\0'; ++at) {
        const size_t newline = at[1] == '\n' ? 1 : (at[1] == '\r' && at[2] == '\n' ? 2 : 0);
        if (*at == '\\' && newline != 0) {
            at += newline;
            ++line;
            continue;
        }
        out.text += *at;
        out.lines.push_back(line);
        if (*at == '\n')
            ++line;
    }
    return out;
}

std::vector<SToken> Tokens(const SJoined& joined)
{
    std::vector<SToken> tokens;
    const std::string& s = joined.text;
    const size_t size = s.size();
    bool lineStart = true;
    size_t i = 0;
    const auto skipTo = [&](size_t end) { i = end < size ? end : size; };
    while (i < size) {
        const char c = s[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
        } else if (IsSpace(c)) {
            ++i;
        } else if ((c == '/' && i + 1 < size && s[i + 1] == '/') || (c == '#' && lineStart)) {
            skipTo(s.find('\n', i));
        } else if (c == '/' && i + 1 < size && s[i + 1] == '*') {
            const size_t end = s.find("*/", i + 2);
            skipTo(end == std::string::npos ? size : end + 2);
        } else {
            lineStart = false;
            SToken token;
            token.line = joined.lines[i];
            const size_t start = i;
            if (IsNameStart(c)) {
                while (i < size && IsWordChar(s[i]))
                    ++i;
                token.name = std::string_view(s).substr(start, i - start);
            } else if (IsDigit(c) || (c == '.' && i + 1 < size && IsDigit(s[i + 1]))) {
                token.other = '0';
                while (i < size && (IsWordChar(s[i]) || s[i] == '.' ||
                                    ((s[i] == '+' || s[i] == '-') && (s[i - 1] == 'e' || s[i - 1] == 'E'))))
                    ++i;
            } else if (c == '"') {
                token.other = '"';
                ++i;
                while (i < size && s[i] != '"' && s[i] != '\n')
                    i += s[i] == '\\' && i + 1 < size ? 2 : 1;
                if (i < size && s[i] == '"')
                    ++i;
            } else {
                token.other = c;
                ++i;
            }
            tokens.push_back(token);
        }
    }
    return tokens;
}

// Walks the declarations at the top level and in cbuffer and tbuffer blocks, declaring the names.
class CGlobalsWalk {
public:
    explicit CGlobalsWalk(std::vector<SToken> tokens) : m_tokens(std::move(tokens)) {}

    std::string Run()
    {
        while (m_at < m_tokens.size() && m_fault.empty()) {
            if (Is('}'))
                ++m_at;  // a stray closing brace
            else
                Declaration();
        }
        return m_fault;
    }

private:
    enum class Kind { Variable, Type };

    bool Is(char c) const { return m_at < m_tokens.size() && m_tokens[m_at].name.empty() && m_tokens[m_at].other == c; }
    bool IsName(std::string_view name) const { return m_at < m_tokens.size() && m_tokens[m_at].name == name; }

    // Past a bracketed group and all it holds, from its opening bracket.
    void SkipGroup()
    {
        int32_t depth = 0;
        do {
            if (Is('(') || Is('[') || Is('{'))
                ++depth;
            else if (Is(')') || Is(']') || Is('}'))
                --depth;
            ++m_at;
        } while (m_at < m_tokens.size() && depth > 0);
    }

    // cbuffer or tbuffer: its name and register up to the block, whose members are globals.
    void Buffer()
    {
        ++m_at;
        while (m_at < m_tokens.size() && !Is('{') && !Is(';') && !Is('}')) {
            if (Is('('))
                SkipGroup();
            else
                ++m_at;
        }
        if (!Is('{'))
            return;
        ++m_at;
        m_inBuffer = true;
        while (m_at < m_tokens.size() && m_fault.empty() && !Is('}'))
            Declaration();
        m_inBuffer = false;
        if (Is('}'))
            ++m_at;
    }

    // A function's parameters, then its semantic and its body or the prototype's ';'.
    void Function()
    {
        SkipGroup();
        while (m_at < m_tokens.size() && !Is('{') && !Is(';') && !Is('}'))
            ++m_at;
        if (Is('{'))
            SkipGroup();
        else if (Is(';'))
            ++m_at;
    }

    // One declaration, up to its ';' (or a function's body, or the '}' closing a block). Each
    // declarator's name is the last name before its array size, initialiser, semantic, ',' or ';'.
    void Declaration()
    {
        if (!m_inBuffer && (IsName("cbuffer") || IsName("tbuffer"))) {
            Buffer();
            return;
        }
        const bool typedefs = IsName("typedef");
        if (typedefs)
            ++m_at;
        bool firstDeclarator = true;
        bool naming = true;
        int32_t angles = 0;  // template arguments or annotations: `Texture2D<float4> t`
        const SToken* last = nullptr;
        while (m_at < m_tokens.size() && m_fault.empty()) {
            const SToken& token = m_tokens[m_at];
            if (!naming) {
                // The rest of a declarator: its size, initialiser or semantic.
                if (Is('(') || Is('[') || Is('{')) {
                    SkipGroup();
                } else if (Is(',')) {
                    naming = true;
                    firstDeclarator = false;
                    ++m_at;
                } else if (Is(';')) {
                    ++m_at;
                    return;
                } else if (Is('}')) {
                    return;
                } else {
                    ++m_at;
                }
                continue;
            }
            if (!token.name.empty()) {
                if (token.name == "struct" && angles == 0) {
                    Struct();
                    last = nullptr;
                    continue;
                }
                if (angles == 0)
                    last = &token;
                ++m_at;
            } else if (Is('<')) {
                ++angles;
                ++m_at;
            } else if (Is('>') && angles > 0) {
                --angles;
                ++m_at;
            } else if (angles > 0) {
                if (Is('(') || Is('[') || Is('{'))
                    SkipGroup();
                else
                    ++m_at;
            } else if (Is('(') && firstDeclarator && !typedefs) {
                Function();
                return;
            } else if (Is('[') || Is('=') || Is(':') || Is(',') || Is(';') || Is('(')) {
                if (last != nullptr)
                    Declare(*last, typedefs ? Kind::Type : Kind::Variable);
                last = nullptr;
                naming = false;
            } else if (Is('{')) {
                SkipGroup();  // a block this walk has no use for
                last = nullptr;
            } else if (Is('}')) {
                return;
            } else {
                ++m_at;
            }
        }
    }

    // `struct`, its tag if any and its members if any: a tag with members declares a type.
    void Struct()
    {
        ++m_at;
        const SToken* tag = nullptr;
        if (m_at < m_tokens.size() && !m_tokens[m_at].name.empty())
            tag = &m_tokens[m_at++];
        if (!Is('{'))
            return;
        if (tag != nullptr)
            Declare(*tag, Kind::Type);
        SkipGroup();
    }

    // A second declaration of a name is a fault unless both are types.
    void Declare(const SToken& token, Kind kind)
    {
        const auto [at, added] = m_names.emplace(token.name, kind);
        if (added || (kind == Kind::Type && at->second == Kind::Type))
            return;
        constexpr size_t kShownName = 64;
        std::string name(token.name.substr(0, kShownName));
        if (token.name.size() > kShownName)
            name += "...";
        m_fault = "global '" + name + "' declared again (line " + std::to_string(token.line) + ")";
    }

    std::vector<SToken> m_tokens;
    size_t m_at = 0;
    bool m_inBuffer = false;
    std::unordered_map<std::string_view, Kind> m_names;
    std::string m_fault;
};

}  // namespace ShaderGlobals
}  // namespace

std::string Graphics_ShaderGlobalsFault(const char* text)
{
    if (text == nullptr)
        return "";
    const ShaderGlobals::SJoined joined = ShaderGlobals::Join(text);
    return ShaderGlobals::CGlobalsWalk(ShaderGlobals::Tokens(joined)).Run();
}
