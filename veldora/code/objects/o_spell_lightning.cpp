// o_spell_lightning's events: one bolt of a chain, shown for one second as three jagged strands
// from where it started to the enemy it struck.
#include "Veldora_Binding.h"
#include "Veldora_Lightning.h"
#include "Veldora_SpellHit.h"

namespace o_spell_lightning {
// Keeps a bolt's geometry in slots that Step refreshes and Draw reads. Step takes the two ends
// from the instances named by target and base, derives len and dir from them and moves the bolt to
// its base; Draw then builds the strands from these values. Create sets neither target nor base,
// so the code that creates a bolt has to supply them.
constexpr double kLife = 60;
// Lower depths are drawn in front, so the bolt covers actors at depth -y while y is below 10000.
constexpr double kDepth = -10000;
constexpr double kLift = 8;
constexpr double kPiece = 10;
constexpr double kSpread = 45;
constexpr double kAim = 20;
constexpr int32_t kStrands = 3;
constexpr int32_t kWhite = -1;

float F(double value)
{
    return static_cast<float>(value);
}

void Strand(CGameInstance* self, double basex, double basey, double len, double dir)
{
    // Measured from the bolt's own position, which Step has set to the base.
    const double endx = BuiltinReal(self, VName::x) + Math_LengthdirX(F(len), F(dir));
    const double endy = BuiltinReal(self, VName::y) + Math_LengthdirY(F(len), F(dir));
    double px = basex;
    double py = basey;
    double a = dir + Math_RandomRange(-kSpread, kSpread);
    // Draws one piece for each 10 pixels begun: a len of 95 gives 10 pieces, a len of 0 none.
    for (double drawn = 0; Going() && drawn < len; drawn += kPiece) {
        Graphic_DrawSpriteExt(self, VSprite::spr_electric_line, 0, F(px), F(py), 1, 1, F(a), kWhite, 1);
        px += Math_LengthdirX(F(kPiece), F(a));
        py += Math_LengthdirY(F(kPiece), F(a));
        // Chooses the angle of the next piece. With len 100 the choices after the pieces at 0 to
        // 70 are random within 45 degrees of dir; the one after 80 turns the last piece toward the
        // end point.
        a = drawn < len - kAim ? dir + Math_RandomRange(-kSpread, kSpread)
                               : Math_PointDirection(F(px), F(py), F(endx), F(endy));
    }
}
}  // namespace o_spell_lightning

void cvl_Object_o_spell_lightning_Create_0(CGameInstance* self, CGameInstance*)
{
    // With len 0 a strand has no pieces, so nothing is drawn until Step has measured the bolt.
    SetSlot(self, VSlot::len, 0.0);
    SetSlot(self, VSlot::tarx, BuiltinReal(self, VName::x));
    SetSlot(self, VSlot::tary, BuiltinReal(self, VName::y));
    SetSlot(self, VSlot::dir, 0.0);
    BuiltinSetReal(self, VName::alarm, o_spell_lightning::kLife, 0);
    BuiltinSetReal(self, VName::depth, o_spell_lightning::kDepth);
}

void cvl_Object_o_spell_lightning_Alarm_0(CGameInstance* self, CGameInstance*)
{
    Game_InstanceDestroy(self);
}

void cvl_Object_o_spell_lightning_Step_0(CGameInstance* self, CGameInstance* other)
{
    // The strand's ends follow what still exists and stay where the rest was last seen.
    const auto target = static_cast<int32_t>(SlotReal(self, VSlot::target));
    if (Game_InstanceExists(self, other, target)) {
        SetSlot(self, VSlot::tarx, BuiltinGetOn(target, VName::x));
        SetSlot(self, VSlot::tary, BuiltinGetOn(target, VName::y).Real() - o_spell_lightning::kLift);
    }
    const auto base = static_cast<int32_t>(SlotReal(self, VSlot::base));
    if (Game_InstanceExists(self, other, base)) {
        SetSlot(self, VSlot::basex, BuiltinGetOn(base, VName::x));
        SetSlot(self, VSlot::basey, BuiltinGetOn(base, VName::y).Real() - o_spell_lightning::kLift);
    }
    const double bx = SlotReal(self, VSlot::basex);
    const double by = SlotReal(self, VSlot::basey);
    const double tx = SlotReal(self, VSlot::tarx);
    const double ty = SlotReal(self, VSlot::tary);
    // Measured anew in each step, since either end may have moved.
    SetSlot(self, VSlot::len,
            Call(VFunc::point_distance, self, other, {CValue(bx), CValue(by), CValue(tx), CValue(ty)}));
    SetSlot(self, VSlot::dir,
            static_cast<double>(Math_PointDirection(o_spell_lightning::F(bx), o_spell_lightning::F(by),
                                                    o_spell_lightning::F(tx), o_spell_lightning::F(ty))));
    // Strand works out its end point from x and y, so they must agree with basex and basey.
    BuiltinSetReal(self, VName::x, bx);
    BuiltinSetReal(self, VName::y, by);
}

void cvl_Object_o_spell_lightning_Other_10(CGameInstance* self, CGameInstance*)
{
    // Other_10 is a user event, so the chain goes on only when other code raises it.
    Lightning_Chain(self);
}

void cvl_Object_o_spell_lightning_Draw_0(CGameInstance* self, CGameInstance*)
{
    // A bolt whose target does not test as true, such as 0, is removed without being drawn.
    if (!V_True(Slot(self, VSlot::target))) {
        Game_InstanceDestroy(self);
        return;
    }
    // The strands share their ends but draw new random angles in every frame, which makes the bolt
    // flicker.
    for (int32_t strand = 0; strand < o_spell_lightning::kStrands; ++strand)
        o_spell_lightning::Strand(self, SlotReal(self, VSlot::basex), SlotReal(self, VSlot::basey),
                                  SlotReal(self, VSlot::len), SlotReal(self, VSlot::dir));
}
