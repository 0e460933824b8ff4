// floatNum: the damage of a hit, springing up from the actor that took it, slowing to a stop and
// gone after one second.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"
#include "Veldora_Colours.h"

namespace {
constexpr double kRiseSpeed = 8;
constexpr double kUp = 90;
constexpr double kFriction = 0.6;
constexpr double kLifeFrames = 60;
// In front of the actors (depth -y) near the number's own height.
constexpr double kDepthLead = 30;
}  // namespace

void cvl_Object_floatNum_Create_0(CGameInstance* self, CGameInstance*)
{
    BuiltinSet(self, VName::speed, -1, CValue(kRiseSpeed));
    BuiltinSet(self, VName::direction, -1, CValue(kUp));
    BuiltinSet(self, VName::friction, -1, CValue(kFriction));
    BuiltinSet(self, VName::alarm, 0, CValue(kLifeFrames));
}

void cvl_Object_floatNum_Alarm_0(CGameInstance* self, CGameInstance*)
{
    Game_InstanceDestroy(self);
}

void cvl_Object_floatNum_Draw_0(CGameInstance* self, CGameInstance* other)
{
    Graphic_DrawSetFont(VFont::font_small);
    Graphic_DrawSetHalign(VAlign::centre);
    const CValue x = BuiltinGet(self, VName::x);
    const CValue y = BuiltinGet(self, VName::y);
    CallScript(cvl_Script_draw_text_shadow, self, other, {x, y, CValue(Slot(self, VSlot::val)), CValue(VColour::red)});
    BuiltinSet(self, VName::depth, -1, CValue(-(y.Real() + kDepthLead)));
}
