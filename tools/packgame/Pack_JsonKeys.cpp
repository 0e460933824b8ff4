#include "packgame/Pack_JsonKeys.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "Support/Support_Utf8.h"
#include "packgame/Pack_Context.h"
#include "packgame/Pack_Json.h"

namespace packgame {

namespace {

// Deeper than the JSON reader nests; past it the scan stops.
constexpr int kMaxDepth = 512;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// What ends a number or a literal (true, null, NaN, ...).
bool EndsScalar(char c)
{
    return IsBlank(c) || c == ',' || c == ':' || c == ']' || c == '}' || c == '/';
}

// Walks the text value by value, each object with the keys given so far and their lines. Every
// step moves on or ends the walk, whatever the text holds.
class CKeyWalk {
public:
    explicit CKeyWalk(const std::string& text) : m_text(text) {}

    bool Find(SPackRepeatedKey& out)
    {
        Value("", 0);
        out = m_found;
        return m_repeated;
    }

private:
    bool AtEnd() const { return m_at >= m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_at]; }
    bool At(const char* two) const { return m_text.compare(m_at, 2, two) == 0; }

    // The line of the cursor; the text is counted once, as the cursor only moves on.
    size_t Line()
    {
        const size_t upTo = std::min(m_at, m_text.size());
        m_line += static_cast<size_t>(std::count(m_text.begin() + static_cast<std::ptrdiff_t>(m_counted),
                                                 m_text.begin() + static_cast<std::ptrdiff_t>(upTo), '\n'));
        m_counted = upTo;
        return m_line;
    }

    // Blanks and comments ("// ..." to the line's end, "/* ... */").
    void SkipBlanks()
    {
        while (!AtEnd()) {
            if (IsBlank(m_text[m_at])) {
                ++m_at;
            } else if (At("//")) {
                const size_t end = m_text.find('\n', m_at);
                m_at = end == std::string::npos ? m_text.size() : end;
            } else if (At("/*")) {
                const size_t end = m_text.find("*/", m_at + 2);
                m_at = end == std::string::npos ? m_text.size() : end + 2;
            } else {
                return;
            }
        }
    }

    // Four hexadecimal digits at the cursor, or -1 (the cursor left where it was).
    int32_t Hex4()
    {
        if (m_at + 4 > m_text.size())
            return -1;
        int32_t value = 0;
        for (size_t i = 0; i < 4; ++i) {
            const char c = m_text[m_at + i];
            const int32_t digit = c >= '0' && c <= '9'   ? c - '0'
                                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                         : -1;
            if (digit < 0)
                return -1;
            value = value * 16 + digit;
        }
        m_at += 4;
        return value;
    }

    // The character of a "\u" escape (the cursor after the "u"): a pair of surrogates joined, a
    // surrogate alone read as U+FFFD, as the reader does.
    uint32_t EscapedCode()
    {
        const int32_t unit = Hex4();
        if (unit < 0)
            return 0xFFFD;
        if (unit >= 0xD800 && unit <= 0xDBFF && At("\\u")) {
            const size_t before = m_at;
            m_at += 2;
            const int32_t low = Hex4();
            if (low >= 0xDC00 && low <= 0xDFFF)
                return 0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) + (static_cast<uint32_t>(low) - 0xDC00);
            m_at = before;
        }
        return unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : static_cast<uint32_t>(unit);
    }

    // The quoted text at the cursor ('"' or '\''), its escapes decoded; the walk stops when it is not closed.
    std::string Text()
    {
        const char quote = m_text[m_at++];
        std::string out;
        while (!AtEnd() && m_text[m_at] != quote) {
            const char c = m_text[m_at++];
            if (c != '\\' || AtEnd()) {
                out += c;
                continue;
            }
            const char escaped = m_text[m_at++];
            switch (escaped) {
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                char bytes[4];
                out.append(bytes, Utf8_EncodeOne(EscapedCode(), bytes));
                break;
            }
            default:
                out += escaped;
                break;
            }
        }
        // A text the file ends in is no key.
        m_stop = m_stop || AtEnd();
        if (!AtEnd())
            ++m_at;
        return out;
    }

    void Value(const std::string& path, int depth)
    {
        SkipBlanks();
        if (AtEnd() || m_stop)
            return;
        const char c = m_text[m_at];
        if (c == '{') {
            Object(path, depth + 1);
        } else if (c == '[') {
            Array(path, depth + 1);
        } else if (c == '"' || c == '\'') {
            Text();
        } else {
            while (!AtEnd() && !EndsScalar(m_text[m_at]))
                ++m_at;
        }
    }

    void Object(const std::string& path, int depth)
    {
        if (depth > kMaxDepth) {
            m_stop = true;
            return;
        }
        ++m_at;
        std::map<std::string, size_t> lines;
        while (!m_stop) {
            SkipBlanks();
            const char c = Peek();
            if (c == '}') {
                ++m_at;
                return;
            }
            if (c == ',') {
                ++m_at;
                continue;
            }
            if (c != '"' && c != '\'') {
                m_stop = true;
                return;
            }
            const size_t line = Line();
            std::string key = Text();
            if (m_stop)
                return;
            // The reader keeps a key up to its first zero character.
            key.resize(std::min(key.size(), key.find('\0')));
            const std::string keyPath = path.empty() ? key : path + "." + key;
            const auto [first, added] = lines.emplace(key, line);
            if (!added) {
                m_found = {keyPath, line, first->second};
                m_repeated = m_stop = true;
                return;
            }
            SkipBlanks();
            if (Peek() != ':') {
                m_stop = true;
                return;
            }
            ++m_at;
            Value(keyPath, depth);
        }
    }

    void Array(const std::string& path, int depth)
    {
        if (depth > kMaxDepth) {
            m_stop = true;
            return;
        }
        ++m_at;
        size_t index = 0;
        while (!m_stop) {
            SkipBlanks();
            const char c = Peek();
            if (c == ']') {
                ++m_at;
                return;
            }
            if (c == ',') {
                ++m_at;
                ++index;
                continue;
            }
            const size_t before = m_at;
            Value(Pack_ElementKey(path, index), depth);
            m_stop = m_stop || m_at == before;
        }
    }

    const std::string& m_text;
    size_t m_at = 0;
    size_t m_counted = 0;
    size_t m_line = 1;
    bool m_stop = false;
    bool m_repeated = false;
    SPackRepeatedKey m_found;
};

}  // namespace

bool Pack_FindRepeatedKey(const std::string& text, SPackRepeatedKey& out)
{
    return CKeyWalk(text).Find(out);
}

bool Pack_CheckKeysGivenOnce(CPackContext& ctx, const std::string& text)
{
    SPackRepeatedKey repeated;
    if (!Pack_FindRepeatedKey(text, repeated))
        return true;
    return ctx.Fail(repeated.path, "key given twice (line " + std::to_string(repeated.line) + ", first at line " +
                                       std::to_string(repeated.firstLine) + ")");
}

}  // namespace packgame
