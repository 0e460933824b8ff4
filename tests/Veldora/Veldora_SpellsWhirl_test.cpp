// veldora's Whirlwind, cast from slot 1 by the bench player: one hit at the cast around the cast
// point, one gust a frame for eleven frames around the player; with the Windbreaker a second pass
// with a second hit around the player's origin at its start.
#include "Veldora/VeldoraProbe.h"
#include "Veldora/VeldoraSpellsBench.h"

class VeldoraSpellsWhirl : public VeldoraSpellsBench {
protected:
    struct Cast {
        CGameInstance* a = nullptr;  // at the cast point P + (0, -8)
        CGameInstance* other = nullptr;
        double mana = 0;
        double cooldown = 0;
    };
    // The bench player wearing `weapon` casts Whirlwind with the mouse to the right, among A and a
    // second monster at P + (dx, dy).
    Cast CastAmong(double weapon, double dx, double dy)
    {
        Cast cast;
        m_player = BenchPlayer(weapon);
        cast.a = BenchMonster(kPx, kPy - 8);
        cast.other = BenchMonster(kPx + dx, kPy + dy);
        if (cast.a == nullptr || cast.other == nullptr)
            return {};
        MouseAt(kPx + 200, kPy - 8);
        CastSlotOne(VObject::spell_whirlwind, &cast.mana, &cast.cooldown);
        return cast;
    }
};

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
        // A lies in the 48 x 48 box around both the cast point P + (0, -8) and P; B, 55 pixels
        // right of both, in neither.
        VeldoraSoundLog sounds;
        const Cast cast = CastAmong(c.weapon, 60, 0);
        CGameInstance* a = cast.a;
        CGameInstance* b = cast.other;
        ASSERT_TRUE(a != nullptr && b != nullptr);
        // Read at once and after every step: a finished voice is handed out again to a later
        // sound, on a slow machine before the frames are over.
        std::vector<int32_t> started = sounds.Started();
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
            for (int32_t sound : sounds.Started())
                started.push_back(sound);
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
        for (int32_t sound : started)
            whirls += sound == VSound::snd_whirlwind ? 1 : 0;
        EXPECT_EQ(whirls, 1);

        const std::string p = c.prefix;
        Record(p + "A", Taken(a));
        EXPECT_EQ(Taken(a), c.a);
        if (c.weapon == kSword) {
            Record(p + "mana", cast.mana);
            Record(p + "cooldown", cast.cooldown);
            Record(p + "B", Taken(b));
            EXPECT_EQ(cast.mana, 4);
            EXPECT_EQ(cast.cooldown, 180);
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
        const Cast cast = CastAmong(w.weapon, 200, 0);
        CGameInstance* a = cast.a;
        CGameInstance* c = cast.other;
        ASSERT_TRUE(a != nullptr && c != nullptr);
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
