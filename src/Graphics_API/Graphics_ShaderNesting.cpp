#include "Graphics_API/Graphics_ShaderNesting.h"

#include <cstring>
#include <vector>

namespace {

bool IsWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The levels of one text. Each open bracket keeps a count of the recursing constructs met at its
// level since the last ',' or ';'; the nesting is the open brackets plus all their counts.
class CNestingWalk {
public:
    explicit CNestingWalk(const char* text) : m_at(text) {}

    void Run()
    {
        while (*m_at != '\0') {
            const char c = *m_at;
            if (c == '\n') {
                ++m_line;
                m_lineStart = true;
                ++m_at;
            } else if (IsSpace(c)) {
                ++m_at;
            } else if (c == '/' && m_at[1] == '/') {
                SkipLine(false);
            } else if (c == '/' && m_at[1] == '*') {
                SkipComment();
            } else if (c == '#' && m_lineStart) {
                SkipLine(true);
            } else {
                m_lineStart = false;
                Token();
            }
        }
    }

    int32_t Deepest() const { return m_deepest; }
    int32_t FaultLine() const { return m_faultLine; }

private:
    enum class Last { None, Operand, CloseParen, Other };

    void Token()
    {
        const char c = *m_at;
        if (IsWordChar(c) || (c == '.' && m_at[1] >= '0' && m_at[1] <= '9')) {
            Word();
        } else if (c == '"') {
            String();
        } else if (c == '(' || c == '[' || c == '{') {
            // A call, an index or a parenthesised operand of a cast recurses at this level too.
            if (m_last == Last::Operand || m_last == Last::CloseParen)
                Chain();
            EndPending();
            m_levels.push_back(0);
            Grow(1);
            m_last = Last::Other;
            ++m_at;
        } else if (c == ')' || c == ']' || c == '}') {
            EndPending();
            if (m_levels.size() > 1) {
                m_depth -= 1 + m_levels.back();
                m_levels.pop_back();
            }
            // A block ends a statement, unless an else follows.
            if (c == '}')
                EndStatement();
            m_last = c == ')' ? Last::CloseParen : Last::Operand;
            ++m_at;
        } else if (c == ';') {
            EndPending();
            EndStatement();
            m_last = Last::Other;
            ++m_at;
        } else if (c == ',') {
            EndPending();
            ResetLevel();
            m_last = Last::Other;
            ++m_at;
        } else {
            // An operator: a run of operator characters, each taken as one level (a run of prefix
            // operators recurses once per operator; a longer operator only counts a little high).
            EndPending();
            Chain();
            m_last = Last::Other;
            ++m_at;
        }
    }

    void Word()
    {
        const char* start = m_at;
        // A number takes its dots and its exponent's sign; a name ends at a dot (a member follows).
        const bool number = (*start >= '0' && *start <= '9') || *start == '.';
        while (IsWordChar(*m_at) ||
               (number && (*m_at == '.' || ((*m_at == '+' || *m_at == '-') && (m_at[-1] == 'e' || m_at[-1] == 'E')))))
            ++m_at;
        const size_t length = static_cast<size_t>(m_at - start);
        const bool isElse = length == 4 && std::memcmp(start, "else", 4) == 0;
        const bool isDo = length == 2 && std::memcmp(start, "do", 2) == 0;
        if (isElse && m_pending >= 0) {
            // The statement before the else goes on: its count comes back.
            m_levels.back() = m_pending;
            Grow(m_pending);
        }
        m_pending = -1;
        // A word after ')' is a cast's operand or the statement of an if, for or while.
        if (isElse || isDo || m_last == Last::CloseParen)
            Chain();
        m_last = isElse || isDo ? Last::Other : Last::Operand;
    }

    void String()
    {
        EndPending();
        ++m_at;
        while (*m_at != '\0' && *m_at != '"' && *m_at != '\n') {
            if (*m_at == '\\' && m_at[1] != '\0')
                ++m_at;
            ++m_at;
        }
        if (*m_at == '"')
            ++m_at;
        m_last = Last::Operand;
    }

    // To the end of the line (a preprocessor line goes on past a backslash before its end).
    void SkipLine(bool continued)
    {
        while (*m_at != '\0' && *m_at != '\n') {
            if (continued && *m_at == '\\' && m_at[1] == '\n') {
                ++m_line;
                ++m_at;
            }
            ++m_at;
        }
    }

    void SkipComment()
    {
        m_at += 2;
        while (*m_at != '\0' && !(*m_at == '*' && m_at[1] == '/')) {
            if (*m_at == '\n')
                ++m_line;
            ++m_at;
        }
        if (*m_at != '\0')
            m_at += 2;
    }

    void Chain()
    {
        ++m_levels.back();
        Grow(1);
    }

    void Grow(int32_t by)
    {
        m_depth += by;
        if (m_depth > m_deepest) {
            m_deepest = m_depth;
            if (m_deepest > kShaderMaxNesting && m_faultLine == 0)
                m_faultLine = m_line;
        }
    }

    void ResetLevel()
    {
        m_depth -= m_levels.back();
        m_levels.back() = 0;
    }

    // The level's count is kept aside for an else that may follow.
    void EndStatement()
    {
        m_pending = m_levels.back();
        ResetLevel();
    }

    void EndPending() { m_pending = -1; }

    const char* m_at;
    std::vector<int32_t> m_levels = std::vector<int32_t>(1, 0);
    int32_t m_depth = 0;
    int32_t m_deepest = 0;
    int32_t m_pending = -1;
    int32_t m_line = 1;
    int32_t m_faultLine = 0;
    bool m_lineStart = true;
    Last m_last = Last::None;
};

}  // namespace

int32_t Graphics_ShaderNesting(const char* text)
{
    if (text == nullptr)
        return 0;
    CNestingWalk walk(text);
    walk.Run();
    return walk.Deepest();
}

std::string Graphics_ShaderNestingFault(const char* text)
{
    if (text == nullptr)
        return "";
    CNestingWalk walk(text);
    walk.Run();
    if (walk.Deepest() <= kShaderMaxNesting)
        return "";
    return "nested deeper than " + std::to_string(kShaderMaxNesting) + " levels (line " +
           std::to_string(walk.FaultLine()) + ")";
}
