// veldora's Whirlwind, cast from slot 1 by the bench player: one hit at the cast around the cast
// point, one gust a frame for eleven frames around the player; with the Windbreaker a second pass
// with a second hit around the player's origin at its start.
#include "Veldora/VeldoraProbe.h"
#include "Veldora/VeldoraSpellsBench.h"

namespace {
constexpr double kWindbreaker = 34;
}  // namespace

using VeldoraSpellsWhirl = VeldoraSpellsBench;

TEST_F(VeldoraSpellsWhirl, OneHitAtTheCastAndTheWindbreakersSecondPass)
{
    struct Case {
        double weapon;
        const char* prefix;
        double a;  // meleedmg + 5 a hit: the Sword gives 1, the Windbreaker 3
        std::vector<int32_t> hits;
        int32_t gone;
    };
    for (const Case& c : {Case{kSword, "whirl_", 6, {0}, 12}, Case{kWindbreaker, "whirl_wb_", 2 * 8, {0, 12}, 24}}) {
        SCOPED_TRACE(c.prefix);
        m_player = BenchPlayer(c.weapon);
        // A lies in the 48 x 48 box around both the cast point P + (0, -8) and P; B, 55 pixels
        // right of both, in neither.
        CGameInstance* a = BenchMonster(kPx, kPy - 8);
        CGameInstance* b = BenchMonster(kPx + 60, kPy);
        ASSERT_TRUE(a != nullptr && b != nullptr);
        MouseAt(kPx + 200, kPy - 8);
        VeldoraSoundLog sounds;
        double mana = 0;
        double cooldown = 0;
        CastSlotOne(VObject::spell_whirlwind, &mana, &cooldown);
        std::vector<int32_t> hits;
        if (Taken(a) > 0)
            hits.push_back(0);
        // One gust a frame: `gusts` counts 1 to 11 in each pass, back to 0 when a pass starts.
        std::vector<double> gusts;
        std::vector<double> expectedGusts;
        int32_t gone = -1;
        for (int32_t frame = 1; frame <= 30; ++frame) {
            const double before = Taken(a);
            BenchStep();
            if (Taken(a) > before)
                hits.push_back(frame);
            std::vector<CGameInstance*> wind = Live(VObject::spell_whirlwind);
            if (wind.empty()) {
                if (gone < 0)
                    gone = frame;
                continue;
            }
            gusts.push_back(Real(wind.front(), VSlot::gusts));
            expectedGusts.push_back(frame % 12);
            EXPECT_EQ(Get(wind.front(), VName::x), kPx);
            EXPECT_EQ(Get(wind.front(), VName::y), kPy);
        }
        EXPECT_EQ(hits, c.hits);
        EXPECT_EQ(gone, c.gone);
        EXPECT_EQ(gusts, expectedGusts);
        int32_t whirls = 0;
        for (int32_t sound : sounds.Started())
            whirls += sound == VSound::snd_whirlwind ? 1 : 0;
        EXPECT_EQ(whirls, 1);

        const std::string p = c.prefix;
        Record(p + "A", Taken(a));
        EXPECT_EQ(Taken(a), c.a);
        if (c.weapon == kSword) {
            Record(p + "mana", mana);
            Record(p + "cooldown", cooldown);
            Record(p + "B", Taken(b));
            EXPECT_EQ(mana, 4);
            EXPECT_EQ(cooldown, 180);
        }
        EXPECT_EQ(Taken(b), 0);
        DestroyAll(VObject::enemy);
    }
}

// The whirlwind rides on the player: walked onto C after the cast, it hits C with the Windbreaker's
// second pass only, around where the player stands then; an enemy walked into during a single pass
// takes nothing.
TEST_F(VeldoraSpellsWhirl, TheSecondHitFallsAroundThePlayerWhereItHasWalked)
{
    struct Case {
        double weapon;
        double a, c;
    };
    for (const Case& w : {Case{kSword, 6, 0}, Case{kWindbreaker, 8, 8}}) {
        SCOPED_TRACE(w.weapon);
        m_player = BenchPlayer(w.weapon);
        CGameInstance* a = BenchMonster(kPx, kPy - 8);
        CGameInstance* c = BenchMonster(kPx + 200, kPy);
        ASSERT_TRUE(a != nullptr && c != nullptr);
        MouseAt(kPx + 200, kPy - 8);
        double mana = 0;
        double cooldown = 0;
        CastSlotOne(VObject::spell_whirlwind, &mana, &cooldown);
        for (int32_t frame = 1; frame <= 30; ++frame) {
            BuiltinSet(m_player, VName::x, -1, CValue(kPx + 200));
            BenchStep();
            for (CGameInstance* wind : Live(VObject::spell_whirlwind))
                EXPECT_EQ(Get(wind, VName::x), kPx + 200);
        }
        EXPECT_EQ(Count(VObject::spell_whirlwind), 0);
        EXPECT_EQ(Taken(a), w.a);
        EXPECT_EQ(Taken(c), w.c);
        DestroyAll(VObject::enemy);
    }
}
