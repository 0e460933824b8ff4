/*
 * Keeps one deadline that all debugger work in a turn shares. The outermost CDebugTurn sets it
 * from the budget and closes it when destroyed; those nested inside change nothing and read the
 * same time left. A new budget leaves the deadline of an open turn where it is.
 */
#include "Debug/Debug_LinkTurn.h"

#include <algorithm>

namespace {

using Clock = std::chrono::steady_clock;

// A watch that starts with this little less than the whole turn is said to have had it.
constexpr std::chrono::milliseconds kWholeTurnSlack{100};

struct TurnState {
    bool open = false;
    Clock::time_point ends;
    std::chrono::milliseconds budget{std::chrono::seconds(kDebugTurnSeconds)};
};

TurnState s_turn;

}  // namespace

CDebugTurn::CDebugTurn() : m_opened(!s_turn.open)
{
    if (m_opened) {
        s_turn.open = true;
        s_turn.ends = Clock::now() + s_turn.budget;
    }
}

CDebugTurn::~CDebugTurn()
{
    if (m_opened)
        s_turn.open = false;
}

std::chrono::milliseconds CDebugTurn::Left()
{
    if (!s_turn.open)
        return s_turn.budget;
    // Rounded up, so 0.3 ms left counts as 1 ms and the turn is spent only once its deadline is
    // reached.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(s_turn.ends - Clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

std::chrono::milliseconds Debug_TurnBudget()
{
    return s_turn.budget;
}

std::chrono::milliseconds Debug_SetTurnBudget(std::chrono::milliseconds budget)
{
    const std::chrono::milliseconds before = s_turn.budget;
    // A negative budget becomes 0, and a turn opened with that is spent at once.
    s_turn.budget = std::max(budget, std::chrono::milliseconds(0));
    return before;
}

std::string Debug_TurnBudgetText()
{
    const long long ms = s_turn.budget.count();
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

std::string Debug_RanLongText(std::chrono::milliseconds given, const char* whose)
{
    // With a budget of 2 s, 1900 ms or more counts as the whole turn.
    if (given >= s_turn.budget - kWholeTurnSlack)
        return "the watch ran longer than " + Debug_TurnBudgetText();
    return "the watch ran longer than the " + std::to_string(given.count()) + " ms left of the " +
           Debug_TurnBudgetText() + " the watches " + whose + " may run";
}
