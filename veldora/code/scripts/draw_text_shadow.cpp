// draw_text_shadow(x, y, text, colour): the text in black one pixel right of and below the point,
// then in the colour at the point. The colour is left set.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"

ScriptValue* cvl_Script_draw_text_shadow(CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t argc,
                                         ScriptValue** args)
{
    const double x = ArgReal(argc, args, 0);
    const double y = ArgReal(argc, args, 1);
    const CValue text(Arg(argc, args, 2));
    Graphic_DrawSetColour(0);
    Call(VFunc::draw_text, self, other, {CValue(x + 1), CValue(y + 1), text});
    Graphic_DrawSetColour(static_cast<int32_t>(ArgReal(argc, args, 3)));
    Call(VFunc::draw_text, self, other, {CValue(x), CValue(y), text});
    return result;
}
