#include "Graphics_API/Graphics_ShaderMacros.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "Graphics_API/Graphics_ShaderGlobals.h"
#include "Graphics_API/Graphics_ShaderMacroTable.h"
#include "Graphics_API/Graphics_ShaderNesting.h"
#include "Graphics_API/Graphics_ShaderNestingWalk.h"

namespace {

// Sizes stop here: far past the bound, and no sum or product of two overflows.
constexpr int64_t kWeightCap = int64_t(1) << 40;

int64_t CappedSize(int64_t value)
{
    return value < kWeightCap ? value : kWeightCap;
}

// a * b for counts of at most kWeightCap, stopping there.
int64_t CappedProduct(int64_t a, int64_t b)
{
    return a != 0 && b > kWeightCap / a ? kWeightCap : a * b;
}

// A count of tokens that grows with the argument's size: fixed + perArgument * (that size).
struct Weight {
    int64_t fixed = 0;
    int64_t perArgument = 0;

    void Add(const Weight& other)
    {
        fixed = CappedSize(fixed + other.fixed);
        perArgument = CappedSize(perArgument + other.perArgument);
    }
    void Max(const Weight& other)
    {
        fixed = std::max(fixed, other.fixed);
        perArgument = std::max(perArgument, other.perArgument);
    }
    // This count with `argument` put in for the argument's size.
    Weight Of(const Weight& argument) const
    {
        return Weight{CappedSize(fixed + CappedProduct(perArgument, argument.fixed)),
                      CappedProduct(perArgument, argument.perArgument)};
    }
    Weight Times(int64_t count) const { return Weight{CappedProduct(fixed, count), CappedProduct(perArgument, count)}; }
};

// What one expansion of a macro comes to, for arguments nesting a given depth: its nesting, its
// size and the preprocessor's work (the tokens it makes: each expansion, and each argument once
// more for every call it is passed to, where it is expanded on its own before it is put in).
struct Expanded {
    int64_t deepest = 0;
    int64_t trailing = 0;
    Weight weight;
    Weight work;
};

// A macro is walked twice: with arguments that nest 0 levels and with ones that nest far deeper than
// anything it holds. The nesting of its expansion is the largest of a few lines c + k * (the
// argument's), each c at most what the first walk finds and each k a whole number, so the second
// walk's result over the depth given is the largest k, and c + k * depth bounds every argument's.
constexpr int64_t kDeepArgument = int64_t(1) << 20;

struct Summary {
    Expanded shallow;  // arguments nesting 0 levels
    Expanded deep;     // and kDeepArgument
};

// (A macro nesting kDeepArgument levels of its own is refused wherever used, whatever this says.)
int64_t Along(int64_t shallow, int64_t deep, int64_t argumentDepth)
{
    return CappedSize(shallow + CappedProduct(deep / kDeepArgument, argumentDepth));
}

class CMacroMeasure;

std::string DeeperReason()
{
    return "nested deeper than " + std::to_string(kShaderMaxNesting) + " levels once macros are expanded";
}

// The hook of one walk: the text's or a condition's (whose line a use is told by: the walk's own plus
// `lineBase`), a macro body's (whose parameters stand for an argument nesting `argumentDepth`) or an
// argument's.
class CWalkHook : public IShaderWordHook {
public:
    CWalkHook(CMacroMeasure& measure, const ShaderMacroDefinition* body, int64_t argumentDepth, int32_t recursion,
              bool condition, int32_t lineBase = -1)
        : m_measure(measure), m_body(body), m_argumentDepth(argumentDepth), m_recursion(recursion),
          m_condition(condition), m_lineBase(lineBase)
    {
    }

    bool Word(CShaderNestingWalk& walk, const char* start, const char* end) override;

    // The walk's size: its own tokens and what its macros and parameters stand for.
    Weight WalkWeight(const CShaderNestingWalk& walk) const
    {
        Weight total = m_weight;
        total.Add(Weight{walk.Tokens(), 0});
        return total;
    }

    // The preprocessor's work on its macros.
    const Weight& Work() const { return m_work; }

private:
    bool IsParameter(const char* start, const char* end) const;
    void Invoke(CShaderNestingWalk& walk, size_t macro);

    CMacroMeasure& m_measure;
    const ShaderMacroDefinition* m_body;
    int64_t m_argumentDepth;
    int32_t m_recursion;
    bool m_condition;
    int32_t m_lineBase;
    bool m_afterDefined = false;
    Weight m_weight;
    Weight m_work;
};

class CMacroMeasure {
public:
    explicit CMacroMeasure(const char* text) : m_text(text), m_end(text + std::strlen(text))
    {
        m_table = Graphics_ShaderMacroTable(m_text, m_end);
    }

    std::string Run();

