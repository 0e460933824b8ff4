// obj_menu: the main menu. The title rises from below and the entries slide in from the sides,
// each with its sound; the arrow keys with Space or Enter, or the mouse, choose "Remember" (a
// run), "Controls" (the controls screen) or "Forget" (the end of the program).
#include "Veldora_Binding.h"
#include "Veldora_Attack.h"
#include "Veldora_Code.h"
#include "Veldora_Colours.h"
#include "Veldora_Constants.h"

namespace {
// Step moves the title and entries through ypos and xpos, then passes input either to the controls
// screen or to the menu, depending on drawControls. Keys and mouse both work on menuPos, the
// highlighted entry, and both end in Choose, which acts on it. Drawing reads the same slots, so a
// choice of "Controls" shows simply by setting the flag.
constexpr int32_t kEntries = 3;
constexpr const char* kEntryTexts[kEntries] = {"Remember", "Controls", "Forget"};
// These three values are indexes into kEntryTexts and must follow its order.
constexpr double kRemember = 0;
constexpr double kControls = 1;
constexpr double kForget = 2;

// Offset below the resting place. From 400 in steps of 15 it takes 27 steps and stops at -5, the
// first value not above 0, so the title rests at y 25 rather than 30.
constexpr double kTitleStart = 400;
constexpr double kTitleRise = 15;
// Twenty steps of 20 bring this offset exactly to 0, where the entries are centred.
constexpr double kEntriesStart = -400;
constexpr double kEntriesSlide = 20;
constexpr double kSlideDelay = 40;

constexpr int32_t kEnter = 13;
constexpr int32_t kSpace = 32;
constexpr int32_t kKeyUp = 38;
constexpr int32_t kKeyDown = 40;

// The band in which the mouse hovers and clicks the entries (the right edge is the view's width
// less the margin).
constexpr double kMouseTop = 100;
constexpr double kMouseBottom = 250;
constexpr double kMouseMargin = 50;
// Must equal kTop + kEntriesTop, the y of the first entry as drawn (30 + 110 = 140); otherwise the
// highlight and the text drift apart.
constexpr double kHoverFirstLine = 140;
constexpr double kLineGap = 40;

constexpr double kTop = 30;
constexpr double kEntriesTop = 110;
constexpr double kLabelX = 50;
constexpr double kValueX = 270;

struct ControlsLine {
    double y;
    const char* label;
    const char* value;
};
constexpr ControlsLine kControlsLines[] = {
    {50, "Movement: ", "W,A,S,D"},    {90, "Spells: ", "1,2,3"}, {130, "Attack: ", "Left Mouse"},
    {170, "Interact/Pick up: ", "E"}, {210, "Aim: ", "Mouse"},
};
constexpr double kReturnY = 260;
constexpr char kReturnText[] = "Press The Any Key to Return to Menu";

bool True(CGameInstance* self, VSlot::Id slot)
{
    return V_True(Slot(self, slot));
}

// Acts on menuPos alone, so it serves keys and mouse alike. Opening the controls screen changes no
// room; Step and Draw follow the flag.
void Choose(CGameInstance* self, CGameInstance* other)
{
    const ScriptValue& position = Slot(self, VSlot::menuPos);
    if (V_Equal(V_Real(position), kRemember))
        Call(VFunc::room_goto, self, other, {CValue(static_cast<double>(VRoom::gameroom))});
    else if (V_Equal(V_Real(position), kControls))
        SetSlot(self, VSlot::drawControls, 1.0);
    else if (V_Equal(V_Real(position), kForget))
        Run_RequestGameEnd();
}

// All four edges count as inside, since each test is a negated less-than. In a view 640 wide, x
// runs from 50 to 590.
bool MouseInBand(CGameInstance* self, double mouseX, double mouseY)
{
    const double right = BuiltinGet(self, VName::view_wview, 0).Real() - kMouseMargin;
    return !V_Less(mouseY, kMouseTop) && !V_Less(kMouseBottom, mouseY) && !V_Less(mouseX, kMouseMargin) &&
           !V_Less(right, mouseX);
}

// The arrow keys move the highlight round the entries; Space or Enter chooses.
void KeyInput(CGameInstance* self, CGameInstance* other)
{
    ScriptValue& position = Slot(self, VSlot::menuPos);
    if (Interaction_KeyboardCheckPressed(kKeyDown))
        V_AddAssign(position, 1.0);
    if (Interaction_KeyboardCheckPressed(kKeyUp))
        V_SubAssign(position, 1.0);
    // Down from the last entry gives 3 and wraps to 0; up from the first gives -1 and wraps to 2.
    // Wrapping comes before choosing, so Choose sees a valid index.
    if (!V_Less(V_Real(position), kEntries))
        V_Set(position, 0.0);
    if (V_Less(V_Real(position), 0))
        V_Set(position, static_cast<double>(kEntries - 1));
    if (Interaction_KeyboardCheckPressed(kSpace) || Interaction_KeyboardCheckPressed(kEnter))
        Choose(self, other);
}

// A moving mouse inside the band highlights the entry under it; a click there chooses.
void MouseInput(CGameInstance* self, CGameInstance* other)
{
    const double mouseX = BuiltinGet(self, VName::mouse_x).Real();
    const double mouseY = BuiltinGet(self, VName::mouse_y).Real();
    // Only a changed position moves the highlight; otherwise a resting mouse would undo the arrow
    // keys at every step.
    if (!V_Equal(mouseX, V_Real(Slot(self, VSlot::mouse_xprev))) ||
        !V_Equal(mouseY, V_Real(Slot(self, VSlot::mouse_yprev)))) {
        SetSlot(self, VSlot::mouse_xprev, mouseX);
        SetSlot(self, VSlot::mouse_yprev, mouseY);
        if (MouseInBand(self, mouseX, mouseY)) {
            // Entries lie at y 140, 180 and 220, so a mouse at 185 gives 1.125 and rounds to 1.
            // The band reaches beyond them: y 100 gives -1 and y 250 gives 3, which the clamp
            // brings to 0 and 2.
            const CValue entry = Call(VFunc::round, self, other, {CValue((mouseY - kHoverFirstLine) / kLineGap)});
            SetSlot(self, VSlot::menuPos,
                    Call(VFunc::clamp, self, other, {entry, CValue(0.0), CValue(static_cast<double>(kEntries - 1))}));
        }
    }
    // A click needs no movement. It chooses whatever menuPos holds, which the arrow keys may have
    // set since the mouse last moved.
    if (MouseInBand(self, mouseX, mouseY) &&
        V_True(Call(VFunc::mouse_check_button_pressed, self, other, {CValue(kLeftButton)}).Value()))
        Choose(self, other);
}

void DrawControls(CGameInstance* self, CGameInstance* other)
{
    Graphic_DrawSetFont(VFont::font_announce);
    Graphic_DrawSetHalign(VAlign::left);
    for (const ControlsLine& line : kControlsLines) {
        CallScript(cvl_Script_draw_text_shadow, self, other,
                   {CValue(kLabelX), CValue(line.y), CValue(line.label), CValue(VColour::white)});
        CallScript(cvl_Script_draw_text_shadow, self, other,
                   {CValue(kValueX), CValue(line.y), CValue(line.value), CValue(VColour::red)});
    }
    CallScript(cvl_Script_draw_text_shadow, self, other,
               {CValue(kLabelX), CValue(kReturnY), CValue(kReturnText), CValue(VColour::white)});
}

void DrawMenu(CGameInstance* self, CGameInstance* other)
{
    // Recomputed from the view's width at each draw; the title and entries are placed around it.
    const double centre = BuiltinGet(self, VName::view_wview, 0).Real() * 0.5;
    Graphic_DrawSetHalign(VAlign::centre);
    Graphic_DrawSetFont(VFont::font_title);
    CallScript(
        cvl_Script_draw_text_shadow, self, other,
        {CValue(centre), CValue(kTop + V_Real(Slot(self, VSlot::ypos))), CValue("Velmarosk"), CValue(VColour::purple)});
    Graphic_DrawSetFont(VFont::font_announce);
    const double slide = V_Real(Slot(self, VSlot::xpos));
    for (int32_t i = 0; i < kEntries; ++i) {
        // The offset is negative while sliding, so entries 0 and 2 come from the left and entry 1,
        // with its sign flipped, from the right. At -400 they stand 400 to either side of the
        // centre.
        const double side = i % 2 == 0 ? 1 : -1;
        SetSlot(self, VSlot::col, V_Equal(V_Real(Slot(self, VSlot::menuPos)), i) ? VColour::yellow : VColour::white);
        CallScript(cvl_Script_draw_text_shadow, self, other,
                   {CValue(centre + slide * side), CValue(kTop + kEntriesTop + kLineGap * i),
                    CValue(ArrayRead(Slot(self, VSlot::text), i)), CValue(Slot(self, VSlot::col))});
    }
}

}  // namespace

