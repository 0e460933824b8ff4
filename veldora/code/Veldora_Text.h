// Text with a drop shadow, as veldora's interface writes its labels and figures.
#pragma once

#include "Veldora_Binding.h"
#include "Veldora_Code.h"

// The script draw_text_shadow(x, y, text, colour).
inline void ShadowedText(CGameInstance* self, CGameInstance* other, double x, double y, const CValue& text,
                         double colour)
{
    CallScript(cvl_Script_draw_text_shadow, self, other, {CValue(x), CValue(y), text, CValue(colour)});
}
