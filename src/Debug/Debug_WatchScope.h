// While a watch is evaluated: error reports held back (a run-time error, or one a builtin reports,
// only raises g_WatchError with its message: nothing is shown or printed and the game goes on) and
// the error flag clear; the previous settings come back, and the flag and g_WatchError are
// cleared, when the scope ends. Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base_CommandLineOptions.h"
#include "Code/Code_Error.h"

class CDebugWatchScope {
public:
    CDebugWatchScope()
        : m_showErrors(g_Options.showErrors), m_evaluating(g_WatchEvaluating), m_holding(g_WatchHoldsErrors)
    {
        g_Options.showErrors = 0;
        g_WatchEvaluating = true;
        g_WatchHoldsErrors = true;
        g_WatchError = false;
        Error_ClearFlag();
    }
    ~CDebugWatchScope()
    {
        Error_ClearFlag();
        g_WatchError = false;
        g_WatchHoldsErrors = m_holding;
        g_WatchEvaluating = m_evaluating;
        g_Options.showErrors = m_showErrors;
    }
    CDebugWatchScope(const CDebugWatchScope&) = delete;
    CDebugWatchScope& operator=(const CDebugWatchScope&) = delete;

private:
    uint8_t m_showErrors;
    bool m_evaluating;
    bool m_holding;
};
