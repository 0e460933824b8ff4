// veldora's Frost Blitz, cast from slot 1 by the bench player: six rings of shards around where the
// player stood, each shard hitting what it overlaps once; the Icicle Rod makes every hit push.
#include "Veldora/VeldoraSpellsBench.h"
#include "Veldora/VeldoraProbe.h"

namespace {
constexpr double kIcicleRod = 38;
}  // namespace

using VeldoraSpellsFrost = VeldoraSpellsBench;

TEST_F(VeldoraSpellsFrost, RingsOfShardsHitOncePerShardAndTheRodPushes)
{
    struct Case {
        double weapon;
        const char* prefix;
        double push;
    };
    for (const Case& c : {Case{kStaff, "frost_", 0}, Case{kIcicleRod, "frost_rod_", -3}}) {
        SCOPED_TRACE(c.prefix);
        m_player = BenchPlayer(c.weapon);
        CGameInstance* a = BenchMonster(kPx + 40, kPy);
        CGameInstance* b = BenchMonster(kPx + 96, kPy + 96);
        CGameInstance* cm = BenchMonster(kPx, kPy - 100);
        ASSERT_TRUE(a != nullptr && b != nullptr && cm != nullptr);
        const double hit = Real(m_player, VSlot::magicdmg) + 3;
        VeldoraSoundLog sounds;
        double mana = 0;
        double cooldown = 0;
        CastSlotOne(VObject::spell_frost_blitz, &mana, &cooldown);
        int32_t shards = 0;
        int32_t rings = 0;
        for (int32_t frame = 0; frame < 40; ++frame) {
            // The player walks off; the rings stay where the cast was.
            BuiltinSet(m_player, VName::x, -1, CValue(kPx - 300));
            const int32_t before = Count(VObject::o_frost_blitz);
            BenchStep();
            shards += Count(VObject::o_frost_blitz) - before;
            for (int32_t sound : sounds.Started())
                rings += sound == VSound::snd_frostblitz ? 1 : 0;
        }
        EXPECT_EQ(Count(VObject::spell_frost_blitz), 0);
        const std::string p = c.prefix;
        if (c.weapon == kStaff) {
            Record(p + "mana", mana);
            Record(p + "cooldown", cooldown);
            Record(p + "shards", shards);
            Record(p + "B", Taken(b));
            Record(p + "C", Taken(cm));
            EXPECT_EQ(mana, 8);
            EXPECT_EQ(cooldown, 420);
            EXPECT_EQ(shards, 44);
            EXPECT_EQ(rings, 6);
            EXPECT_EQ(Taken(b), 0);       // past the last diagonals
            EXPECT_EQ(Taken(cm), hit);    // the last ring's shard on the axis
        }
        Record(p + "A", Taken(a));
        Record(p + "speed_A", Real(a, VSlot::SPEED));
        EXPECT_EQ(Taken(a), 2 * hit);  // the shards of radius 32 and 48 on its side
        EXPECT_EQ(Real(a, VSlot::SPEED), c.push);
        // The shards stand, fade and go.
        for (int32_t frame = 0; frame < 60; ++frame)
            BenchStep();
        EXPECT_EQ(Count(VObject::o_frost_blitz), 0);
        DestroyAll(VObject::enemy);
    }
}