void cvl_Object_obj_menu_Create_0(CGameInstance* self, CGameInstance*)
{
    // SetElement fills the text slot by index; DrawMenu reads it back with the same indexes.
    for (int32_t i = 0; i < kEntries; ++i) {
        const CValue entry(kEntryTexts[i]);
        ScriptValue::SetElement(&Slot(self, VSlot::text), &entry.Value(), i);
    }
    SetSlot(self, VSlot::menuPos, 0.0);
    SetSlot(self, VSlot::ypos, kTitleStart);
    SetSlot(self, VSlot::xpos, kEntriesStart);
    SetSlot(self, VSlot::sides, 0.0);
    SetSlot(self, VSlot::sndTitle, 0.0);
    SetSlot(self, VSlot::sndMenu, 0.0);
    SetSlot(self, VSlot::mouse_xprev, 0.0);
    SetSlot(self, VSlot::mouse_yprev, 0.0);
    SetSlot(self, VSlot::drawControls, 0.0);
    BuiltinSet(self, VName::alarm, 0, CValue(kSlideDelay));
}

void cvl_Object_obj_menu_Alarm_0(CGameInstance* self, CGameInstance*)
{
    SetSlot(self, VSlot::sides, 1.0);
}

void cvl_Object_obj_menu_Step_0(CGameInstance* self, CGameInstance* other)
{
    // Kept from before the input so that a change by keys or mouse gives one blip, and a step that
    // leaves the highlight where it was gives none.
    const CValue previous(Slot(self, VSlot::menuPos));
    if (V_Less(V_Real(Slot(self, VSlot::xpos)), 0) && True(self, VSlot::sides)) {
        V_AddAssign(Slot(self, VSlot::xpos), kEntriesSlide);
    } else if (!True(self, VSlot::sndMenu)) {
        SetSlot(self, VSlot::sndMenu, 1.0);
        Attack_Sound(self, other, VSound::snd_menublam);
    }
    if (V_Less(0, V_Real(Slot(self, VSlot::ypos)))) {
        V_SubAssign(Slot(self, VSlot::ypos), kTitleRise);
    } else if (!True(self, VSlot::sndTitle)) {
        // Set along with the sound so that it plays once, on the first step after the title has
        // stopped.
        SetSlot(self, VSlot::sndTitle, 1.0);
        Attack_Sound(self, other, VSound::snd_titleblam);
    }
    // The two branches exclude each other, so the key that closes the controls screen cannot also
    // choose an entry in the same step.
    if (True(self, VSlot::drawControls)) {
        // The controls screen is left on a key that goes down after the step that opened it, so
        // the key that chose "Controls" does not close it again.
        if (Interaction_KeyboardCheckPressed(kAnyKey))
            SetSlot(self, VSlot::drawControls, 0.0);
    } else if (True(self, VSlot::sndMenu)) {
        // Keys go first; if the mouse also moves inside the band in this step, its entry replaces
        // the one the keys set.
        KeyInput(self, other);
        MouseInput(self, other);
        if (!V_Equal(Slot(self, VSlot::menuPos), previous.Value()))
            Attack_Sound(self, other, VSound::snd_menublip);
    }
}

void cvl_Object_obj_menu_Draw_64(CGameInstance* self, CGameInstance* other)
{
    if (True(self, VSlot::drawControls))
        DrawControls(self, other);
    else
        DrawMenu(self, other);
}
