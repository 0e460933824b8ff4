// The basic attacks: the swing, the arrow and the magic bolt, cast by the player and by monsters.
#include <gtest/gtest.h>

#include <cmath>

#include "Veldora/VeldoraSpells.h"

namespace {

using VeldoraBasicAttacksTest = VeldoraSpellsTest;

TEST_F(VeldoraBasicAttacksTest, ThePlayersSwingHitsEnemiesAheadAndStartsTheWeaponSwing)
{
    CGameInstance* player = Make(VObject::obj_player, 400, 400);
    // The swing's damage is expected to be this bonus plus 1, so 3 gives 4 and takes the near
    // enemy from 100 to 96.
    SetSlot(player, VSlot::meleedmg, 3.0);
    const double cx = 400;
    // The swing is aimed and cast from 8 pixels above the player's own y, and both enemies are
    // placed relative to that point.
    const double cy = 392;
    const auto d = Aim(player, cx, cy);
    // One enemy at the swing's centre, 16 pixels ahead; one far behind the caster.
    CGameInstance* near = Dummy(cx + Math_LengthdirX(16, d), cy + Math_LengthdirY(16, d));
    CGameInstance* far = Dummy(cx + Math_LengthdirX(-90, d), cy + Math_LengthdirY(-90, d));
    CGameInstance* swing = Cast(VObject::spell_strike, cx, cy, player);
    EXPECT_EQ(Real(swing, VSlot::cooldown), 45);
    EXPECT_EQ(Real(swing, VSlot::cost), 0);
    EXPECT_EQ(Real(swing, VSlot::dmg), 4);
    EXPECT_NEAR(Builtin(swing, VName::x), cx + Math_LengthdirX(16, d), 1e-3);
    EXPECT_NEAR(Builtin(swing, VName::image_angle), d, 1e-3);
    EXPECT_EQ(Real(near, VSlot::hp), 96);
    EXPECT_EQ(Real(near, VSlot::knockback), 1);
    EXPECT_EQ(Real(near, VSlot::SPEED), -1);
    EXPECT_EQ(Real(far, VSlot::hp), 100);
    EXPECT_EQ(Real(player, VSlot::strike), 1);
    EXPECT_EQ(Real(player, VSlot::strikedir), -180);
    // The player's alarm 7 is set to the same 45 steps as the swing's cooldown.
    EXPECT_EQ(Builtin(player, VName::alarm, 7), 45);
    EXPECT_EQ(CountOf(VObject::spell_strike), 1u);
    // The hit has already been counted at the cast. After two steps the swing is gone and the
    // enemy still has 96, which shows that the damage is not repeated while the swing exists.
    Steps(2);
    EXPECT_EQ(CountOf(VObject::spell_strike), 0u);
    EXPECT_EQ(Real(near, VSlot::hp), 96);
}

TEST_F(VeldoraBasicAttacksTest, AMonstersSwingHitsOnlyThePlayerAndPushesWhenItsKindKnocks)
{
    CGameInstance* player = Make(VObject::obj_player, 400, 400);
    struct {
        int32_t kind;
        // One kind that knocks the player back and one that does not, run through the same steps.
        bool pushes;
    } const cases[] = {{VObject::obj_orc, true}, {VObject::obj_skeleton, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The player is kept across both rounds, so the health and knockback left by the first
        // must be reset.
        SetSlot(player, VSlot::hp, 50.0);
        SetSlot(player, VSlot::knockback, 0.0);
        CGameInstance* monster = Dummy(384, 400, c.kind);
        // The bystander stands exactly where the player does, so only the choice of side, not
        // distance, can spare it.
        CGameInstance* bystander = Dummy(400, 400);
        SetSlot(monster, VSlot::xtar, 400.0);
        SetSlot(monster, VSlot::ytar, 400.0);
        // A monster's swing uses its own damage unchanged, without the extra 1 of the player's
        // swing. Reading it from the instance keeps the test independent of each kind's strength.
        const double dmg = Real(monster, VSlot::dmg);
        CGameInstance* swing = Cast(VObject::spell_strike, 384, 400, monster);
        // The swing lies 16 pixels towards the target: 384 + 16 = 400.
        EXPECT_EQ(Builtin(swing, VName::x), 400);
        EXPECT_EQ(Real(swing, VSlot::dmg), dmg);
        EXPECT_EQ(Real(player, VSlot::hp), 50 - dmg);
        EXPECT_EQ(Real(player, VSlot::knockback), c.pushes ? 1 : 0);
        EXPECT_EQ(Real(bystander, VSlot::hp), 100);
        Game_InstanceDestroy(monster);
        Game_InstanceDestroy(bystander);
        Steps(2);
    }
}

TEST_F(VeldoraBasicAttacksTest, ProjectilesPassTheirOwnSideAndHitEveryOpponentTheyTouchOnce)
{
    CGameInstance* player = Make(VObject::obj_player, 400, 400);
    SetSlot(player, VSlot::rangedmg, 2.0);
    SetSlot(player, VSlot::magicdmg, 5.0);
    const struct {
        int32_t object;
        // Each expected damage is the matching bonus plus 1: ranged 2 gives 3, magic 5 gives 6.
        double dmg;
    } cases[] = {{VObject::spell_arrow, 3}, {VObject::spell_magic, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        const auto d = Aim(player, 400, 392);
        const double ex = 400 + Math_LengthdirX(60, d);
        const double ey = 392 + Math_LengthdirY(60, d);
        // The two targets are one pixel apart, so the projectile touches both at once and must
        // damage both before it disappears.
        CGameInstance* a = Dummy(ex, ey);
        CGameInstance* b = Dummy(ex + 1, ey);
        // Cast from the player's own position: it passes over the player.
        CGameInstance* shot = Cast(c.object, 400, 392, player);
        EXPECT_EQ(Builtin(shot, VName::speed), 10);
        EXPECT_EQ(Builtin(shot, VName::alarm, 0), 120);
        EXPECT_EQ(Real(shot, VSlot::cooldown), 15);
        // At speed 10 the targets 60 pixels away are reached within these eight steps. That is far
        // short of the 120 on alarm 0, so the projectile is gone because it hit, not because its
        // time ran out.
        Steps(8);
        EXPECT_EQ(CountOf(c.object), 0u);
        EXPECT_EQ(Real(a, VSlot::hp), 100 - c.dmg);
        EXPECT_EQ(Real(b, VSlot::hp), 100 - c.dmg);
        Game_InstanceDestroy(a);
        Game_InstanceDestroy(b);
    }

    // A monster's bolt passes through a monster in its way and stops at the player.
    SetSlot(player, VSlot::hp, 50.0);
    CGameInstance* wraith = Dummy(300, 400, VObject::obj_wraith);
    CGameInstance* inTheWay = Dummy(340, 400);
    SetSlot(wraith, VSlot::xtar, 400.0);
    SetSlot(wraith, VSlot::ytar, 400.0);
    SetSlot(wraith, VSlot::dmg, 7.0);
    CGameInstance* bolt = Cast(VObject::spell_magic, 300, 400, wraith);
    EXPECT_EQ(Builtin(bolt, VName::speed), 5);
    // Aimed within 32 pixels of the target point on each axis.
    const double dir = Builtin(bolt, VName::direction);
    // The angle wraps at 360, hence the two ranges. The widest case is 32 pixels sideways and 32
    // short over a distance of 100: atan(32 / 68) is about 25 degrees, inside the limit of 30.
    EXPECT_TRUE(dir < 30 || dir > 330) << dir;
    // Thirty steps at speed 5 cover 150 pixels, enough for the 100 to the player. The bolt passes
    // the monster at 340 on the way.
    Steps(30);
    EXPECT_EQ(Real(inTheWay, VSlot::hp), 100);
    EXPECT_EQ(Real(player, VSlot::hp), 43);
    EXPECT_EQ(CountOf(VObject::spell_magic), 0u);
}

}  // namespace
