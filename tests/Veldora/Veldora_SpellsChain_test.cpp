// veldora's Chain Lightning, cast from slot 1 by the bench player with the mouse on the first of a
// row of enemies 30 pixels apart: ten bolts, each 0.2 weaker, rounded up; none with the Lightning
// Rod; the eleventh enemy is left alone.
#include "Veldora/VeldoraProbe.h"
#include "Veldora/VeldoraSpellsBench.h"

namespace {
constexpr double kLightningRod = 35;
}  // namespace

using VeldoraSpellsChain = VeldoraSpellsBench;

TEST_F(VeldoraSpellsChain, TenBoltsJumpAlongTheRowEachWeakerUnlessTheRod)
{
    struct Case {
        double weapon;
        const char* hits;
        std::vector<double> drop;  // what each enemy's hit falls short of magicdmg + 3
    };
    for (const Case& c : {Case{kStaff, "chain_hits", {0, 0, 0, 0, 1, 1, 1, 1, 1, 2}},
                          Case{kLightningRod, "chain_rod_hits", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.hits);
        m_player = BenchPlayer(c.weapon);
        std::vector<CGameInstance*> row;
        for (int32_t k = 1; k <= 11; ++k)
            row.push_back(BenchMonster(kPx + 10 + 30 * k, kPy));
        MouseAt(kPx + 40, kPy);
        const double b = Real(m_player, VSlot::magicdmg) + 3;
        VeldoraSoundLog sounds;
        double mana = 0;
        double cooldown = 0;
        CastSlotOne(VObject::spell_lightning, &mana, &cooldown);
        std::vector<std::string> hits;
        for (size_t k = 0; k < row.size(); ++k) {
            hits.push_back(Num(Taken(row[k])));
            EXPECT_EQ(Taken(row[k]), k < 10 ? b - c.drop[k] : 0) << k + 1;  // all in the cast frame
        }
        RecordProperty(c.hits, Join(hits, ","));
        EXPECT_EQ(Count(VObject::o_spell_lightning), 10);
        int32_t thunder = 0;
        for (int32_t sound : sounds.Started())
            thunder += sound == VSound::snd_chain_lightning ? 1 : 0;
        EXPECT_EQ(thunder, 1);
        if (c.weapon == kStaff) {
            Record("chain_mana", mana);
            Record("chain_cooldown", cooldown);
            EXPECT_EQ(mana, 7);
            EXPECT_EQ(cooldown, 300);
        }
        BenchStep();
        EXPECT_EQ(Count(VObject::spell_lightning), 0);
        for (int32_t frame = 0; frame < 60; ++frame)
            BenchStep();
        EXPECT_EQ(Count(VObject::o_spell_lightning), 0);
        DestroyAll(VObject::enemy);
    }
}
