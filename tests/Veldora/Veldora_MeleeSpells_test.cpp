// Thunderstrike and Whirlwind: who they hit, how often, and how long they last.
#include <gtest/gtest.h>

#include "Veldora/VeldoraSpells.h"

namespace {

using VeldoraMeleeSpellsTest = VeldoraSpellsTest;

// The blow does its damage during the cast itself; the bursts that follow over the next steps only
// run its counter up and take no more hit points.
TEST_F(VeldoraMeleeSpellsTest, ThunderstrikeHitsUnderTheBlowOnceAndBurstsFourTimes)
{
    CGameInstance* player = Make(VObject::obj_player, 400, 400);
    SetSlot(player, VSlot::meleedmg, 2.0);
    SetSlot(player, VSlot::weapon, 0.0);
    const auto d = Aim(player, 400, 392);
    // Both dummies lie on the line of the aim d through the cast point: one 16 pixels ahead, the
    // other 80 behind, out of reach.
    CGameInstance* under = Dummy(400 + Math_LengthdirX(16, d), 392 + Math_LengthdirY(16, d));
    CGameInstance* beside = Dummy(400 + Math_LengthdirX(-80, d), 392 + Math_LengthdirY(-80, d));
    CGameInstance* blow = Cast(VObject::spell_thunderstrike, 400, 392, player);
    EXPECT_EQ(Real(blow, VSlot::cooldown), 480);
    EXPECT_EQ(Real(blow, VSlot::cost), 7);
    EXPECT_EQ(Real(under, VSlot::hp), 90);
    EXPECT_EQ(Real(beside, VSlot::hp), 100);
    EXPECT_EQ(CountOf(VObject::spell_lightning), 0u);
    // The fourth strike is counted by step 12, yet the instance lasts until step 13.
    Steps(12);
    EXPECT_EQ(Real(blow, VSlot::strikes), 4);
    EXPECT_EQ(CountOf(VObject::spell_thunderstrike), 1u);
    Step();
    EXPECT_EQ(CountOf(VObject::spell_thunderstrike), 0u);
    EXPECT_EQ(Real(under, VSlot::hp), 90);
}

TEST_F(VeldoraMeleeSpellsTest, WhirlwindHitsOncePerPassAndFollowsItsCaster)
{
    CGameInstance* player = Make(VObject::obj_player, 400, 400);
    SetSlot(player, VSlot::meleedmg, 1.0);
    // Weapon 34 doubles both the passes and the lifetime: 100 - 6 * 2 leaves 88 after 24 steps.
    struct {
        double weapon;
        double hits;
        int32_t lifetime;
    } const cases[] = {{0, 1, 12}, {34, 2, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weapon);
        SetSlot(player, VSlot::weapon, c.weapon);
        CGameInstance* enemy = Dummy(400, 400);
        CGameInstance* wind = Cast(VObject::spell_whirlwind, 400, 392, player);
        EXPECT_EQ(Real(wind, VSlot::cooldown), 180);
        EXPECT_EQ(Real(enemy, VSlot::hp), 94);
        Step();
        // Cast at y 392, it has moved to the player's y after one step.
        EXPECT_EQ(Builtin(wind, VName::y), 400);
        // With the step before and the one after, this makes exactly the lifetime: 1 + 10 + 1 =
        // 12.
        Steps(c.lifetime - 2);
        EXPECT_EQ(CountOf(VObject::spell_whirlwind), 1u);
        Step();
        EXPECT_EQ(CountOf(VObject::spell_whirlwind), 0u);
        EXPECT_EQ(Real(enemy, VSlot::hp), 100 - 6 * c.hits);
        Game_InstanceDestroy(enemy);
    }

    // A whirlwind whose caster is gone ends at the next step instead of spinning elsewhere.
    SetSlot(player, VSlot::weapon, 0.0);
    Cast(VObject::spell_whirlwind, 400, 392, player);
    // Destroyed before the first of the 12 steps, so running out of time cannot explain the end.
    Game_InstanceDestroy(player);
    Step();
    EXPECT_EQ(CountOf(VObject::spell_whirlwind), 0u);
}

}  // namespace
