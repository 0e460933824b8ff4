#include "Debug/Debug_LinkTurn.h"

#include <algorithm>

namespace {

using Clock = std::chrono::steady_clock;

struct TurnState {
    bool open = false;
    Clock::time_point ends;
};

TurnState s_turn;

}  // namespace

CDebugTurn::CDebugTurn() : m_opened(!s_turn.open)
{
    if (m_opened) {
        s_turn.open = true;
        s_turn.ends = Clock::now() + std::chrono::seconds(kDebugTurnSeconds);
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
        return std::chrono::seconds(kDebugTurnSeconds);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(s_turn.ends - Clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}
