// get_timer: microseconds since the runner started.
#include "Function/Function_Args.h"
#include "Function/Zuka_Functions.h"
#include "Support/Support_Timing.h"

void F_Zuka_GetTimer(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    *result = ScriptValue::Real(static_cast<double>(Timing_Time()));
}
