// The time the debugger may hold the game at one go. A turn is one read of what the debugger sent:
// every request in it (watches that run the game's code, replies over many instances, arrays,
// data structures or buffers) shares one budget, so that however many requests or items the
// debugger sends together, the game steps again (or, held in its code, serves its window again)
// within about that time. Work that would start after the budget is spent is not started: a watch
// answers that it was not run, a data reply ends with the items written so far. A watch runs under
// what is left. Main thread, or the dialogs' keep-alive thread under the link's poll lock.
#pragma once

#include <chrono>
#include <string>

// The budget of one turn.
constexpr int kDebugTurnSeconds = 2;

// The budget of the turns opened from now on: kDebugTurnSeconds unless set otherwise.
std::chrono::milliseconds Debug_TurnBudget();
// Sets the budget of the turns opened from now on (a test that needs work to finish within its
// turn whatever the machine's load, or a turn that ends soon); answers the budget before.
std::chrono::milliseconds Debug_SetTurnBudget(std::chrono::milliseconds budget);
// The budget as a text: "2 s", or "N ms" for one of no whole seconds.
std::string Debug_TurnBudgetText();
// Why a watch was stopped that was given `given` (what was left of the turn when it started):
// "the watch ran longer than 2 s" when it had about the whole turn, else "the watch ran longer than
// the N ms left of the 2 s the watches `whose` may run".
std::string Debug_RanLongText(std::chrono::milliseconds given, const char* whose);

class CDebugTurn {
public:
    // Opens a turn; within an open turn (a request handled inside a read of the link) it shares
    // that turn's budget.
    CDebugTurn();
    ~CDebugTurn();
    CDebugTurn(const CDebugTurn&) = delete;
    CDebugTurn& operator=(const CDebugTurn&) = delete;

    // What is left of the open turn's budget (0 once spent); the whole budget outside a turn.
    static std::chrono::milliseconds Left();
    static bool Spent() { return Left().count() <= 0; }

private:
    bool m_opened;
};
