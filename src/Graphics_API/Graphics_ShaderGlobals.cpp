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

    bool IsWord() const { return m_at < m_tokens.size() && !m_tokens[m_at].name.empty(); }

    bool IsQualifier() const
    {
        static constexpr std::string_view kQualifiers[] = {
            "static",   "extern",    "uniform",  "const",     "volatile",     "shared",          "groupshared",
            "precise",  "row_major", "column_major", "linear", "centroid",    "nointerpolation", "noperspective",
            "sample",   "in",        "out",      "inout",     "inline",       "globallycoherent", "snorm",
            "unorm",    "point",     "line",     "triangle",  "lineadj",      "triangleadj"};
        if (!IsWord())
            return false;
        for (std::string_view qualifier : kQualifiers)
            if (m_tokens[m_at].name == qualifier)
                return true;
        return false;
    }

    // Past `<...>`, from its '<' (template arguments, or a declarator's annotations).
    void SkipAngles()
    {
        int32_t depth = 0;
        do {
            if (Is('<'))
                ++depth;
            else if (Is('>'))
                --depth;
            ++m_at;
        } while (m_at < m_tokens.size() && depth > 0);
    }

    // One declaration, up to its ';' (or a body, or the '}' closing a block), read as the
    // translator reads it: attributes, qualifiers, the type, then declarators, each named by the
    // word that starts it. A name followed by '(' in the first declarator is a function's.
    void Declaration()
    {
        if (!m_inBuffer && (IsName("cbuffer") || IsName("tbuffer"))) {
            Buffer();
            return;
        }
        while (Is('['))
            SkipGroup();
        const bool typedefs = IsName("typedef");
        if (typedefs)
            ++m_at;
        while (IsQualifier())
            ++m_at;
        if (IsName("struct")) {
            Struct();
        } else if (IsWord()) {
            ++m_at;
            if (Is('<'))
                SkipAngles();
        }
        for (bool first = true; m_fault.empty(); first = false) {
            if (IsWord()) {
                const SToken& name = m_tokens[m_at++];
                if (first && !typedefs && Is('(')) {
                    Function();
                    return;
                }
                Declare(name, typedefs ? Kind::Type : Kind::Variable);
            }
            if (!Declarator())
                return;
        }
    }

    // The rest of a declarator: array sizes, a sampler's state, semantics, annotations, an
    // initialiser. True when another declarator follows: after a ',' or, as the translator reads
    // it, at a name where no ',' stands (a name after a semantic, or after an operand of the
    // initialiser); false at the declaration's end.
    bool Declarator()
    {
        bool initialiser = false;
        bool semantic = false;  // after ':' before the initialiser: a semantic or register follows
        bool afterOperand = false;
        while (m_at < m_tokens.size()) {
            if (Is(',')) {
                ++m_at;
                return true;
            }
            if (Is(';')) {
                ++m_at;
                return false;
            }
            if (Is('}'))
                return false;
            if (IsWord()) {
                if (!semantic && (!initialiser || afterOperand))
                    return true;
                semantic = false;
                afterOperand = true;
                ++m_at;
            } else if (Is('(')) {
                // `(type)` before an operand is a cast; otherwise a call or a parenthesised operand.
                const bool cast = !afterOperand && m_at + 2 < m_tokens.size() && !m_tokens[m_at + 1].name.empty() &&
                                  m_tokens[m_at + 2].name.empty() && m_tokens[m_at + 2].other == ')';
                SkipGroup();
                afterOperand = !cast;
            } else if (Is('[') || Is('{')) {
                SkipGroup();
                afterOperand = true;
            } else if (Is('<') && !initialiser) {
                SkipAngles();
            } else if (Is(':') && !initialiser) {
                semantic = true;
                ++m_at;
            } else {
                afterOperand = m_tokens[m_at].other == '0' || m_tokens[m_at].other == '"';
                initialiser = initialiser || Is('=');
                ++m_at;
            }
        }
        return false;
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
