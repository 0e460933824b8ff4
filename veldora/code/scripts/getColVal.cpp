// getColVal(value): the colour of a signed figure: white for zero (within the comparison
// epsilon), green above, red below.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"
#include "Veldora_Colours.h"

namespace {
constexpr double kGreen = 65280;
}  // namespace

ScriptValue* cvl_Script_getColVal(CGameInstance* /*self*/, CGameInstance* /*other*/, ScriptValue* result, int32_t argc,
                                  ScriptValue** args)
{
    const double value = ArgReal(argc, args, 0);
    if (V_Equal(value, 0))
        V_Set(*result, VColour::white);
    else
        V_Set(*result, value > 0 ? kGreen : VColour::red);
    return result;
}
