// LOOT: a dropped item or spell on the floor. It hops once along path_itemflip while spinning,
// then lies still (weapons turned by 90 degrees); loot of quality 3 and 4 glows and sounds on
// landing. While it is the marked one near the player and has landed, it shows its tooltip.
#include "Veldora_Binding.h"
#include "Veldora_Attack.h"
#include "Veldora_Code.h"
#include "Veldora_Colours.h"
#include "Veldora_Constants.h"
#include "Veldora_Tables.h"
#include "Veldora_Text.h"

namespace {

// Runs the loot through two phases, told apart by the flip slot. Other_10 sets flip and starts the
// path; until Other_8 clears it at the path's end, Step only spins the sprite and Draw_64 shows
// nothing. After that Step settles the angle and feeds the glow, and Draw_64 may show the tooltip.
// Create does not set quality, so it has to be in place before Other_10, which decides from it
// whether to create an emitter.
constexpr double kHopSpeed = 5;
constexpr double kSpinStep = 20;
constexpr double kWeaponAngle = 90;
constexpr double kUberQuality = 4;
// Colours are packed as blue * 65536 + green * 256 + red, so this is 255 * 65536 + 255.
constexpr double kFuchsia = 16711935;
// Name colours by quality 1 to 4: white, lime, red, fuchsia.
constexpr double kQualityColours[] = {16777215, 65280, 255, 16711935};
constexpr int32_t kAlignLeft = 0;
constexpr double kTooltipX = 32;
constexpr double kTooltipAboveBottom = 80;

// The same test guards creating, feeding and destroying the emitter. Quality must therefore not
// cross the threshold during the loot's life: rising would feed an emitter that was never made,
// falling would leave one behind.
bool IsGood(CGameInstance* self)
{
    return !V_Less(V_Real(Slot(self, VSlot::quality)), kGoodQuality);
}

void SpellTooltip(CGameInstance* self, CGameInstance* other, double x0, double y0)
{
    const CValue name = Call(VFunc::string, self, other, {CValue(Slot(self, VSlot::name))});
    CValue line("Spell: ");
    V_AddAssign(line.Value(), name.Value());
    ShadowedText(self, other, x0 - 16, y0, line, kFuchsia);
    ShadowedText(self, other, x0 - 16, y0 + 20, Call(VFunc::string, self, other, {CValue(Slot(self, VSlot::type))}),
                 VColour::white);
}

// One compared bonus: its icon, and the difference in the colour getColVal gives it.
struct Comparison {
    // The row of the item table that is read for both the dropped and the worn item.
    int32_t row;
    double numberX, numberY;  // from the anchor; the icon is 16 pixels left of the number
};
constexpr Comparison kComparisons[] = {
    {VItemRow::MaxHp, 0, 30}, {VItemRow::MaxMana, 50, 30}, {VItemRow::Ranged, 0, 50},
    {VItemRow::Melee, 30, 50}, {VItemRow::Magic, 60, 50},
};

void ItemTooltip(CGameInstance* self, CGameInstance* other, double x0, double y0)
{
    const ScriptValue& type = Slot(self, VSlot::type);
    // Weapon is the default, so a type that is neither armor nor helm is compared with the
    // player's weapon.
    VSlot::Id slot = VSlot::weapon;
    if (V_Equal(type, CValue(kKindArmor).Value()))
        slot = VSlot::armor;
    else if (V_Equal(type, CValue(kKindHelm).Value()))
        slot = VSlot::helm;
    // The player's slot holds an item number of the same sort as the loot's ID, so both can index
    // the item table.
    const double worn = SlotGetOn(VObject::obj_player, slot).Real();
    const double id = V_Real(Slot(self, VSlot::ID));

    // Stays 0, which is black, for a quality outside 1 to 4. Quality 3 takes entry 2, red.
    double colour = 0;
    for (int32_t q = 1; q <= 4; ++q)
        if (V_Equal(V_Real(Slot(self, VSlot::quality)), q))
            colour = kQualityColours[q - 1];
    ShadowedText(self, other, x0 - 16, y0, CValue(Slot(self, VSlot::name)), colour);
    ShadowedText(self, other, x0 - 16, y0 + 10, CValue(Slot(self, VSlot::txt)), VColour::white);
    // The icon frame advances with kComparisons, so the table's order must match the order of the
    // frames in spr_compare_icons.
    double frame = 0;
    for (const Comparison& compare : kComparisons) {
        // Dropped minus worn: 12 against 9 gives 3, so a positive number means the loot has more
        // of this bonus.
        const double difference = V_Real(ItemCell(id, compare.row)) - V_Real(ItemCell(worn, compare.row));
        const CValue numberColour = CallScript(cvl_Script_getColVal, self, other, {CValue(difference)});
        ShadowedText(self, other, x0 + compare.numberX, y0 + compare.numberY, CValue(difference), numberColour.Real());
        Call(VFunc::draw_sprite, self, other,
             {CValue(static_cast<double>(VSprite::spr_compare_icons)), CValue(frame),
              CValue(x0 + compare.numberX - 16), CValue(y0 + compare.numberY)});
        frame += 1;
    }
}

}  // namespace

