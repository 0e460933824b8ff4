// veldora's Thunderstrike, cast from slot 1 by the bench player with the mouse to the right: one
// blow 16 pixels ahead of the cast point that hits what lies under it, then four double bursts
// three frames apart; with Mjolnir a chain lightning of three bolts starts at the enemy nearest the
// pointer in the same frame.
#include "Veldora/VeldoraProbe.h"
#include "Veldora/VeldoraSpellsBench.h"

namespace {
constexpr double kMjolnir = 31;
}  // namespace

using VeldoraSpellsThunder = VeldoraSpellsBench;

TEST_F(VeldoraSpellsThunder, OneBlowAheadThenFourBurstsAndMjolnirsShortChain)
{
    struct Case {
        double weapon;
        const char* prefix;
        // The blow (meleedmg + 8: the Sword gives 1, Mjolnir 3) lands on A alone: its 48 x 48 box
        // centred at P + (16, -8) ends 24 pixels right of A. Mjolnir's chain (magicdmg 0 + 3, less
        // 0.2 a bolt, rounded up: 3 each) starts at D, nearest the pointer, then B, then A.
        double a, b, d;
        int32_t bolts;
    };
    for (const Case& c : {Case{kSword, "thunder_", 9, 0, 0, 0}, Case{kMjolnir, "thunder_mj_", 11 + 3, 3, 3, 3}}) {
        SCOPED_TRACE(c.prefix);
        m_player = BenchPlayer(c.weapon);
        CGameInstance* a = BenchMonster(kPx + 16, kPy - 8);
        CGameInstance* b = BenchMonster(kPx + 80, kPy - 8);
        CGameInstance* d = BenchMonster(kPx + 150, kPy - 8);
        ASSERT_TRUE(a != nullptr && b != nullptr && d != nullptr);
        MouseAt(kPx + 200, kPy - 8);
        VeldoraSoundLog sounds;
        double mana = 0;
        double cooldown = 0;
        CastSlotOne(VObject::spell_thunderstrike, &mana, &cooldown);

        // Everything is dealt in the cast frame.
        EXPECT_EQ(Taken(a), c.a);
        EXPECT_EQ(Taken(b), c.b);
        EXPECT_EQ(Taken(d), c.d);
        // The chain walked from the player, each bolt starting where the one before struck: the
        // first bolt strikes the enemy nearest the pointer.
        std::vector<double> chain;
        const std::vector<CGameInstance*> bolts = Live(VObject::o_spell_lightning);
        double from = VObject::obj_player;
        for (size_t k = 0; k < bolts.size(); ++k)
            for (CGameInstance* bolt : bolts)
                if (Real(bolt, VSlot::base) == from) {
                    from = Real(bolt, VSlot::target);
                    chain.push_back(from);
                    break;
                }
        std::vector<double> expected = {Get(d, VName::id), Get(b, VName::id), Get(a, VName::id)};
        expected.resize(c.bolts);
        EXPECT_EQ(chain, expected);
        EXPECT_EQ(bolts.size(), expected.size());
        int32_t thunder = 0;
        int32_t lightning = 0;
        for (int32_t sound : sounds.Started()) {
            thunder += sound == VSound::snd_thunderstrike ? 1 : 0;
            lightning += sound == VSound::snd_chain_lightning ? 1 : 0;
        }
        EXPECT_EQ(thunder, 1);
        EXPECT_EQ(lightning, c.bolts > 0 ? 1 : 0);

        // A double burst at frames 1, 4, 7 and 10; the blow is gone at frame 13.
        std::vector<int32_t> bursts;
        int32_t gone = -1;
        for (int32_t frame = 1; frame <= 70; ++frame) {
            std::vector<CGameInstance*> blow = Live(VObject::spell_thunderstrike);
            const double before = blow.empty() ? 0 : Real(blow.front(), VSlot::strikes);
            BenchStep();
            blow = Live(VObject::spell_thunderstrike);
            if (blow.empty() && gone < 0)
                gone = frame;
            if (!blow.empty() && Real(blow.front(), VSlot::strikes) > before)
                bursts.push_back(frame);
        }
        EXPECT_EQ(bursts, (std::vector<int32_t>{1, 4, 7, 10}));
        EXPECT_EQ(gone, 13);
        EXPECT_EQ(Count(VObject::spell_lightning), 0);
        EXPECT_EQ(Count(VObject::o_spell_lightning), 0);

        const std::string p = c.prefix;
        Record(p + "mana", mana);
        Record(p + "cooldown", cooldown);
        Record(p + "A", Taken(a));
        Record(p + "B", Taken(b));
        Record(p + "D", Taken(d));
        // The chain is neither charged nor timed: the blow's own cost and cooldown.
        EXPECT_EQ(mana, 7);
        EXPECT_EQ(cooldown, 480);
        // Nothing more after the cast frame.
        EXPECT_EQ(Taken(a), c.a);
        EXPECT_EQ(Taken(b), c.b);
        EXPECT_EQ(Taken(d), c.d);
        DestroyAll(VObject::enemy);
    }
}

// Mjolnir's chain passes over every enemy a living bolt already strikes: right after a Chain
// Lightning that struck all three, it finds none, makes no bolt and deals nothing; the blow still
// lands.
TEST_F(VeldoraSpellsThunder, MjolnirsChainPassesOverEnemiesOfLivingBolts)
{
    m_player = BenchPlayer(kMjolnir);
    CGameInstance* a = BenchMonster(kPx + 16, kPy - 8);
    CGameInstance* b = BenchMonster(kPx + 80, kPy - 8);
    CGameInstance* d = BenchMonster(kPx + 150, kPy - 8);
    ASSERT_TRUE(a != nullptr && b != nullptr && d != nullptr);
    MouseAt(kPx + 200, kPy - 8);
    double mana = 0;
    double cooldown = 0;
    CastSlotOne(VObject::spell_lightning, &mana, &cooldown);
    // magicdmg 0 + 3, less 0.2 a bolt, rounded up: 3 to each of the three; the fourth bolt finds
    // no free enemy and is gone.
    EXPECT_EQ(Count(VObject::o_spell_lightning), 3);
    for (CGameInstance* monster : {a, b, d})
        EXPECT_EQ(Taken(monster), 3);
    BenchStep();
    SetSlot(m_player, VSlot::mana, CValue(Slot(m_player, VSlot::maxmana)));
    SetElement(m_player, VSlot::cooldown, 1, 0);
    VeldoraSoundLog sounds;
    CastSlotOne(VObject::spell_thunderstrike, &mana, &cooldown);
    EXPECT_EQ(mana, 7);
    EXPECT_EQ(Count(VObject::o_spell_lightning), 3);
    EXPECT_EQ(Taken(a), 3 + 11);  // meleedmg 3 + 8
    EXPECT_EQ(Taken(b), 3);
    EXPECT_EQ(Taken(d), 3);
    int32_t lightning = 0;
    for (int32_t sound : sounds.Started())
        lightning += sound == VSound::snd_chain_lightning ? 1 : 0;
    EXPECT_EQ(lightning, 1);  // the chain's sound plays all the same
    for (int32_t frame = 0; frame < 70; ++frame)
        BenchStep();
    EXPECT_EQ(Count(VObject::o_spell_lightning), 0);
    EXPECT_EQ(Count(VObject::spell_thunderstrike), 0);
    EXPECT_EQ(Taken(a), 3 + 11);
}
