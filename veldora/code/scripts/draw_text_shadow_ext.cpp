// draw_text_shadow_ext(x, y, text, colour, width): draw_text_shadow wrapped into lines no wider
// than `width`, with the font's own line spacing.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"

namespace {
constexpr double kDefaultSeparation = -1;
}

ScriptValue* cvl_Script_draw_text_shadow_ext(CGameInstance* self, CGameInstance* other, ScriptValue* result,
                                             int32_t argc, ScriptValue** args)
{
    const double x = ArgReal(argc, args, 0);
    const double y = ArgReal(argc, args, 1);
    const CValue text(Arg(argc, args, 2));
    const CValue width(Arg(argc, args, 4));
    Graphic_DrawSetColour(0);
    Call(VFunc::draw_text_ext, self, other, {CValue(x + 1), CValue(y + 1), text, CValue(kDefaultSeparation), width});
    Graphic_DrawSetColour(static_cast<int32_t>(ArgReal(argc, args, 3)));
    Call(VFunc::draw_text_ext, self, other, {CValue(x), CValue(y), text, CValue(kDefaultSeparation), width});
    return result;
}