    const ShaderMacroTable& Table() const { return m_table; }
    bool Failed() const { return !m_fault.empty(); }
    void Fail(const std::string& reason)
    {
        if (m_fault.empty())
            m_fault = reason + " (line " + std::to_string(m_useLine) + ")";
    }
    void UseAt(int32_t line) { m_useLine = line; }
    Expanded Expand(size_t macro, int64_t argumentDepth, int32_t recursion);
    // The tokens the text's macros have come to, with `more` from the walk under way.
    void CountTokens(int64_t more);

private:
    Summary Summarise(size_t macro, int32_t recursion);
    Expanded Walk(const ShaderMacro& macro, const ShaderMacroDefinition& definition, int64_t argumentDepth,
                  int32_t recursion);

    const char* m_text;
    const char* m_end;
    ShaderMacroTable m_table;
    std::map<size_t, Summary> m_done;
    std::vector<size_t> m_expanding;
    std::string m_fault;
    int32_t m_useLine = 1;
    int64_t m_tokens = 0;
};

bool CWalkHook::IsParameter(const char* start, const char* end) const
{
    if (m_body == nullptr)
        return false;
    const size_t length = static_cast<size_t>(end - start);
    for (const std::string& param : m_body->params)
        if (param.size() == length && std::memcmp(param.data(), start, length) == 0)
            return true;
    return false;
}

bool CWalkHook::Word(CShaderNestingWalk& walk, const char* start, const char* end)
{
    if (m_measure.Failed())
        return false;
    // The name after "defined" in a condition is not expanded.
    if (m_afterDefined) {
        m_afterDefined = false;
        return false;
    }
    if (m_condition && end - start == 7 && std::memcmp(start, "defined", 7) == 0) {
        m_afterDefined = true;
        return false;
    }
    // A parameter stands for the argument: its tokens nest on from here and may leave a count.
    if (IsParameter(start, end)) {
        walk.Expansion(m_argumentDepth, m_argumentDepth);
        m_weight.Add(Weight{0, 1});
        return true;
    }
    const auto found = m_measure.Table().index.find(std::string(start, end));
    if (found == m_measure.Table().index.end())
        return false;
    if (m_lineBase >= 0)
        m_measure.UseAt(m_lineBase + walk.Line());
    Invoke(walk, found->second);
    // At the text's level a use is told at once, its nesting first.
    if (m_lineBase >= 0 && walk.Deepest() > kShaderMaxNesting)
        m_measure.Fail(DeeperReason());
    if (m_lineBase >= 0)
        m_measure.CountTokens(m_work.fixed);
    return true;
}

void CWalkHook::Invoke(CShaderNestingWalk& walk, size_t index)
{
    const ShaderMacro& macro = m_measure.Table().macros[index];
    if (m_recursion >= kShaderMaxNesting) {
        m_measure.Fail("macros nested deeper than " + std::to_string(kShaderMaxNesting) + " levels");
        return;
    }
    if (!macro.definitions.front().function) {
        const Expanded expanded = m_measure.Expand(index, 0, m_recursion + 1);
        walk.Expansion(expanded.deepest, expanded.trailing);
        m_weight.Add(expanded.weight);
        m_work.Add(expanded.work);
        m_work.Add(expanded.weight);
        return;
    }
    // The arguments: from the '(' to its ')', split at the commas outside brackets.
    const char* at = Graphics_ShaderSkipBlank(walk.At(), walk.End());
    if (at >= walk.End() || *at != '(') {
        m_measure.Fail("macro '" + macro.name + "' is named without its arguments");
        return;
    }
    int32_t depth = 0;
    int64_t argumentDepth = 0;
    int64_t arguments = 0;
    Weight argumentWeight;
    Weight argumentWork;
    const char* argument = at + 1;
    for (++at;; ++at) {
        at = Graphics_ShaderSkipBlank(at, walk.End());
        if (at >= walk.End()) {
            m_measure.Fail("the arguments of macro '" + macro.name + "' are not closed");
            return;
        }
        if (*at == '"') {
            for (++at; at < walk.End() && *at != '"' && *at != '\n'; ++at)
                at += *at == '\\' && at + 1 < walk.End() ? 1 : 0;
            if (at >= walk.End())
                --at;
            continue;
        }
        depth += *at == '(' ? 1 : 0;
        if ((*at == ',' || *at == ')') && depth == 0) {
            // Each argument is walked as it stands; the largest one counts for every parameter.
            CWalkHook hook(m_measure, m_body, m_argumentDepth, m_recursion + 1, m_condition);
            CShaderNestingWalk argumentWalk(argument, at, false, &hook);
            argumentWalk.Run();
            if (argumentWalk.OpenBrackets() > 0)
                m_measure.Fail("an argument of macro '" + macro.name + "' leaves a bracket open");
            argumentDepth = std::max<int64_t>(argumentDepth, argumentWalk.Deepest());
            argumentWeight.Max(hook.WalkWeight(argumentWalk));
            argumentWork.Add(hook.Work());
            ++arguments;
            argument = at + 1;
            if (*at == ')')
                break;
        }
        depth -= *at == ')' ? 1 : 0;
    }
    walk.Resume(at + 1);
    if (m_measure.Failed())
        return;
    Expanded expanded = m_measure.Expand(index, argumentDepth, m_recursion + 1);
    // The preprocessor reads each argument once more inside the one around it.
    expanded.deepest = std::max(expanded.deepest, argumentDepth + 1);
    walk.Expansion(expanded.deepest, expanded.trailing);
    m_weight.Add(expanded.weight.Of(argumentWeight));
    m_work.Add(argumentWork);
    m_work.Add(argumentWeight.Times(arguments));
    m_work.Add(expanded.work.Of(argumentWeight));
    m_work.Add(expanded.weight.Of(argumentWeight));
}

Expanded CMacroMeasure::Expand(size_t index, int64_t argumentDepth, int32_t recursion)
{
    auto done = m_done.find(index);
    if (done == m_done.end())
        done = m_done.emplace(index, Summarise(index, recursion)).first;
    const Summary& summary = done->second;
    return Expanded{Along(summary.shallow.deepest, summary.deep.deepest, argumentDepth),
                    Along(summary.shallow.trailing, summary.deep.trailing, argumentDepth), summary.shallow.weight,
                    summary.shallow.work};
}

Summary CMacroMeasure::Summarise(size_t index, int32_t recursion)
{
    const ShaderMacro& macro = m_table.macros[index];
    Summary worst;
    if (std::find(m_expanding.begin(), m_expanding.end(), index) != m_expanding.end()) {
        Fail("macro '" + macro.name + "' uses itself");
        return worst;
    }
    m_expanding.push_back(index);
    for (const ShaderMacroDefinition& definition : macro.definitions) {
        if (definition.function != macro.definitions.front().function)
            Fail("macro '" + macro.name + "' is defined both with and without parameters");
        for (Expanded* at : {&worst.shallow, &worst.deep}) {
            const Expanded one = Walk(macro, definition, at == &worst.shallow ? 0 : kDeepArgument, recursion);
            at->deepest = std::max(at->deepest, one.deepest);
            at->trailing = std::max(at->trailing, one.trailing);
            at->weight.Max(one.weight);
            at->work.Max(one.work);
        }
    }
    m_expanding.pop_back();
    return worst;
}

Expanded CMacroMeasure::Walk(const ShaderMacro& macro, const ShaderMacroDefinition& definition, int64_t argumentDepth,
                             int32_t recursion)
{
    for (const char* at = definition.body; at + 1 < definition.bodyEnd; ++at)
        if (at[0] == '#' && at[1] == '#')
            Fail("macro '" + macro.name + "' pastes tokens (##)");
    CWalkHook hook(*this, &definition, argumentDepth, recursion, false);
    CShaderNestingWalk walk(definition.body, definition.bodyEnd, false, &hook);
    walk.Run();
    if (walk.OpenBrackets() > 0)
        Fail("macro '" + macro.name + "' leaves a bracket open");
    return Expanded{walk.Deepest(), walk.Trailing(), hook.WalkWeight(walk), hook.Work()};
}

void CMacroMeasure::CountTokens(int64_t more)
{
    if (CappedSize(m_tokens + more) > kShaderMaxExpansion)
        Fail("macros expand to more than " + std::to_string(kShaderMaxExpansion) + " tokens");
}

std::string CMacroMeasure::Run()
{
    if (m_table.macros.empty())
        return "";
    // The conditions of #if lines, then the text (whose directive lines the walk passes over).
    for (const ShaderMacroCondition& condition : m_table.conditions) {
        m_useLine = condition.line;
        CWalkHook hook(*this, nullptr, 0, 0, true, condition.line - 1);
        CShaderNestingWalk walk(condition.start, condition.end, false, &hook);
        walk.Run();
        m_tokens = CappedSize(m_tokens + hook.Work().fixed);
        if (walk.Deepest() > kShaderMaxNesting)
            Fail(DeeperReason());
        if (Failed())
            return m_fault;
    }
    CWalkHook hook(*this, nullptr, 0, 0, false, 0);
    CShaderNestingWalk walk(m_text, m_end, true, &hook);
    walk.Run();
    if (!Failed() && walk.Deepest() > kShaderMaxNesting) {
        m_useLine = walk.FaultLine();
        Fail(DeeperReason());
    }
    return m_fault;
}

}  // namespace

std::string Graphics_ShaderMacroFault(const char* text)
{
    if (text == nullptr)
        return "";
    CMacroMeasure measure(text);
    return measure.Run();
}

std::string Graphics_ShaderTextFault(const char* text)
{
    std::string fault = Graphics_ShaderNestingFault(text);
    if (fault.empty())
        fault = Graphics_ShaderMacroFault(text);
    if (fault.empty())
        fault = Graphics_ShaderBracketsFault(text);
    return fault.empty() ? Graphics_ShaderGlobalsFault(text) : fault;
}
