// veldora's Shield Throw, cast from slot 1 by the bench player towards the mouse: the shield
// strikes the first enemy and bounces back and forth between two, eleven strikes in all, each
// 0.2 weaker and rounded up, one snd_shildtoss a strike.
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
