// veldora's player in an emptied gameroom: its start, walking with W, A, S and D, stopping at
// walls, mana regeneration, death and the layered drawing that faces the mouse.
#include <algorithm>
#include <set>

#include "Function/Function_Data_Structures_Typed.h"
#include "Function/Function_Data_Structures_Grid.h"
#include "Veldora/VeldoraActors.h"

namespace {

constexpr int32_t kKeyA = 'A';
constexpr int32_t kKeyD = 'D';
constexpr int32_t kKeyS = 'S';
constexpr int32_t kKeyW = 'W';

// The speed is the engine's builtin, kept in single precision: figures within its precision.
constexpr double kSpeedPrecision = 1e-6;

class VeldoraPlayerTest : public VeldoraActorsTest {
protected:
    CGameInstance* MakePlayer(double x, double y)
    {
        CGameInstance* player = Make(VObject::obj_player, x, y);
        return player;
    }
    static double Speed(CGameInstance* player) { return Builtin(player, VName::speed); }
    static double Direction(CGameInstance* player) { return Builtin(player, VName::direction); }
    void Press(std::vector<int32_t> down, std::vector<int32_t> up = {})
    {
        VeldoraInput input;
        input.keysDown = std::move(down);
        input.keysUp = std::move(up);
        Step(input);
    }
};

TEST_F(VeldoraPlayerTest, StartsWithFullHealthAWeaponAndHair)
{
    std::set<double> weapons;
    for (int32_t i = 0; i < 30; ++i) {
        CGameInstance* player = MakePlayer(200, 200);
        EXPECT_EQ(Real(player, VSlot::hp), Real(player, VSlot::maxhp));
        EXPECT_EQ(Real(player, VSlot::mana), Real(player, VSlot::maxmana));
        EXPECT_GE(Real(player, VSlot::maxhp), 15);
        const double weapon = Real(player, VSlot::weapon);
        EXPECT_TRUE(weapon == 21 || weapon == 23 || weapon == 25) << weapon;
        weapons.insert(weapon);
        const double hair = Real(player, VSlot::hair);
        EXPECT_GE(hair, 0);
        EXPECT_LE(hair, 11);
        EXPECT_EQ(hair, std::floor(hair));
        EXPECT_EQ(Real(player, VSlot::sprite_idle), VSprite::spr_player_idle);
        EXPECT_EQ(Real(player, VSlot::sprite_move), VSprite::spr_player_run);
        EXPECT_EQ(Builtin(player, VName::alarm, 9), 120);
        EXPECT_EQ(V_Real(ArrayRead(Slot(player, VSlot::weaponwobble), 2)), 16);
        EXPECT_EQ(V_Real(ArrayRead(Slot(player, VSlot::weaponwobble), 5)), -8);
        EXPECT_EQ(V_Real(ArrayRead(Slot(player, VSlot::spell), 3)), -4);
        EXPECT_EQ(V_Real(ArrayRead(Slot(player, VSlot::cooldown), 3)), 0);
        EXPECT_EQ(Real(player, VSlot::LOS), 128);  // the actor defaults underneath
        Game_InstanceDestroy(player);
    }
    EXPECT_EQ(weapons.size(), 3u);
}

// Speed climbs by 0.2 a step to 2 while a key is held, halves on sharp turns (twice on a
// reversal) and falls by 1 a step once every key is released.
TEST_F(VeldoraPlayerTest, WalksWithTheKeys)
{
    CGameInstance* player = MakePlayer(1600, 1600);
    // The builtin speed is a single-precision field: each step adds 0.2 to it in double precision
    // and stores the sum in single precision. The tenth sum lands just above 2, equal to 2 within
    // the comparison epsilon, so neither the climb nor the cap changes it again.
    const double ramp[] = {0.20000000298023224, 0.4000000059604645, 0.6000000238418579, 0.800000011920929,
                           1.0, 1.2000000476837158, 1.4000000953674316, 1.6000001430511475,
                           1.8000001907348633, 2.000000238418579, 2.000000238418579, 2.000000238418579};
    Press({kKeyD});
    for (int32_t step = 1; step <= 12; ++step) {
        EXPECT_EQ(Speed(player), ramp[step - 1]) << step;
        EXPECT_EQ(Direction(player), 0);
        EXPECT_EQ(Real(player, VSlot::running), 1);
        EXPECT_EQ(Builtin(player, VName::sprite_index), VSprite::spr_base_char_run);
        Step();
    }
    EXPECT_NEAR(Builtin(player, VName::x), 1600 + 0.2 * 55 + 2 * 3, 1e-3);
    // The actor's step ran for it too: drawn in front of what stands above it.
    EXPECT_EQ(Builtin(player, VName::depth), -Builtin(player, VName::y));

    // A reversal halves on two steps in a row, then speed climbs again.
    Press({kKeyA}, {kKeyD});
    const double reversal[] = {1.2, 0.8, 1.0, 1.2};
    for (double expected : reversal) {
        EXPECT_NEAR(Speed(player), expected, kSpeedPrecision);
        EXPECT_EQ(Direction(player), 180);
        Step();
    }
    // A with D heads left; W with S up.
    Press({kKeyD});
    EXPECT_EQ(Direction(player), 180);
    Press({kKeyW, kKeyS}, {kKeyA, kKeyD});
    EXPECT_EQ(Direction(player), 90);
    const struct {
        std::vector<int32_t> down, up;
        double heading;
    } diagonals[] = {{{kKeyA}, {kKeyS}, 135}, {{kKeyS}, {kKeyW}, 225}, {{kKeyD}, {kKeyA}, 315}, {{kKeyW}, {kKeyS}, 45}};
    for (const auto& c : diagonals) {
        Press(c.down, c.up);
        EXPECT_EQ(Direction(player), c.heading);
    }

    // Released at full speed: 1, then 0.
    Press({}, {kKeyW, kKeyD});
    Steps(20);
    Press({kKeyD});
    Steps(15);
    ASSERT_NEAR(Speed(player), 2, kSpeedPrecision);
    Press({}, {kKeyD});
    EXPECT_NEAR(Speed(player), 1, kSpeedPrecision);
    EXPECT_EQ(Real(player, VSlot::running), 0);
    EXPECT_EQ(Builtin(player, VName::sprite_index), VSprite::spr_base_char_idle);
    Step();
    EXPECT_NEAR(Speed(player), 0, kSpeedPrecision);

    // Hit points below zero are raised to zero on the next step.
    SetSlot(player, VSlot::hp, -3.0);
    Step();
    EXPECT_EQ(Real(player, VSlot::hp), 0);
}

// Walking into a wall ends touching it with speed 0.
TEST_F(VeldoraPlayerTest, StopsAgainstAWall)
{
    CGameInstance* player = MakePlayer(1000, 1016);
    Make(VObject::obj_wall1, 1040, 1000);
    Press({kKeyD});
    Steps(40);
    EXPECT_EQ(Speed(player), 0);
    EXPECT_LT(Builtin(player, VName::x), 1040 - 4);
    EXPECT_FALSE(
        V_True(Call(VFunc::place_meeting, player, player,
                    {CValue(Builtin(player, VName::x)), CValue(1016.0), CValue(static_cast<double>(VObject::WALL))})
                   .Value()));
    EXPECT_TRUE(
        V_True(Call(VFunc::place_meeting, player, player,
                    {CValue(Builtin(player, VName::x) + 1), CValue(1016.0), CValue(static_cast<double>(VObject::WALL))})
                   .Value()));
}

// One mana point 120 steps after the start, then one every 180 steps, never above the maximum;
// also while dead. A dead player stands still and is not drawn.
TEST_F(VeldoraPlayerTest, RegeneratesManaAliveOrDead)
{
    CGameInstance* player = MakePlayer(160, 120);
    SetSlot(player, VSlot::maxmana, 10.0);
    SetSlot(player, VSlot::mana, 5.0);
    Steps(119);
    EXPECT_EQ(Real(player, VSlot::mana), 5);
    Step();
    EXPECT_EQ(Real(player, VSlot::mana), 6);
    SetSlot(player, VSlot::death, 1.0);
    Press({kKeyD});
    EXPECT_EQ(Speed(player), 0);
    Steps(178);
    EXPECT_EQ(Real(player, VSlot::mana), 6);
    Step();
    EXPECT_EQ(Real(player, VSlot::mana), 7);
    const struct {
        double mana, after;
    } caps[] = {{10, 10}, {9.5, 10}, {12, 10}};
    for (const auto& c : caps) {
        SetSlot(player, VSlot::mana, c.mana);
        Steps(180);
        EXPECT_EQ(Real(player, VSlot::mana), c.after) << c.mana;
    }
    EXPECT_EQ(Speed(player), 0);
    EXPECT_EQ(Builtin(player, VName::x), 160);

    // Nothing of the dead player is drawn.
    int32_t width = 0;
    int32_t height = 0;
    const std::vector<uint32_t> screen = BackBuffer(&width, &height);
    ASSERT_FALSE(screen.empty());
    for (uint32_t pixel : screen)
        ASSERT_EQ(pixel & 0xFFFFFFu, 0u);
}

// The figure is drawn in layers facing the mouse: with the mouse to the left the weapon lies
// behind the body and the hair, with the mouse to the right in front of them.
TEST_F(VeldoraPlayerTest, DrawsTheWeaponBehindWhenFacingLeft)
{
    // An item table whose weapon 23 is drawn with the sword's sprite.
    constexpr int32_t kSword = 23;
    const int32_t items = Ds_GridCreate(50, 11);
    const ScriptValue sword = ScriptValue::Real(VSprite::spr_sword);
    Ds_GridSet(items, kSword, 7, &sword);
    const CValue oldItems(Global(VGlobal::itemIndex));
    SetGlobal(VGlobal::itemIndex, static_cast<double>(items));

    CGameInstance* player = MakePlayer(160, 120);
    // The screen with the given weapon and the mouse at the player's height, `side` pixels off.
    const auto shot = [&](double weapon, int32_t side) {
        SetSlot(player, VSlot::weapon, weapon);
        SetBuiltin(player, VName::image_index, 0);
        VeldoraInput input;
        input.mouse = std::make_pair(160 + side, 120);
        Step(input);
        EXPECT_EQ(Builtin(player, VName::image_xscale), side < 0 ? -1 : 1);
        int32_t width = 0;
        int32_t height = 0;
        return BackBuffer(&width, &height);
    };
    for (int32_t side : {-100, 100}) {
        SCOPED_TRACE(side);
        shot(0, side);  // the turn settles
        const std::vector<uint32_t> figure = shot(0, side);
        const std::vector<uint32_t> armed = shot(kSword, side);
        ASSERT_EQ(figure.size(), armed.size());
        ASSERT_FALSE(figure.empty());
        int32_t overFigure = 0;
        int32_t beside = 0;
        int32_t figurePixels = 0;
        for (size_t i = 0; i < figure.size(); ++i) {
            const bool onFigure = (figure[i] & 0xFFFFFFu) != 0;
            const bool changed = (figure[i] & 0xFFFFFFu) != (armed[i] & 0xFFFFFFu);
            figurePixels += onFigure ? 1 : 0;
            overFigure += onFigure && changed ? 1 : 0;
            beside += !onFigure && changed ? 1 : 0;
        }
        EXPECT_GT(figurePixels, 100);
        EXPECT_GT(beside, 20);
        if (side < 0)
            EXPECT_EQ(overFigure, 0);
        else
            EXPECT_GT(overFigure, 20);
    }
    SetGlobal(VGlobal::itemIndex, oldItems);
    CallBuiltin("ds_grid_destroy", {CValue(static_cast<double>(items))});
}

}  // namespace
