// sleep(milliseconds): waits with the window messages pumped, at most 3 seconds.
#include <cmath>

#include "Function/Function_Game.h"
#include "Support/Support_Timing.h"

void F_Sleep(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    constexpr double kLongestMicroseconds = 3000000.0;
    if (!Function_ArgCountIs(argc, 1))
        return;
    const double milliseconds = Function_Real(args, 0);
    // Bounded before the conversion so that huge values and NaN never reach the integer cast.
    const double microseconds = std::round(milliseconds * 1000.0);
    if (!(microseconds > 0))
        return;
    Timing_Sleep(static_cast<int64_t>(std::fmin(microseconds, kLongestMicroseconds)));
}
