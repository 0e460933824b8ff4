// Powershot, Volley, Multishot and Explosive Shot: what their arrows and hit boxes hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Veldora/VeldoraSpells.h"

namespace {

using VeldoraRangedSpellsTest = VeldoraSpellsTest;

// Two rounds share one layout along the aim, with dummies 100, 200 and 300 pixels out: the first
// without walls and with weapon 0, the second with two walls and weapon 29.
TEST_F(VeldoraRangedSpellsTest, PowershotHitsTheStripUpToTheNearestWallAtOnce)
{
    CGameInstance* player = Make(VObject::obj_player, 400, 400);
    SetSlot(player, VSlot::rangedmg, 1.0);
    struct {
        bool walls;
        double weapon;
    } const cases[] = {{false, 0}, {true, 29}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.walls);
        SetSlot(player, VSlot::weapon, c.weapon);
        const float d = Aim(player, 400, 392);
        // The offset goes onto both x and y. The dummies use 0 and stand on the aimed line itself;
        // the walls use -16, which puts their origin 16 pixels up and left of their point on it.
        auto along = [&](double length, double offset) {
            return std::pair<double, double>{400 + Math_LengthdirX(static_cast<float>(length), d) + offset,
                                             392 + Math_LengthdirY(static_cast<float>(length), d) + offset};
        };
        std::vector<CGameInstance*> made;
        if (c.walls) {
            // The farther wall first: the first wall in the instance list is not the nearest.
            for (double length : {236.0, 150.0}) {
                const auto at = along(length, -16);
                made.push_back(Make(VObject::obj_wall1, at.first, at.second));
            }
        }
        const auto n = along(100, 0);
        const auto m = along(200, 0);
        const auto f = along(300, 0);
        CGameInstance* near = Dummy(n.first, n.second);
        CGameInstance* middle = Dummy(m.first, m.second);
        CGameInstance* far = Dummy(f.first, f.second);
        // The test takes no step between this cast and the hp checks, so the damage has to be done
        // by the time Cast returns.
        CGameInstance* arrow = Cast(VObject::spell_piercing_arrow, 400, 392, player);
        EXPECT_EQ(Real(arrow, VSlot::cooldown), 300);
        EXPECT_EQ(Real(arrow, VSlot::cost), 6);
        EXPECT_EQ(Real(near, VSlot::hp), 95);
        EXPECT_EQ(Real(near, VSlot::knockback), c.weapon == 29 ? 1 : 0);
        // At 200 this dummy stands behind the wall at 150 but in front of the one at 236. Were the
        // strip cut at the farther wall, it would read 95 here.
        EXPECT_EQ(Real(middle, VSlot::hp), c.walls ? 100 : 95);
        Step();
        EXPECT_EQ(CountOf(VObject::o_spellhitbox_piercing_arrow), 0u);
        // The arrow flies on over the enemies without hurting them, until a wall or its time ends.
        Steps(c.walls ? 10 : 119);
        // Without walls this marks the strip's end: the dummy at 200 was hit, the one at 300 was
        // not. The near one still at 95 shows that it was hit only once.
        EXPECT_EQ(Real(far, VSlot::hp), 100);
        EXPECT_EQ(Real(near, VSlot::hp), 95);
        EXPECT_EQ(CountOf(VObject::spell_piercing_arrow), 0u);
        // Until here the list holds only the walls. With the dummies added, one loop clears the
        // whole layout before the next round puts its own on the same line.
        made.insert(made.end(), {near, middle, far});
        for (CGameInstance* instance : made)
            Game_InstanceDestroy(instance);
        Step();
    }
}

// The directions of the flying volley arrows, each within 0 to 360, sorted.
std::vector<double> ArrowDirections()
{
    std::vector<double> out;
    // Adding 360 before the remainder lifts negative angles into range: -15 becomes 345, and 370
    // still becomes 10.
    for (CGameInstance* arrow : Run_TestInstancesOf(VObject::o_volley_arrow))
        out.push_back(std::fmod(BuiltinGet(arrow, VName::direction).Real() + 360, 360));
    std::sort(out.begin(), out.end());
    return out;
}

// Compares directions regardless of the order in which the arrows were made. The list is taken by
// value because it is normalised and sorted in place.
void ExpectDirections(std::vector<double> expected)
{
    // fmod keeps the sign of its first argument, so 720 is added first. A mirrored arrow at aim 0
    // can be expected at -15 - 180 = -195, which becomes 165.
    for (double& d : expected)
        d = std::fmod(d + 720, 360);
    std::sort(expected.begin(), expected.end());
    const std::vector<double> got = ArrowDirections();
    // A wrong count ends only this helper, not the calling test, and keeps the loop below from
    // indexing past the shorter list.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-3) << i;
}

