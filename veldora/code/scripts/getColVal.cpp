// getColVal(value): the colour of a signed figure: white for zero (within the comparison
// epsilon), green above, red below.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"

namespace {
constexpr double kWhite = 16777215;
constexpr double kGreen = 65280;
constexpr double kRed = 255;
}  // namespace

ScriptValue* cvl_Script_getColVal(CGameInstance* /*self*/, CGameInstance* /*other*/, ScriptValue* result, int32_t argc,
                                  ScriptValue** args)
{
    const double value = ArgReal(argc, args, 0);
    if (V_Equal(value, 0))
        V_Set(*result, kWhite);
    else
        V_Set(*result, value > 0 ? kGreen : kRed);
    return result;
}
