// The intro: ten lines of story typed one after another in the middle of the screen, each held
// for a moment once complete; then the menu. Any key goes to the menu at once.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"
#include "Veldora_Colours.h"
#include "Veldora_Constants.h"

namespace {

// The text array, step and stringpos drive a small cycle. Step types the current line into str,
// then sets alarm 0 once the line is complete; the alarm moves to the next line and typing
// resumes. Drawing only reads str. When step reaches maxstep there is no line left, and Step goes
// to the menu.
constexpr const char* kIntroLines[] = {
    "A game by Tavelorn",
    "In the far east lies a great Temple.",
    "This temple was once one of the greatest footholds of men.",
    "It has since then fallen into ruin, a mere shadow of it's former glory.",
    "Much like humanity itself",
    "All because of one man's greed.",
    "It holds the memories of all the souls who fought there.",
    "We go there to relive their victories and their defeats - echoing through time endlessly, and forever.",
    "We go there...",
    "To remember.",
};
// Derived from the array, so adding or removing a line needs no other change.
constexpr int32_t kIntroLineCount = sizeof(kIntroLines) / sizeof(kIntroLines[0]);
// At 0.4 a frame a character takes 2.5 frames; the 12 characters of "To remember." take about 30.
constexpr double kTypingSpeed = 0.4;  // characters a frame
constexpr double kHoldFrames = 90;    // a finished line stays this long
constexpr double kWrapWidth = 450;
constexpr int32_t kAlignCentre = 1;

void GoToMenu(CGameInstance* self, CGameInstance* other)
{
    Call(VFunc::room_goto, self, other, {CValue(static_cast<double>(VRoom::menuroom))});
}

}  // namespace

void cvl_Object_obj_intro_Create_0(CGameInstance* self, CGameInstance* other)
{
    for (int32_t i = 0; i < kIntroLineCount; ++i) {
        const CValue line(kIntroLines[i]);
        ScriptValue::SetElement(&Slot(self, VSlot::text), &line.Value(), i);
    }
    SetSlot(self, VSlot::atend, 0.0);
    SetSlot(self, VSlot::spd, kTypingSpeed);
    SetSlot(self, VSlot::step, 0.0);
    SetSlot(self, VSlot::maxstep, static_cast<double>(kIntroLineCount));
    SetSlot(self, VSlot::str, 0.0);
    SetSlot(self, VSlot::stringpos, 0.0);
    Call(VFunc::audio_play_sound, self, other,
         {CValue(static_cast<double>(VSound::snd_win)), CValue(0.0), CValue(0.0)});
}

// The finished line stays in str until the next Step overwrites it. Clearing atend lets the new
// line start its own hold.
void cvl_Object_obj_intro_Alarm_0(CGameInstance* self, CGameInstance*)
{
    SetSlot(self, VSlot::atend, 0.0);
    SetSlot(self, VSlot::stringpos, 0.0);
    V_AddAssign(Slot(self, VSlot::step), 1.0);
}

void cvl_Object_obj_intro_Step_0(CGameInstance* self, CGameInstance* other)
{
    // This test also guards the array read below, which must not see an index of maxstep.
    if (V_Less(Slot(self, VSlot::step), Slot(self, VSlot::maxstep))) {
        const CValue line(ArrayRead(Slot(self, VSlot::text), static_cast<int32_t>(Slot(self, VSlot::step).real)));
        const CValue length = Call(VFunc::string_length, self, other, {line});
        // The last pass has stringpos within 0.4 of the length, so rounding the count yields the
        // whole line.
        if (V_Compare(VM_OP_SLE, Slot(self, VSlot::stringpos), length.Value())) {
            // string_copy rounds the count and reads a start of 0 as 1: the first round(stringpos)
            // characters.
            const CValue typed =
                Call(VFunc::string_copy, self, other, {line, CValue(0.0), CValue(Slot(self, VSlot::stringpos))});
            SetSlot(self, VSlot::str, typed);
            V_AddAssign(Slot(self, VSlot::stringpos), Slot(self, VSlot::spd));
        } else if (!V_True(Slot(self, VSlot::atend))) {
            // atend lets the alarm be set once per line; without it each step would put it back to
            // 90 and it would never fire.
            SetSlot(self, VSlot::atend, 1.0);
            BuiltinSet(self, VName::alarm, 0, CValue(kHoldFrames));
        }
    } else {
        GoToMenu(self, other);
    }
    if (V_True(Call(VFunc::keyboard_check_pressed, self, other, {CValue(kAnyKey)}).Value()))
        GoToMenu(self, other);
}

void cvl_Object_obj_intro_Draw_64(CGameInstance* self, CGameInstance* other)
{
    Graphic_DrawSetHalign(kAlignCentre);
    Graphic_DrawSetFont(VFont::font_big);
    // The view's size is read at every draw, so the text stays centred if the view changes.
    const double x = BuiltinGet(self, VName::view_wview, 0).Real() / 2;
    const double y = BuiltinGet(self, VName::view_hview, 0).Real() / 2;
    CallScript(cvl_Script_draw_text_shadow_ext, self, other,
               {CValue(x), CValue(y), CValue(Slot(self, VSlot::str)), CValue(VColour::white), CValue(kWrapWidth)});
}
