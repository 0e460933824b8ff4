#include "Graphics_API/Graphics_ShaderNesting.h"
#include "Graphics_API/Graphics_ShaderNestingWalk.h"

#include <cstring>

namespace {

bool IsWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Far past the bound every count stops (the fault is known by then), and no sum of two overflows.
constexpr int64_t kNestingCap = int64_t(1) << 40;

int64_t CappedDepth(int64_t value)
{
    return value < kNestingCap ? value : kNestingCap;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

}  // namespace

CShaderNestingWalk::CShaderNestingWalk(const char* text, const char* end, bool lines, IShaderWordHook* hook)
    : m_at(text), m_end(end), m_hook(hook), m_lines(lines), m_lineStart(lines)
{
}

void CShaderNestingWalk::Run()
{
    while (m_at < m_end) {
        const char c = *m_at;
        const char next = m_at + 1 < m_end ? m_at[1] : '\0';
        if (c == '\n') {
            ++m_line;
            m_lineStart = m_lines;
            ++m_at;
        } else if (IsSpace(c)) {
            ++m_at;
        } else if (c == '/' && next == '/') {
            SkipLine(false);
        } else if (c == '/' && next == '*') {
            SkipComment();
        } else if (c == '#' && m_lineStart) {
            SkipLine(true);
        } else {
            m_lineStart = false;
            ++m_tokens;
            Token();
        }
    }
}

int64_t CShaderNestingWalk::Trailing() const
{
    return m_pending > m_levels.back() ? m_pending : m_levels.back();
}

void CShaderNestingWalk::Expansion(int64_t deepest, int64_t trailing)
{
    deepest = CappedDepth(deepest);
    trailing = CappedDepth(trailing);
    if (m_pending >= 0) {
        m_levels.back() = m_pending;
        Grow(m_pending);
    }
    m_pending = -1;
    // What it starts with may recurse at this level: a word after ')', a '(' after a name.
    if (m_last == Last::Operand || m_last == Last::CloseParen)
        Chain();
    const int64_t before = m_depth;
    Grow(deepest);
    m_depth = before;
    m_levels.back() = CappedDepth(m_levels.back() + trailing);
    Grow(trailing);
    m_last = Last::CloseParen;
}

void CShaderNestingWalk::Resume(const char* at)
{
    for (; m_at < at && m_at < m_end; ++m_at)
        if (*m_at == '\n')
            ++m_line;
}

void CShaderNestingWalk::Token()
{
    const char c = *m_at;
    const char next = m_at + 1 < m_end ? m_at[1] : '\0';
    if (IsWordChar(c) || (c == '.' && next >= '0' && next <= '9')) {
        Word();
    } else if (c == '"') {
        String();
    } else if (c == '(' || c == '[' || c == '{') {
        // A call, an index or a parenthesised operand of a cast recurses at this level too.
        if (m_last == Last::Operand || m_last == Last::CloseParen)
            Chain();
        EndPending();
        m_levels.push_back(0);
        m_open.emplace_back(c, m_line);
        Grow(1);
        m_last = Last::Other;
        ++m_at;
    } else if (c == ')' || c == ']' || c == '}') {
        EndPending();
        if (m_levels.size() > 1) {
            m_depth -= 1 + m_levels.back();
            m_levels.pop_back();
        }
        if (!m_open.empty()) {
            const char opener = c == ')' ? '(' : c == ']' ? '[' : '{';
            if (m_open.back().first != opener && m_bracketFault.empty())
                m_bracketFault = std::string("'") + c + "' closes a '" + m_open.back().first + "' (line " +
                                 std::to_string(m_line) + ")";
            m_open.pop_back();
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

void CShaderNestingWalk::Word()
{
    const char* start = m_at;
    // A number takes its dots and its exponent's sign; a name ends at a dot (a member follows).
    const bool number = (*start >= '0' && *start <= '9') || *start == '.';
    while (m_at < m_end &&
           (IsWordChar(*m_at) ||
            (number && (*m_at == '.' || ((*m_at == '+' || *m_at == '-') && (m_at[-1] == 'e' || m_at[-1] == 'E'))))))
        ++m_at;
    if (!number && m_hook != nullptr && m_hook->Word(*this, start, m_at))
        return;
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

void CShaderNestingWalk::String()
{
    EndPending();
    ++m_at;
    while (m_at < m_end && *m_at != '"' && *m_at != '\n') {
        if (*m_at == '\\' && m_at + 1 < m_end)
            ++m_at;
        ++m_at;
    }
    if (m_at < m_end && *m_at == '"')
        ++m_at;
    m_last = Last::Operand;
}

// To the end of the line (a preprocessor line goes on past a backslash before its end).
void CShaderNestingWalk::SkipLine(bool continued)
{
    while (m_at < m_end && *m_at != '\n') {
        if (continued && *m_at == '\\' && m_at + 1 < m_end && m_at[1] == '\n') {
            ++m_line;
            ++m_at;
        }
        ++m_at;
    }
}

void CShaderNestingWalk::SkipComment()
{
    m_at += 2;
    while (m_at < m_end && !(*m_at == '*' && m_at + 1 < m_end && m_at[1] == '/')) {
        if (*m_at == '\n')
            ++m_line;
        ++m_at;
    }
    m_at = m_at < m_end ? m_at + 2 : m_end;
}

void CShaderNestingWalk::Chain()
{
    m_levels.back() = CappedDepth(m_levels.back() + 1);
    Grow(1);
}

void CShaderNestingWalk::Grow(int64_t by)
{
    // Once capped the count may later fall short, but the bound is passed by then.
    m_depth = CappedDepth(m_depth + by);
    if (m_depth > m_deepest) {
        m_deepest = m_depth;
        if (m_deepest > kShaderMaxNesting && m_faultLine == 0)
            m_faultLine = m_line;
    }
}

void CShaderNestingWalk::ResetLevel()
{
    m_depth -= m_levels.back();
    m_levels.back() = 0;
}

// The level's count is kept aside for an else that may follow.
void CShaderNestingWalk::EndStatement()
{
    m_pending = m_levels.back();
    ResetLevel();
}

std::string CShaderNestingWalk::BracketFault() const
{
    if (!m_bracketFault.empty() || m_open.empty())
        return m_bracketFault;
    return std::string("'") + m_open.front().first + "' left open (line " + std::to_string(m_open.front().second) + ")";
}

int32_t Graphics_ShaderNesting(const char* text)
{
    if (text == nullptr)
        return 0;
    CShaderNestingWalk walk(text, text + std::strlen(text), true);
    walk.Run();
    return walk.Deepest() < INT32_MAX ? static_cast<int32_t>(walk.Deepest()) : INT32_MAX;
}

std::string Graphics_ShaderNestingFault(const char* text)
{
    if (text == nullptr)
        return "";
    CShaderNestingWalk walk(text, text + std::strlen(text), true);
    walk.Run();
    if (walk.Deepest() <= kShaderMaxNesting)
        return "";
    return "nested deeper than " + std::to_string(kShaderMaxNesting) + " levels (line " +
           std::to_string(walk.FaultLine()) + ")";
}

std::string Graphics_ShaderBracketsFault(const char* text)
{
    if (text == nullptr)
        return "";
    CShaderNestingWalk walk(text, text + std::strlen(text), true);
    walk.Run();
    return walk.BracketFault();
}
