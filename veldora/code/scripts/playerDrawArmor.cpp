// playerDrawArmor(): the player drawn in layers, facing the mouse: the weapon behind the body when
// facing left, the body, the armour, the hair, the helm and the weapon in front when facing
// right. The weapon points at the mouse, swings with the run animation and sweeps 30 degrees a
// frame toward the strike angle during a melee strike; the figure bobs a pixel on run frames 2 to 5.
#include "Veldora_Binding.h"
#include "Veldora_Actor.h"
#include "Veldora_Code.h"
#include "Veldora_Colours.h"

namespace {

constexpr int32_t kSpriteRow = 7;          // an item's sprite (an armour's while moving)
constexpr int32_t kStandingSpriteRow = 8;  // an armour's sprite while standing
constexpr double kStrikeSweep = 30;
constexpr double kWeaponLift = 8;
constexpr double kBehindShift = 5;

// The sprite in `row` of an item's column of the item grid; none (-1) while there is no grid.
int32_t ItemSprite(double item, int32_t row)
{
    const auto grid = static_cast<int32_t>(V_Real(Global(VGlobal::itemIndex)));
    if (!Ds_Exists(DS_KIND_GRID, grid))
        return -1;
    return static_cast<int32_t>(V_Real(*Ds_GridGet(grid, static_cast<int32_t>(item), row)));
}

void Layer(CGameInstance* self, int32_t sprite, double frame, double x, double y, double xscale, double angle)
{
    Graphic_DrawSpriteExt(self, sprite, static_cast<int32_t>(frame), static_cast<float>(x), static_cast<float>(y),
                          static_cast<float>(xscale), 1.0f, static_cast<float>(angle), VColour::white, 1.0f);
}

// The weapon's angle offset: its swing on the run frame, or the strike's current angle (which
// then moves on toward the strike's end).
double Wobble(CGameInstance* self, double speed, double frame)
{
    if (SlotSet(self, VSlot::strike)) {
        ScriptValue& current = Slot(self, VSlot::cstrikedir);
        const double wob = V_Real(current);
        const double end = SlotReal(self, VSlot::strikedir);
        if (!V_Equal(wob, end))
            V_AddAssign(current, Math_Sign(end - wob) * kStrikeSweep);
        return wob;
    }
    if (V_Less(0, speed))
        return V_Real(ArrayRead(Slot(self, VSlot::weaponwobble), static_cast<int32_t>(frame)));
    return 0;
}

}  // namespace

ScriptValue* cvl_Script_playerDrawArmor(CGameInstance* self, CGameInstance* /*other*/, ScriptValue* result,
                                        int32_t /*argc*/, ScriptValue** /*args*/)
{
    const double x = BuiltinReal(self, VName::x);
    const double y = BuiltinReal(self, VName::y);
    const double aim = Math_PointDirection(static_cast<float>(x), static_cast<float>(y),
                                           static_cast<float>(BuiltinReal(self, VName::mouse_x)),
                                           static_cast<float>(BuiltinReal(self, VName::mouse_y)));
    const double xscale = V_Less(90, aim) && V_Less(aim, 270) ? -1 : 1;
    BuiltinSetReal(self, VName::image_xscale, xscale);
    const double speed = BuiltinReal(self, VName::speed);
    const double frame = BuiltinReal(self, VName::image_index);
    const double wob = Wobble(self, speed, frame);
    const bool moving = !V_Equal(Math_Abs(speed), 0);
    const double bob = !V_Less(frame, 2) && !V_Less(5, frame) && V_Less(0, speed) ? 1 : 0;
    const double weapon = SlotReal(self, VSlot::weapon);
    const double armor = SlotReal(self, VSlot::armor);
    const double helm = SlotReal(self, VSlot::helm);
    const double weaponY = y + bob - kWeaponLift;
    if (V_Less(0, weapon) && V_Equal(xscale, -1))
        Layer(self, ItemSprite(weapon, kSpriteRow), 0, x - kBehindShift, weaponY, -1, aim - 180 - wob);
    Layer(self, static_cast<int32_t>(BuiltinReal(self, VName::sprite_index)), frame, x, y, xscale, 0);
    if (V_Less(0, armor))
        Layer(self, ItemSprite(armor, moving ? kSpriteRow : kStandingSpriteRow), frame, x, y, xscale, 0);
    Layer(self, VSprite::spr_player_hair, SlotReal(self, VSlot::hair), x, y + bob, xscale, 0);
    if (V_Less(0, helm))
        Layer(self, ItemSprite(helm, kSpriteRow), moving ? frame : 0, x, y, xscale, 0);
    if (V_Less(0, weapon) && V_Equal(xscale, 1))
        Layer(self, ItemSprite(weapon, kSpriteRow), 0, x, weaponY, 1, aim + wob);
    return result;
}
