// For tests that raise an error which ends the game: errors are not displayed while the guard
// lives, and every state such an error leaves (the error state, the stop request of the code, the
// pending room, the posted quit) is put back when it goes.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Code/Code_Stop.h"
#include "Base/Base_CommandLineOptions.h"
#include "Run/Run_State.h"

class CGameEndGuard {
public:
    CGameEndGuard()
        : m_showErrors(g_Options.showErrors), m_watch(g_WatchEvaluating), m_pendingRoom(g_Run.pendingRoom)
    {
        g_Options.showErrors = 0;
        g_WatchEvaluating = false;
    }
    ~CGameEndGuard()
    {
        Error_ResetState();
        g_WatchEvaluating = m_watch;
        g_Options.showErrors = m_showErrors;
        g_Run.pendingRoom = m_pendingRoom;
        if (SDL_WasInit(SDL_INIT_EVENTS) != 0)
            SDL_FlushEvent(SDL_QUIT);
    }
    CGameEndGuard(const CGameEndGuard&) = delete;
    CGameEndGuard& operator=(const CGameEndGuard&) = delete;

private:
    uint8_t m_showErrors;
    bool m_watch;
    int32_t m_pendingRoom;
};

// Calls of __stop_after() since the count was last set; the call that makes it reach the limit
// asks the code to stop as a signal would.
struct StopAfterState {
    int32_t calls = 0;
    int32_t limit = 0;
};
inline StopAfterState& StopAfter()
{
    static StopAfterState state;
    return state;
}

// The id of the builtin __stop_after(), registered on first use.
inline int32_t StopAfterBuiltin()
{
    int32_t id = -1;
    if (!Code_Function_Find("__stop_after", &id)) {
        // Add answers the row count: the new row is the last.
        id = Code_Function_Add(
            "__stop_after",
            [](ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*) {
                if (++StopAfter().calls == StopAfter().limit)
                    Code_RequestStop(CODE_STOP_SIGNAL);
            },
            0) - 1;
    }
    return id;
}
