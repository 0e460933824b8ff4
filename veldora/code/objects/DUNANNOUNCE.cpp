// DUNANNOUNCE: the banner of a new level. For 100 frames it shows "Memory" with the level number
// and the names of the level's three monster kinds, which slide in from the sides.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"
#include "Veldora_Colours.h"

namespace {
// Lives through four events that meet only in the array held in slot pos. Create fills it with one
// horizontal offset per name and starts the alarm, Step moves each offset toward 0, and Draw_64
// adds the offsets to the centre of the view. Alarm_0 then removes the banner, whether or not the
// names have settled.
constexpr int32_t kLines = 3;
// Each offset is a whole multiple of kSlideSpeed, so Step lands exactly on 0 after 300 / 15 = 20
// steps. A start of 310 would reach 10, then swing between -5 and 10 without stopping.
constexpr double kStartOffsets[kLines] = {-300, 300, -300};
constexpr double kSlideSpeed = 15;
constexpr double kAnnounceFrames = 100;
constexpr double kAnnounceTitleRise = 100;
constexpr double kNamesRise = 60;
constexpr double kAnnounceLineGap = 30;

// Hands back a reference, so SetElement writes into the instance's own array.
ScriptValue& Offsets(CGameInstance* self)
{
    return Slot(self, VSlot::pos);
}

}  // namespace

void cvl_Object_DUNANNOUNCE_Create_0(CGameInstance* self, CGameInstance*)
{
    for (int32_t i = 0; i < kLines; ++i) {
        const CValue offset(kStartOffsets[i]);
        ScriptValue::SetElement(&Offsets(self), &offset.Value(), i);
    }
    BuiltinSet(self, VName::alarm, 0, CValue(kAnnounceFrames));
}

void cvl_Object_DUNANNOUNCE_Alarm_0(CGameInstance* self, CGameInstance*)
{
    Game_InstanceDestroy(self);
}

void cvl_Object_DUNANNOUNCE_Step_0(CGameInstance* self, CGameInstance*)
{
    for (int32_t i = 0; i < kLines; ++i) {
        const double offset = V_Real(ArrayRead(Offsets(self), i));
        if (V_Equal(offset, 0))
            continue;
        const CValue moved(offset + (offset > 0 ? -kSlideSpeed : kSlideSpeed));
        ScriptValue::SetElement(&Offsets(self), &moved.Value(), i);
    }
}

void cvl_Object_DUNANNOUNCE_Draw_64(CGameInstance* self, CGameInstance* other)
{
    Graphic_DrawSetFont(VFont::font_announce);
    Graphic_DrawSetHalign(VAlign::centre);
    SetSlot(self, VSlot::xx, BuiltinGet(self, VName::view_wview, 0).Real() * 0.5);
    SetSlot(self, VSlot::yy, BuiltinGet(self, VName::view_hview, 0).Real() * 0.5);
    const double xx = Slot(self, VSlot::xx).real;
    const double yy = Slot(self, VSlot::yy).real;
    // The level passes through string first, so the addition joins two texts: level 3 gives
    // "Memory 3".
    CValue title("Memory ");
    V_AddAssign(title.Value(), Call(VFunc::string, self, other, {CValue(Global(VGlobal::level))}).Value());
    CallScript(cvl_Script_draw_text_shadow, self, other,
               {CValue(xx), CValue(yy - kAnnounceTitleRise), title, CValue(VColour::green)});
    for (int32_t i = 0; i < kLines; ++i) {
        const CValue kind(ArrayRead(Global(VGlobal::dungeonmonster), i));
        const CValue name = Call(VFunc::ds_map_find_value, self, other, {CValue(Global(VGlobal::monstername)), kind});
        const double x = xx + V_Real(ArrayRead(Offsets(self), i));
        // The rows lie at yy - 60, yy - 30 and yy, below the title at yy - 100.
        CallScript(cvl_Script_draw_text_shadow, self, other,
                   {CValue(x), CValue(yy - kNamesRise + kAnnounceLineGap * i), Call(VFunc::string, self, other, {name}),
                    CValue(VColour::red)});
    }
}