TEST_F(VeldoraRangedSpellsTest, VolleyFiresTwentyArrowsRoundTheCircleFromItsCaster)
{
    CGameInstance* player = Make(VObject::obj_player, 400, 400);
    SetSlot(player, VSlot::rangedmg, 1.0);
    CGameInstance* volley = Cast(VObject::spell_volley, 400, 392, player);
    EXPECT_EQ(Real(volley, VSlot::dmg), 5);
    EXPECT_EQ(Real(volley, VSlot::cooldown), 420);
    Steps(5);
    ASSERT_EQ(CountOf(VObject::o_volley_arrow), 1u);
    CGameInstance* first = InstancesOf(VObject::o_volley_arrow).front();
    EXPECT_EQ(Builtin(first, VName::direction), 0);
    EXPECT_EQ(Real(first, VSlot::dmg), 5);
    EXPECT_EQ(Real(first, VSlot::papi), Id(player));
    // The first arrow was there at step 5; nineteen more steps bring the other nineteen, 360 / 20
    // = 18 degrees apart, from 0 to 342.
    Steps(19);
    std::vector<double> all;
    for (int32_t i = 0; i < 20; ++i)
        all.push_back(18.0 * i);
    ExpectDirections(all);
    // The spell outlives its last arrow by one step, and its end leaves the arrows flying.
    EXPECT_EQ(CountOf(VObject::spell_volley), 1u);
    Step();
    EXPECT_EQ(CountOf(VObject::spell_volley), 0u);
    EXPECT_EQ(CountOf(VObject::o_volley_arrow), 20u);

    // A volley whose caster is gone ends rather than firing from the room's corner.
    Cast(VObject::spell_volley, 400, 392, player);
    Game_InstanceDestroy(player);
    // Six steps go past the fifth, when the first volley had its first arrow. The count staying at
    // 20 means this one added none.
    Steps(6);
    EXPECT_EQ(CountOf(VObject::spell_volley), 0u);
    EXPECT_EQ(CountOf(VObject::o_volley_arrow), 20u);
}

TEST_F(VeldoraRangedSpellsTest, AVolleyArrowHitsEachEnemyOnceAndStopsAtTheFirstUnlessItPassesThrough)
{
    CGameInstance* player = Make(VObject::obj_player, 400, 600);
    for (const bool passes : {false, true}) {
        SCOPED_TRACE(passes);
        // Two enemies side by side ahead, a third farther on.
        CGameInstance* first = Dummy(440, 384);
        CGameInstance* beside = Dummy(441, 384);
        CGameInstance* later = Dummy(500, 384);
        // Made directly rather than by a volley, so the test itself sets its damage, caster, alarm
        // and speed.
        CGameInstance* arrow = Make(VObject::o_volley_arrow, 400, 384);
        SetSlot(arrow, VSlot::dmg, 3.0);
        SetSlot(arrow, VSlot::passthrough, passes ? 1.0 : 0.0);
        SetSlot(arrow, VSlot::papi, Id(player));
        // Alarm 0 is set to 60, well beyond the 12 steps run here, so it cannot go off during the
        // check.
        SetBuiltin(arrow, VName::alarm, 60, 0);
        SetBuiltin(arrow, VName::speed, 10);
        // 12 steps of 10 pixels take the arrow from 400 to 520, past the third enemy at 500,
        // unless it stops earlier.
        Steps(12);
        EXPECT_EQ(Real(first, VSlot::hp), 97);
        // One pixel behind the first, this enemy is hurt even by an arrow that stops: the arrow
        // ends after hitting all it touches at that moment, not after one victim.
        EXPECT_EQ(Real(beside, VSlot::hp), 97);
        EXPECT_EQ(Real(later, VSlot::hp), passes ? 97 : 100);
        EXPECT_EQ(CountOf(VObject::o_volley_arrow), passes ? 1u : 0u);
        for (CGameInstance* instance : InstancesOf(VObject::o_volley_arrow))
            Game_InstanceDestroy(instance);
        for (CGameInstance* instance : {first, beside, later})
            Game_InstanceDestroy(instance);
        Step();
    }
}

