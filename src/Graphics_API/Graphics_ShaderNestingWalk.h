// The walk that measures a shader text's nesting (see Graphics_ShaderNesting.h), shared with the
// macro check, which walks macro bodies and arguments with it and stands a macro's expansion in for
// its name through the word hook.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CShaderNestingWalk;

// Called for each name the walk meets; answers true when it took the name (and what follows it, by
// moving the walk on with Resume) as a macro.
class IShaderWordHook {
public:
    virtual ~IShaderWordHook() = default;
    virtual bool Word(CShaderNestingWalk& walk, const char* start, const char* end) = 0;
};

// Each open bracket keeps a count of the recursing constructs met at its level since the last ','
// or ';'; the nesting is the open brackets plus all their counts.
class CShaderNestingWalk {
public:
    // Walks [text, end); `lines` is false for a piece of a line (a macro body or argument), where a
    // '#' is no directive.
    CShaderNestingWalk(const char* text, const char* end, bool lines, IShaderWordHook* hook = nullptr);

    void Run();

    int64_t Deepest() const { return m_deepest; }
    int32_t FaultLine() const { return m_faultLine; }
    int32_t Line() const { return m_line; }
    const char* At() const { return m_at; }
    const char* End() const { return m_end; }
    // Tokens met, a name taken by the hook included (each operator character is one).
    int64_t Tokens() const { return m_tokens; }
    // Brackets opened and not closed.
    int32_t OpenBrackets() const { return static_cast<int32_t>(m_levels.size()) - 1; }
    // After the walk: "" when every bracket closed its own kind and none is left open, else the
    // first fault ("')' closes a '[' (line 3)", "'(' left open (line 2)").
    std::string BracketFault() const;
    // The count that goes on at the outer level after the walk (the last statement's, if it ended).
    int64_t Trailing() const;

    // Something measured elsewhere stands at this point (a macro's expansion, an argument): it nests
    // `deepest` levels (walked from the start, as this walk starts) and leaves `trailing` counted at
    // this level. Taken at the worst: it may go on the statement before it, as an else does, recurse
    // on what comes before it, and what follows it may recurse on it, as after a ')'.
    void Expansion(int64_t deepest, int64_t trailing);
    // Goes on at `at` (further in the text), counting the lines passed over.
    void Resume(const char* at);

private:
    enum class Last { None, Operand, CloseParen, Other };

    void Token();
    void Word();
    void String();
    void SkipLine(bool continued);
    void SkipComment();
    void Chain();
    void Grow(int64_t by);
    void ResetLevel();
    void EndStatement();
    void EndPending() { m_pending = -1; }

    const char* m_at;
    const char* m_end;
    IShaderWordHook* m_hook;
    std::vector<int64_t> m_levels = std::vector<int64_t>(1, 0);
    std::vector<std::pair<char, int32_t>> m_open;  // each open bracket and its line
    std::string m_bracketFault;
    int64_t m_depth = 0;
    int64_t m_deepest = 0;
    int64_t m_pending = -1;
    int32_t m_line = 1;
    int32_t m_faultLine = 0;
    int64_t m_tokens = 0;
    bool m_lines;
    bool m_lineStart;
    Last m_last = Last::None;
};
