// veldora's Shield Throw, cast from slot 1 by the bench player towards the mouse: the shield
// strikes the first enemy and bounces back and forth between two, eleven strikes in all, each
// 0.2 weaker and rounded up, one snd_shildtoss a strike; The Wrecking Ball makes each strike hurt
// every enemy the shield overlaps.
#include <algorithm>

#include "Veldora/VeldoraProbe.h"
#include "Veldora/VeldoraSpellsBench.h"

using VeldoraSpellsShield = VeldoraSpellsBench;

TEST_F(VeldoraSpellsShield, ElevenStrikesBounceBetweenTwoEnemies)
{
    CGameInstance* a = BenchMonster(kPx + 60, kPy - 8);
    CGameInstance* b = BenchMonster(kPx + 100, kPy - 8);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    MouseAt(kPx + 200, kPy - 8);
    const double hit = Real(m_player, VSlot::meleedmg) + 3;
    VeldoraSoundLog sounds;
    double mana = 0;
    double cooldown = 0;
    CastSlotOne(VObject::spell_shield_toss, &mana, &cooldown);
    int32_t strikes = 0;
    for (int32_t frame = 0; frame < 150 && Count(VObject::o_shield_toss) > 0; ++frame) {
        BenchStep();
        for (int32_t sound : sounds.Started())
            strikes += sound == VSound::snd_shildtoss ? 1 : 0;
    }
    EXPECT_EQ(Count(VObject::o_shield_toss), 0);
    EXPECT_EQ(Count(VObject::spell_shield_toss), 0);
    Record("shield_mana", mana);
    Record("shield_cooldown", cooldown);
    Record("shield_A", Taken(a));
    Record("shield_B", Taken(b));
    EXPECT_EQ(mana, 3);
    EXPECT_EQ(cooldown, 300);
    EXPECT_EQ(strikes, 11);
    // A takes strikes 1, 3, 5 (full), 7, 9 (one less) and 11 (two less); B strikes 2, 4, 6, 8, 10.
    EXPECT_EQ(Taken(a), 6 * hit - 4);
    EXPECT_EQ(Taken(b), 5 * hit - 3);
}

// Two enemies on one spot keep the shield bouncing between them. Without The Wrecking Ball each
// strike hurts only the enemy touched, so they share the eleven strikes; with it every strike
// hurts both, the one the shield ignores included. An enemy the shield never overlaps takes
// nothing either way.
TEST_F(VeldoraSpellsShield, TheWreckingBallHitsEveryEnemyTheShieldOverlaps)
{
    constexpr double kWreckingBall = 32;
    struct WreckingCase {
        double weapon;
        bool all;
    };
    for (const WreckingCase& row : {WreckingCase{kSword, false}, WreckingCase{kWreckingBall, true}}) {
        SCOPED_TRACE(testing::Message() << "weapon " << row.weapon);
        DestroyAll(VObject::enemy);
        CGameInstance* a = BenchMonster(kPx + 60, kPy - 8);
        CGameInstance* a2 = BenchMonster(kPx + 60, kPy - 8);
        CGameInstance* far = BenchMonster(kPx + 60, kPy + 92);
        ASSERT_TRUE(a != nullptr && a2 != nullptr && far != nullptr);
        m_player = BenchPlayer(row.weapon);
        MouseAt(kPx + 200, kPy - 8);
        const double hit = Real(m_player, VSlot::meleedmg) + 3;
        double mana = 0;
        double cooldown = 0;
        CastSlotOne(VObject::spell_shield_toss, &mana, &cooldown);
        for (int32_t frame = 0; frame < 150 && Count(VObject::o_shield_toss) > 0; ++frame)
            BenchStep();
        EXPECT_EQ(Count(VObject::o_shield_toss), 0);
        // Strikes deal hit five times, hit - 1 five times, then hit - 2.
        const double all = 11 * hit - 7;
        const double first = 6 * hit - 4;  // strikes 1, 3, 5, 7, 9, 11
        const double second = 5 * hit - 3;
        if (row.all) {
            EXPECT_EQ(Taken(a), all);
            EXPECT_EQ(Taken(a2), all);
        } else {
            EXPECT_EQ(std::max(Taken(a), Taken(a2)), first);
            EXPECT_EQ(std::min(Taken(a), Taken(a2)), second);
        }
        EXPECT_EQ(Taken(far), 0);
    }
}