TEST_F(VeldoraRangedSpellsTest, MultishotFiresItsFanAfterFiveFramesWithMirrorsForTheJanusBow)
{
    CGameInstance* player = Make(VObject::obj_player, 400, 400);
    struct {
        double weapon;
        bool mirrored;
    } const cases[] = {{0, false}, {30, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weapon);
        SetSlot(player, VSlot::weapon, c.weapon);
        const double aim = Aim(player, 400, 392);
        CGameInstance* fan = Cast(VObject::spell_multishot, 400, 392, player);
        EXPECT_EQ(Real(fan, VSlot::cooldown), 180);
        EXPECT_EQ(Real(fan, VSlot::cost), 3);
        Steps(4);
        EXPECT_EQ(CountOf(VObject::o_volley_arrow), 0u);
        Step();
        std::vector<double> expected;
        // With an aim of 90 the fan is 105, 97.5, 90, 82.5 and 75. The Janus Bow adds the opposite
        // of each, such as 105 - 180 = -75, compared as 285, for ten arrows in all.
        for (double d : {15.0, 7.5, 0.0, -7.5, -15.0}) {
            expected.push_back(aim + d);
            if (c.mirrored)
                expected.push_back(aim + d - 180);
        }
        ExpectDirections(expected);
        // Arrows left flying would be counted among the next round's directions and in the final
        // check for none.
        for (CGameInstance* arrow : InstancesOf(VObject::o_volley_arrow))
            Game_InstanceDestroy(arrow);
        Step();
    }

    // No caster, no fan.
    Cast(VObject::spell_multishot, 400, 392, player);
    Game_InstanceDestroy(player);
    Steps(6);
    EXPECT_EQ(CountOf(VObject::spell_multishot), 0u);
    EXPECT_EQ(CountOf(VObject::o_volley_arrow), 0u);
}

TEST_F(VeldoraRangedSpellsTest, ExplosiveShotHurtsUnshieldedEnemiesWithinItsRadiusAndTheExplobowThrowsFragments)
{
    CGameInstance* player = Make(VObject::obj_player, 400, 600);
    SetSlot(player, VSlot::rangedmg, 2.0);
    SetSlot(player, VSlot::weapon, 0.0);
    CGameInstance* wall = Make(VObject::obj_wall1, 384, 400);
    // Exactly 32 pixels from the blast and hurt, while the next dummy at 32.5 is not. The shielded
    // one is only 28 away, so it is the wall that spares it, not the distance.
    CGameInstance* at32 = Dummy(432, 392);
    CGameInstance* beyond = Dummy(367.5, 392);
    CGameInstance* shielded = Dummy(400, 420);
    // Held where it was cast, it explodes there at the next step.
    CGameInstance* shot = Cast(VObject::spell_explosive_shot, 400, 392, player);
    EXPECT_EQ(Real(shot, VSlot::dmg), 12);
    // A shot with child at 1 throws no fragments; only the Explobow's own shot starts with 0.
    EXPECT_EQ(Real(shot, VSlot::child), 1);
    EXPECT_EQ(Real(shot, VSlot::cooldown), 360);
    SetBuiltin(shot, VName::speed, 0);
    SetBuiltin(shot, VName::alarm, 1, 0);
    Step();
    // Fragments are instances of this same object, so a count of 0 also means that none were
    // thrown.
    EXPECT_EQ(CountOf(VObject::spell_explosive_shot), 0u);
    EXPECT_EQ(Real(at32, VSlot::hp), 88);
    EXPECT_EQ(Real(beyond, VSlot::hp), 100);
    EXPECT_EQ(Real(shielded, VSlot::hp), 100);
    for (CGameInstance* instance : {wall, at32, beyond, shielded})
        Game_InstanceDestroy(instance);
    Step();

    // With the Explobow: three fragments of a third of the damage, rounded up, that throw none.
    SetSlot(player, VSlot::weapon, 28.0);
    shot = Cast(VObject::spell_explosive_shot, 400, 392, player);
    EXPECT_EQ(Real(shot, VSlot::child), 0);
    SetBuiltin(shot, VName::speed, 0);
    SetBuiltin(shot, VName::alarm, 1, 0);
    Step();
    const std::vector<CGameInstance*> fragments = InstancesOf(VObject::spell_explosive_shot);
    ASSERT_EQ(fragments.size(), 3u);
    for (CGameInstance* fragment : fragments) {
        EXPECT_EQ(Real(fragment, VSlot::dmg), 4);
        EXPECT_EQ(Real(fragment, VSlot::child), 1);
        EXPECT_EQ(Real(fragment, VSlot::papi), Id(player));
        EXPECT_EQ(Builtin(fragment, VName::alarm, 0), 5);
    }
    // Six steps outlast the fragments' alarm of 5. None being left shows that they ended without
    // throwing more.
    Steps(6);
    EXPECT_EQ(CountOf(VObject::spell_explosive_shot), 0u);
}

}  // namespace
