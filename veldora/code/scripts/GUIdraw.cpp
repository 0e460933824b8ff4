// GUIdraw(): the heads-up display, drawn in the Draw GUI event: the run's figures, the player's
// health and mana bars, damage stats and spell slots, and while the player is dead the overlay
// that names the killer and takes R (retry) and Escape (the menu).
#include "Veldora_Binding.h"
#include "Veldora_Code.h"
#include "Veldora_Colours.h"
#include "Veldora_SpellSlots.h"
#include "Veldora_Text.h"

namespace {
constexpr int32_t kKeyR = 82;
constexpr int32_t kKeyEscape = 27;

// The bars: health from y 80, mana from y 95, each 100 pixels wide and 10 high from x 5.
constexpr double kBarLeft = 5;
constexpr double kBarWidth = 100;
constexpr double kBarHeight = 10;
constexpr double kHealthTop = 80;
constexpr double kManaTop = 95;
constexpr double kBarMiddleX = 55;

struct Stat {
    VSlot::Id slot;
    double textX;
    double iconFrame;
    double iconX;
};
constexpr Stat kStats[] = {
    {VSlot::rangedmg, 20, 2, 5},
    {VSlot::meleedmg, 50, 3, 35},
    {VSlot::magicdmg, 80, 4, 65},
};
constexpr double kStatY = 113;
constexpr double kIconY = 110;

void Rectangle(CGameInstance* self, CGameInstance* other, double x1, double y1, double x2, double y2)
{
    Call(VFunc::draw_rectangle, self, other, {CValue(x1), CValue(y1), CValue(x2), CValue(y2), CValue(0.0)});
}

CValue String(CGameInstance* self, CGameInstance* other, const CValue& value)
{
    return Call(VFunc::string, self, other, {value});
}

CValue PlayerValue(VSlot::Id slot)
{
    return SlotGetOn(VObject::obj_player, slot);
}

// "value/maximum" of the player.
CValue Fraction(CGameInstance* self, CGameInstance* other, VSlot::Id value, VSlot::Id maximum)
{
    CValue text = String(self, other, PlayerValue(value));
    V_AddAssign(text.Value(), CValue("/").Value());
    V_AddAssign(text.Value(), String(self, other, PlayerValue(maximum)).Value());
    return text;
}

// A bar filled for value / maximum, kept inside the bar (an empty bar for a maximum of 0 or less).
void Bar(CGameInstance* self, CGameInstance* other, double top, VSlot::Id value, VSlot::Id maximum, int32_t colour)
{
    const double most = PlayerValue(maximum).Real();
    double share = most > 0 ? PlayerValue(value).Real() / most : 0;
    share = share < 0 ? 0 : (share > 1 ? 1 : share);
    Graphic_DrawSetColour(colour);
    Rectangle(self, other, kBarLeft, top, kBarLeft + kBarWidth * share, top + kBarHeight);
}

void DrawRunFigures(CGameInstance* self, CGameInstance* other)
{
    Graphic_DrawSetFont(VFont::font_medium);
    Graphic_DrawSetHalign(VAlign::left);
    Graphic_DrawSetValign(VAlign::top);
    const CValue budget = Call(VFunc::round, self, other, {CValue(Global(VGlobal::monsterspawns))});
    CValue text("Monstervalue: ");
    V_AddAssign(text.Value(), String(self, other, budget).Value());
    V_AddAssign(text.Value(), CValue("#Champion rate: ").Value());
    V_AddAssign(text.Value(), String(self, other, CValue(Global(VGlobal::championrate))).Value());
    V_AddAssign(text.Value(), CValue("%#Memory: ").Value());
    V_AddAssign(text.Value(), String(self, other, CValue(Global(VGlobal::level))).Value());
    ShadowedText(self, other, 5, 5, text, VColour::white);
}

void DrawBars(CGameInstance* self, CGameInstance* other)
{
    Graphic_DrawSetColour(VColour::black);
    Graphic_DrawSetAlpha(0.3f);
    Rectangle(self, other, 2, 77, 108, 130);
    Graphic_DrawSetAlpha(1.0f);
    Rectangle(self, other, kBarLeft, kHealthTop, kBarLeft + kBarWidth, kHealthTop + kBarHeight);
    Rectangle(self, other, kBarLeft, kManaTop, kBarLeft + kBarWidth, kManaTop + kBarHeight);
    Bar(self, other, kHealthTop, VSlot::hp, VSlot::maxhp, VColour::red);
    Bar(self, other, kManaTop, VSlot::mana, VSlot::maxmana, VColour::blue);
    Graphic_DrawSetFont(VFont::font_small);
    Graphic_DrawSetHalign(VAlign::centre);
    Graphic_DrawSetValign(VAlign::middle);
    ShadowedText(self, other, kBarMiddleX, kHealthTop + kBarHeight / 2, Fraction(self, other, VSlot::hp, VSlot::maxhp),
                 VColour::white);
    ShadowedText(self, other, kBarMiddleX, kManaTop + kBarHeight / 2,
                 Fraction(self, other, VSlot::mana, VSlot::maxmana), VColour::white);
}

void DrawStats(CGameInstance* self, CGameInstance* other)
{
    for (const Stat& stat : kStats)
        ShadowedText(self, other, stat.textX, kStatY, PlayerValue(stat.slot), VColour::white);
    for (const Stat& stat : kStats)
        Call(VFunc::draw_sprite, self, other,
             {CValue(static_cast<double>(VSprite::spr_compare_icons)), CValue(stat.iconFrame), CValue(stat.iconX),
              CValue(kIconY)});
}

// The slot bar at the bottom centre, each slot with the digit of its key.
void DrawSpellBar(CGameInstance* self, CGameInstance* other, double width, double height)
{
    Graphic_DrawSetHalign(VAlign::left);
    Graphic_DrawSetFont(VFont::font_medium);
    CValue frames[VELDORA_SPELL_SLOTS];
    Veldora_SlotIconFrames(self, other, frames);
    for (int32_t n = 1; n <= VELDORA_SPELL_SLOTS; ++n) {
        const double x = width / 2 - 32 + 32 * (n - 1);
        const double y = height - 16;
        Veldora_DrawSpellSlot(self, other, x, y, frames[n - 1]);
        ShadowedText(self, other, x + 10, y + 10, String(self, other, CValue(static_cast<double>(n))), VColour::yellow);
    }
}

void DrawDeath(CGameInstance* self, CGameInstance* other, double width, double height)
{
    Graphic_DrawSetAlpha(0.5f);
    Graphic_DrawSetColour(VColour::black);
    Rectangle(self, other, 0, 0, width, height);
    Graphic_DrawSetAlpha(1.0f);
    Graphic_DrawSetHalign(VAlign::centre);
    Graphic_DrawSetFont(VFont::font_medium);
    const double x = width / 2;
    const double y = height / 2;
    CValue slain("You were slain in Memory no. ");
    V_AddAssign(slain.Value(), String(self, other, CValue(Global(VGlobal::level))).Value());
    V_AddAssign(slain.Value(), CValue(" by").Value());
    ShadowedText(self, other, x, y - 30, slain, VColour::white);
    Graphic_DrawSetFont(VFont::font_big);
    ShadowedText(self, other, x, y, String(self, other, CValue(Global(VGlobal::killer))), VColour::red);
    Graphic_DrawSetFont(VFont::font_medium);
    ShadowedText(self, other, x, y + 35, CValue("You will be remembered#Press R to retry or Esc to end"),
                 VColour::white);
    // Both keys in one frame: the run is reset, then the menu entered.
    if (Interaction_KeyboardCheckPressed(kKeyR))
        CallScript(cvl_Script_dunReset, self, other);
    if (Interaction_KeyboardCheckPressed(kKeyEscape))
        Call(VFunc::room_goto, self, other, {CValue(static_cast<double>(VRoom::menuroom))});
}

}  // namespace

ScriptValue* cvl_Script_GUIdraw(CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t, ScriptValue**)
{
    DrawRunFigures(self, other);
    // Without a player (before the run's start) only the run's figures, leaving the drawing
    // state as the whole display leaves it.
    if (!Game_InstanceExists(self, other, VObject::obj_player)) {
        Graphic_DrawSetValign(VAlign::middle);
        Graphic_DrawSetColour(VColour::yellow);
        return result;
    }
    const double width = BuiltinGet(self, VName::view_wview, 0).Real();
    const double height = BuiltinGet(self, VName::view_hview, 0).Real();
    DrawBars(self, other);
    DrawStats(self, other);
    DrawSpellBar(self, other, width, height);
    if (V_True(PlayerValue(VSlot::death).Value()))
        DrawDeath(self, other, width, height);
    return result;
}
