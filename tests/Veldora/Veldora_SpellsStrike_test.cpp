// veldora's basic melee swing, cast by the bench player's left button with the mouse to the right:
// it hits and pushes what lies under its box 16 pixels ahead of the cast point, is gone a frame
// later, and starts the player's weapon swing for 45 frames; it costs no mana.
#include "Veldora/VeldoraProbe.h"
#include "Veldora/VeldoraSpellsBench.h"

using VeldoraSpellsStrike = VeldoraSpellsBench;

TEST_F(VeldoraSpellsStrike, TheSwingHitsAndPushesAheadAndStartsTheWeaponSwing)
{
    // Recorded with full mana; with none the swing is cast all the same.
    for (const bool fullMana : {true, false}) {
        SCOPED_TRACE(fullMana);
        m_player = BenchPlayer(kSword);
        if (!fullMana)
            SetSlot(m_player, VSlot::mana, 0.0);
        // The swing's 48 x 48 box centred at P + (16, -8) covers A and ends 24 pixels right of it.
        CGameInstance* a = BenchMonster(kPx + 16, kPy - 8);
        CGameInstance* b = BenchMonster(kPx + 80, kPy - 8);
        ASSERT_TRUE(a != nullptr && b != nullptr);
        MouseAt(kPx + 200, kPy - 8);
        const double mana = Real(m_player, VSlot::mana);
        VeldoraSoundLog sounds;
        const double cooldown = CastBasicAttack();
        const double alarm7 = BuiltinGet(m_player, VName::alarm, 7).Real();
        int32_t strikes = 0;
        for (int32_t sound : sounds.Started())
            strikes += sound == VSound::snd_strike ? 1 : 0;
        EXPECT_EQ(strikes, 1);
        EXPECT_EQ(Real(m_player, VSlot::mana), mana);
        EXPECT_EQ(Real(m_player, VSlot::strike), 1);
        EXPECT_EQ(Count(VObject::spell_strike), 1);
        BenchStep();
        EXPECT_EQ(Count(VObject::spell_strike), 0);
        // The weapon swing is shown until alarm 7 rings, 45 frames after the cast.
        for (int32_t frame = 2; frame < 45; ++frame)
            BenchStep();
        EXPECT_EQ(Real(m_player, VSlot::strike), 1);
        BenchStep();
        EXPECT_EQ(Real(m_player, VSlot::strike), 0);

        if (fullMana) {
            Record("strike_cooldown", cooldown);
            Record("strike_alarm7", alarm7);
            Record("strike_A", Taken(a));
            Record("strike_B", Taken(b));
            Record("strike_speed_A", Real(a, VSlot::SPEED));
        }
        EXPECT_EQ(cooldown, 45);
        EXPECT_EQ(alarm7, 45);
        EXPECT_EQ(Taken(a), 2);  // meleedmg + 1, the Sword giving 1
        EXPECT_EQ(Taken(b), 0);
        EXPECT_EQ(Real(a, VSlot::SPEED), -1);
        EXPECT_EQ(Real(b, VSlot::SPEED), 0);
        DestroyAll(VObject::enemy);
    }
}