void cvl_Object_LOOT_Create_0(CGameInstance* self, CGameInstance* other)
{
    // Holds image_index still, so Draw_0 keeps showing the same frame.
    BuiltinSet(self, VName::image_speed, -1, CValue(0.0));
    SetSlot(self, VSlot::draw, 0.0);
    SetSlot(self, VSlot::spell, 0.0);
    Attack_Sound(self, other, VSound::snd_loot);
}

void cvl_Object_LOOT_Destroy_0(CGameInstance* self, CGameInstance* other)
{
    // An emitter belongs to the particle system and outlives the instance, so it has to be
    // destroyed here.
    if (IsGood(self))
        Call(VFunc::part_emitter_destroy, self, other,
             {CValue(Global(VGlobal::ps_spell)), CValue(Slot(self, VSlot::myemitter))});
}

void cvl_Object_LOOT_Step_0(CGameInstance* self, CGameInstance* other)
{
    // Leaves before the resting angle is set, which would otherwise undo the spin in every step.
    if (V_True(Slot(self, VSlot::flip))) {
        BuiltinSet(self, VName::image_angle, -1, CValue(BuiltinGet(self, VName::image_angle).Real() + kSpinStep));
        return;
    }
    // A spell, or an item whose type is above 1, lies at angle 0. The spell test comes first, so a
    // spell's type is not compared with 1.
    const bool upright = V_True(Slot(self, VSlot::spell)) || V_Less(CValue(1.0).Value(), Slot(self, VSlot::type));
    BuiltinSet(self, VName::image_angle, -1, CValue(upright ? 0.0 : kWeaponAngle));
    if (!IsGood(self))
        return;
    const CValue system(Global(VGlobal::ps_spell));
    const CValue emitter(Slot(self, VSlot::myemitter));
    const CValue x = BuiltinGet(self, VName::x);
    const CValue y = BuiltinGet(self, VName::y);
    // The region has no width or height (x to x, y to y), so the particles start at the loot's own
    // position.
    Call(VFunc::part_emitter_region, self, other,
         {system, emitter, x, x, y, y, CValue(kShapeEllipse), CValue(kDistrGaussian)});
    // Quality 4 streams p_quality; good loot below that streams p_quality2.
    const bool uber = !V_Less(V_Real(Slot(self, VSlot::quality)), kUberQuality);
    const CValue type(Global(uber ? VGlobal::p_quality : VGlobal::p_quality2));
    Call(VFunc::part_emitter_stream, self, other, {system, emitter, type, CValue(1.0)});
}

// The drop: the hop starts where the loot lies; the better qualities get their glow's emitter.
void cvl_Object_LOOT_Other_10(CGameInstance* self, CGameInstance* other)
{
    SetSlot(self, VSlot::flip, 1.0);
    // The last argument, 0, makes the path relative, so the hop begins at the loot's position and
    // not at the path's own coordinates. The 0 before it stops the loot at the path's end.
    Call(VFunc::path_start, self, other,
         {CValue(static_cast<double>(VPath::path_itemflip)), CValue(kHopSpeed), CValue(0.0), CValue(0.0)});
    if (IsGood(self))
        SetSlot(self, VSlot::myemitter,
                Call(VFunc::part_emitter_create, self, other, {CValue(Global(VGlobal::ps_spell))}));
}

// The hop's end: the loot has landed.
void cvl_Object_LOOT_Other_8(CGameInstance* self, CGameInstance* other)
{
    // A path end without a hop under way is ignored, so the landing sound plays once per hop.
    if (!V_True(Slot(self, VSlot::flip)))
        return;
    SetSlot(self, VSlot::flip, 0.0);
    if (IsGood(self))
        Attack_Sound(self, other, VSound::snd_good_drop);
}

void cvl_Object_LOOT_Draw_64(CGameInstance* self, CGameInstance* other)
{
    if (!V_True(Slot(self, VSlot::draw)) || Game_Trunc(V_Real(Slot(self, VSlot::flip))) != 0)
        return;
    Graphic_DrawSetHalign(kAlignLeft);
    Graphic_DrawSetFont(VFont::font_small);
    // Measured up from the bottom of the view: with a height of 240 the tooltip starts at y = 160.
    const double y0 = BuiltinGet(self, VName::view_hview, 0).Real() - kTooltipAboveBottom;
    if (V_True(Slot(self, VSlot::spell)))
        SpellTooltip(self, other, kTooltipX, y0);
    else
        ItemTooltip(self, other, kTooltipX, y0);
}

void cvl_Object_LOOT_Draw_0(CGameInstance* self, CGameInstance* /*other*/)
{
    // Scale, blend and alpha are fixed here, so only the angle set by Step changes how the loot
    // looks.
    Graphic_DrawSpriteExt(self, Game_Trunc(BuiltinGet(self, VName::sprite_index).Real()),
                          Game_Trunc(BuiltinGet(self, VName::image_index).Real()),
                          static_cast<float>(BuiltinGet(self, VName::x).Real()),
                          static_cast<float>(BuiltinGet(self, VName::y).Real()), 1, 1,
                          static_cast<float>(BuiltinGet(self, VName::image_angle).Real()), VColour::white, 1);
}
