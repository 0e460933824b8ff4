#include "packgame/Pack_JsonKeys.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include <json-c/json.h>

#include "Support/Support_KeyedHash.h"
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

// One step of the key path: a key of an object (kept by that object's table of keys) or the index
// of an array's element.
struct SPathStep {
    const std::string* key = nullptr;
    size_t index = 0;
};

// Walks the text value by value, each object with the keys given so far and their lines. The path
// to the value at hand is a list of steps that refer to the keys where they are kept; it is spelt
// out only for the key found twice, so that a long key is held once however many values lie under
// it. Every step moves on or ends the walk, whatever the text holds.
class CKeyWalk {
public:
    explicit CKeyWalk(const std::string& text) : m_text(text) {}

    bool Find(SPackRepeatedKey& out)
    {
        Value(0);
        out = m_found;
        return m_repeated;
    }

    // The line of `key` in the object at `path`; 0 for none.
    size_t LineOf(const std::string& path, const std::string& key)
    {
        m_wantedPath = &path;
        m_wantedKey = &key;
        Value(0);
        return m_wantedLine;
    }

private:
    // A step of the path for as long as the value under it is walked.
    class CStep {
    public:
        CStep(std::vector<SPathStep>& path, const SPathStep& step) : m_path(path) { m_path.push_back(step); }
        ~CStep() { m_path.pop_back(); }
        CStep(const CStep&) = delete;
        CStep& operator=(const CStep&) = delete;
        SPathStep& Get() { return m_path.back(); }

    private:
        std::vector<SPathStep>& m_path;
    };

    // "path.key", or "key" at the top level.
    static void AddKey(std::string& path, const std::string& key)
    {
        if (!path.empty())
            path += '.';
        path += key;
    }

    // The path of the value at hand as errors name it: "objects[0].events".
    std::string PathText() const
    {
        std::string text;
        for (const SPathStep& step : m_path) {
            if (step.key == nullptr)
                text += Pack_ElementKey("", step.index);
            else
                AddKey(text, *step.key);
        }
        return text;
    }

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

    // Passes over the quoted text at the cursor ('"' or '\''); the walk stops when it is not
    // closed. Answers where the text began.
    size_t SkipText()
    {
        const size_t start = m_at;
        const char quote = m_text[m_at++];
        while (!AtEnd() && m_text[m_at] != quote)
            m_at += m_text[m_at] == '\\' ? 2 : 1;
        if (AtEnd()) {
            m_at = m_text.size();
            m_stop = true;
        } else {
            ++m_at;
        }
        return start;
    }

    // The key at the cursor as the reader stores it: its own tokener decodes the quoted text (the
    // escapes alike), and a key ends at its first zero character.
    std::string Key()
    {
        const size_t start = SkipText();
        if (m_stop)
            return "";
        const std::unique_ptr<json_tokener, void (*)(json_tokener*)> tokener(json_tokener_new(), json_tokener_free);
        json_object* text = tokener ? json_tokener_parse_ex(tokener.get(), m_text.data() + start,
                                                            static_cast<int>(m_at - start))
                                    : nullptr;
        const char* key = json_object_get_string(text);
        std::string out = key != nullptr ? key : "";
        json_object_put(text);
        return out;
    }

    void Value(int depth)
    {
        SkipBlanks();
        if (AtEnd() || m_stop)
            return;
        const char c = m_text[m_at];
        if (c == '{') {
            Object(depth + 1);
        } else if (c == '[') {
            Array(depth + 1);
        } else if (c == '"' || c == '\'') {
            SkipText();
        } else {
            while (!AtEnd() && !EndsScalar(m_text[m_at]))
                ++m_at;
        }
    }

    void Object(int depth)
    {
        if (depth > kMaxDepth) {
            m_stop = true;
            return;
        }
        ++m_at;
        // Hashed, so that long keys are read once each, not once per comparison; keyed, so that
        // no keys made to collide pile up in one bucket.
        std::unordered_map<std::string, size_t, SSupportTextHash> lines;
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
            std::string key = Key();
            if (m_stop)
                return;
            if (m_wantedKey != nullptr && key == *m_wantedKey && PathText() == *m_wantedPath) {
                m_wantedLine = line;
                m_stop = true;
                return;
            }
            const auto [first, added] = lines.try_emplace(std::move(key), line);
            if (!added) {
                m_found = {PathText(), line, first->second};
                AddKey(m_found.path, first->first);
                m_repeated = m_stop = true;
                return;
            }
            SkipBlanks();
            if (Peek() != ':') {
                m_stop = true;
                return;
            }
            ++m_at;
            const CStep step(m_path, {&first->first, 0});
            Value(depth);
        }
    }

    void Array(int depth)
    {
        if (depth > kMaxDepth) {
            m_stop = true;
            return;
        }
        ++m_at;
        CStep step(m_path, {nullptr, 0});
        while (!m_stop) {
            SkipBlanks();
            const char c = Peek();
            if (c == ']') {
                ++m_at;
                return;
            }
            if (c == ',') {
                ++m_at;
                ++step.Get().index;
                continue;
            }
            const size_t before = m_at;
            Value(depth);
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
    std::vector<SPathStep> m_path;
    const std::string* m_wantedPath = nullptr;
    const std::string* m_wantedKey = nullptr;
    size_t m_wantedLine = 0;
};

}  // namespace

bool Pack_FindRepeatedKey(const std::string& text, SPackRepeatedKey& out)
{
    return CKeyWalk(text).Find(out);
}

size_t Pack_KeyLine(const std::string& text, const std::string& path, const std::string& key)
{
    return CKeyWalk(text).LineOf(path, key);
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
