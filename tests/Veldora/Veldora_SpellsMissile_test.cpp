// veldora's Magic Missile, cast from slot 1 by the bench player towards the mouse: one blast of
// magicdmg + 7 over 48 pixels where it meets the first enemy, once per explosion; with the Candy
// Cane (not The Firework) three smaller missiles follow.
#include <set>

#include "Veldora/VeldoraProbe.h"
#include "Veldora/VeldoraSpellsBench.h"

using VeldoraSpellsMissile = VeldoraSpellsBench;

TEST_F(VeldoraSpellsMissile, OneBlastHurtsWhatIsInReachAndTheCandyCaneThrowsThree)
{
    struct Case {
        double weapon;
        const char* children;
        int32_t made;
    };
    for (const Case& c : {Case{kStaff, "missile_children", 0}, Case{kCandyCane, "missile_cane_children", 3},
                          Case{kFirework, "missile_firework_children", 0}}) {
        SCOPED_TRACE(c.children);
        m_player = BenchPlayer(c.weapon);
        CGameInstance* a = BenchMonster(kPx + 100, kPy - 8);
        CGameInstance* b = BenchMonster(kPx + 100, kPy + 20);
        CGameInstance* d = BenchMonster(kPx + 100, kPy + 80);
        ASSERT_TRUE(a != nullptr && b != nullptr && d != nullptr);
        MouseAt(kPx + 200, kPy - 8);
        const double hit = Real(m_player, VSlot::magicdmg) + 7;
        VeldoraSoundLog sounds;
        double mana = 0;
        double cooldown = 0;
        CastSlotOne(VObject::spell_magic_missile, &mana, &cooldown);
        std::set<double> seen;
        for (CGameInstance* missile : Live(VObject::spell_magic_missile))
            seen.insert(Get(missile, VName::id));
        ASSERT_EQ(seen.size(), 1u);
        int32_t explosions = 0;
        for (int32_t frame = 0; frame < 30; ++frame) {
            BenchStep();
            for (CGameInstance* missile : Live(VObject::spell_magic_missile))
                seen.insert(Get(missile, VName::id));
            for (int32_t sound : sounds.Started())
                explosions += sound == VSound::snd_explosion ? 1 : 0;
        }
        EXPECT_EQ(Count(VObject::spell_magic_missile), 0);
        const auto children = static_cast<double>(seen.size() - 1);
        Record(c.children, children);
        EXPECT_EQ(children, c.made);
        EXPECT_EQ(explosions, 1 + c.made);
        if (c.weapon == kStaff) {
            Record("missile_mana", mana);
            Record("missile_cooldown", cooldown);
            Record("missile_A", Taken(a));
            Record("missile_B", Taken(b));
            Record("missile_D", Taken(d));
            EXPECT_EQ(mana, 5);
            EXPECT_EQ(cooldown, 180);
            EXPECT_EQ(Taken(a), hit);  // touched, and hit once through the blast
            EXPECT_EQ(Taken(b), hit);  // within 48 pixels
            EXPECT_EQ(Taken(d), 0);    // beyond them
            EXPECT_EQ(Real(a, VSlot::SPEED), 0);
        }
        DestroyAll(VObject::enemy);
    }
}
