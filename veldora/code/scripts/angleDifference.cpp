// angleDifference(a, b): the turn from b to a the short way, in degrees from -180 up to (not
// including) 180, positive counter-clockwise.

#include "Veldora_Binding.h"
#include "Veldora_Code.h"

ScriptValue* cvl_Script_angleDifference(CGameInstance* /*self*/, CGameInstance* /*other*/, ScriptValue* result,
                                        int32_t argc, ScriptValue** args)
{
    // a - b of two reals; with a non-real operand a is used as it is (a non-real a counts 0).
    const ScriptValue& a = Arg(argc, args, 0);
    const ScriptValue& b = Arg(argc, args, 1);
    const bool bothReal = a.Kind() == VALUE_REAL && b.Kind() == VALUE_REAL;
    const double d = bothReal ? a.real - b.real : (a.Kind() == VALUE_REAL ? a.real : 0.0);
    V_Set(*result, std::fmod(std::fmod(d, 360.0) + 540.0, 360.0) - 180.0);
    return result;
}
