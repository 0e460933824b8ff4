// veldora's Slam, cast from slot 1 by the bench player with the mouse to the right: five firings,
// ten waves in rings of 0 to 4, each hitting and pushing what it overlaps when made; with the
// Slammer Jammer every wave goes on dealing light blows for two seconds.
#include "Veldora/VeldoraProbe.h"
#include "Veldora/VeldoraSpellsBench.h"

namespace {
constexpr double kSlammerJammer = 33;
}  // namespace

using VeldoraSpellsSlam = VeldoraSpellsBench;

TEST_F(VeldoraSpellsSlam, RingsOfWavesHitWhereTheyAreMade)
{
    struct Case {
        double weapon;
        const char* a;
        const char* b;
        int32_t blows;  // light blows each wave deals to what stays on it
    };
    for (const Case& c : {Case{kSword, "slam_A", "slam_B", 0}, Case{kSlammerJammer, "slam_jam_A", "slam_jam_B", 7}}) {
        SCOPED_TRACE(c.a);
        m_player = BenchPlayer(c.weapon);
        CGameInstance* a = BenchMonster(kPx + 20, kPy);
        CGameInstance* b = BenchMonster(kPx + 54, kPy);
        ASSERT_TRUE(a != nullptr && b != nullptr);
        MouseAt(kPx + 200, kPy);
        const double hit = Real(m_player, VSlot::meleedmg) + 3;
        VeldoraSoundLog sounds;
        double mana = 0;
        double cooldown = 0;
        CastSlotOne(VObject::spell_slam, &mana, &cooldown);
        int32_t waves = 0;
        int32_t slams = 0;
        for (int32_t frame = 0; frame < 150; ++frame) {
            const int32_t before = Count(VObject::o_spell_slam);
            BenchStep();
            waves += std::max(0, Count(VObject::o_spell_slam) - before);
            for (int32_t sound : sounds.Started())
                slams += sound == VSound::snd_slam ? 1 : 0;
        }
        EXPECT_EQ(Count(VObject::o_spell_slam), 0);
        EXPECT_EQ(Count(VObject::spell_slam), 0);
        Record(c.a, Taken(a));
        Record(c.b, Taken(b));
        EXPECT_EQ(waves, 10);
        EXPECT_EQ(slams, 5);
        // A stands on the one wave of the second firing; B on both of the third and the middle
        // one of the fourth.
        EXPECT_EQ(Taken(a), hit + c.blows);
        EXPECT_EQ(Taken(b), 3 * (hit + c.blows));
        if (c.weapon == kSword) {
            Record("slam_mana", mana);
            Record("slam_cooldown", cooldown);
            Record("slam_waves", waves);
            Record("slam_speed_A", Real(a, VSlot::SPEED));
            EXPECT_EQ(mana, 4);
            EXPECT_EQ(cooldown, 360);
            EXPECT_EQ(Real(a, VSlot::SPEED), -5);
        }
        DestroyAll(VObject::enemy);
    }
}
