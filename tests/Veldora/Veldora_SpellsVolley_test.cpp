// veldora's Volley, cast from slot 1 by the bench player: 20 arrows of rangedmg + 4, one a frame
// from 5 frames after the cast, 18 degrees apart from direction 0, each from 16 pixels above the
// player and ending at the first enemy it touches; with The Hurricane they fly on through enemies,
// hitting each once. A volley whose caster is gone ends, and so does a caster object that starts
// against a wall (a Multishot's too).
#include <cmath>

#include "Veldora/VeldoraProbe.h"
#include "Veldora/VeldoraSpellsBench.h"

namespace {
constexpr double kHurricane = 27;
}  // namespace

using VeldoraSpellsVolley = VeldoraSpellsBench;

TEST_F(VeldoraSpellsVolley, TwentyArrowsRoundTheCircleStopAtTheirFirstEnemy)
{
    struct Case {
        double weapon;
        const char* prefix;
        double hit;  // rangedmg + 4: the Bow's bonus is 1, The Hurricane's 3
        bool through;
    };
    for (const Case& c : {Case{kBow, "volley_", 5, false}, Case{kHurricane, "volley_hur_", 7, true}}) {
        SCOPED_TRACE(c.prefix);
        m_player = BenchPlayer(c.weapon);
        // A1 and A2 on the first arrow's line, A1 in front; B on the sixteenth's (270 degrees).
        CGameInstance* a1 = BenchMonster(kPx + 100, kPy - 16);
        CGameInstance* a2 = BenchMonster(kPx + 140, kPy - 16);
        CGameInstance* b = BenchMonster(kPx, kPy + 100);
        ASSERT_TRUE(a1 != nullptr && a2 != nullptr && b != nullptr);
        MouseAt(kPx + 200, kPy - 8);
        VeldoraSoundLog sounds;
        double mana = 0;
        double cooldown = 0;
        CastSlotOne(VObject::spell_volley, &mana, &cooldown);
        std::set<double> seen;
        int32_t arrows = 0;
        int32_t firstFrame = 0;
        int32_t lastFrame = 0;
        int32_t casterGone = 0;
        int32_t twangs = 0;
        for (int32_t frame = 1; frame <= 150; ++frame) {
            BenchStep();
            for (CGameInstance* arrow : Born(VObject::o_volley_arrow, &seen)) {
                EXPECT_EQ(Get(arrow, VName::direction), std::fmod(18.0 * arrows, 360)) << arrows;
                EXPECT_EQ(Real(arrow, VSlot::dmg), c.hit);
                firstFrame = firstFrame == 0 ? frame : firstFrame;
                lastFrame = frame;
                ++arrows;
            }
            for (int32_t sound : sounds.Started())
                twangs += sound == VSound::snd_arrow ? 1 : 0;
            if (casterGone == 0 && Count(VObject::spell_volley) == 0)
                casterGone = frame;
        }
        EXPECT_EQ(Count(VObject::o_volley_arrow), 0);
        EXPECT_EQ(arrows, 20);
        EXPECT_EQ(firstFrame, 5);
        EXPECT_EQ(lastFrame, 24);
        EXPECT_EQ(casterGone, 25);
        EXPECT_EQ(twangs, 10);
        const std::string p = c.prefix;
        Record(p + "A1", Taken(a1));
        Record(p + "A2", Taken(a2));
        EXPECT_EQ(Taken(a1), c.hit);
        // A1 shields A2 unless the arrow flies on; then it meets A2 once however long it overlaps.
        EXPECT_EQ(Taken(a2), c.through ? c.hit : 0);
        EXPECT_EQ(Taken(b), c.hit);
        if (!c.through) {
            Record(p + "mana", mana);
            Record(p + "cooldown", cooldown);
            Record(p + "arrows", arrows);
            Record(p + "B", Taken(b));
            EXPECT_EQ(mana, 5);
            EXPECT_EQ(cooldown, 420);
        }
        DestroyAll(VObject::enemy);
    }
}

TEST_F(VeldoraSpellsVolley, AVolleyWhoseCasterIsGoneEnds)
{
    m_player = BenchPlayer(kBow);
    MouseAt(kPx + 200, kPy - 8);
    double mana = 0;
    double cooldown = 0;
    CastSlotOne(VObject::spell_volley, &mana, &cooldown);
    std::set<double> seen;
    int32_t before = 0;
    for (int32_t frame = 1; frame <= 10; ++frame) {
        BenchStep();
        before += static_cast<int32_t>(Born(VObject::o_volley_arrow, &seen).size());
    }
    EXPECT_EQ(before, 6);  // frames 5 to 10
    Game_InstanceDestroy(m_player);
    m_player = nullptr;
    int32_t after = 0;
    int32_t atCorner = 0;
    for (int32_t frame = 11; frame <= 40; ++frame) {
        BenchStep();
        for (CGameInstance* arrow : Born(VObject::o_volley_arrow, &seen)) {
            ++after;
            atCorner += std::hypot(Get(arrow, VName::x), Get(arrow, VName::y) + 16) <= 64 ? 1 : 0;
            // Where the caster last stood, one frame of flight on.
            EXPECT_LE(std::hypot(Get(arrow, VName::x) - kPx, Get(arrow, VName::y) - (kPy - 16)), 10.001);
        }
    }
    Record("volley_orphan", atCorner);
    EXPECT_EQ(atCorner, 0);
    // The next frame's alarm still fires from the last place; that frame's End Step ends the
    // caster object.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(Count(VObject::spell_volley), 0);
}

TEST_F(VeldoraSpellsVolley, ACasterObjectAgainstAWallFiresNoArrow)
{
    // The caster object collides through its arrow picture, from 12 pixels behind (P.x, P.y - 8)
    // to 14 ahead: its head lies 4 pixels into this wall. The player's own box stays clear of it.
    ASSERT_NE(Game_InstanceCreate(static_cast<float>(kPx + 10), static_cast<float>(kPy - 30), VObject::obj_wall1), 0);
    MouseAt(kPx + 200, kPy - 8);
    for (int32_t spell : {VObject::spell_volley, VObject::spell_multishot}) {
        SCOPED_TRACE(spell);
        m_player = BenchPlayer(kBow);
        double mana = 0;
        double cooldown = 0;
        CastSlotOne(spell, &mana, &cooldown);
        EXPECT_GT(mana, 0);  // the cast went ahead
        EXPECT_EQ(Count(spell), 0);
        std::set<double> seen;
        int32_t arrows = 0;
        for (int32_t frame = 1; frame <= 30; ++frame) {
            BenchStep();
            arrows += static_cast<int32_t>(Born(VObject::o_volley_arrow, &seen).size());
        }
        EXPECT_EQ(arrows, 0);
        EXPECT_EQ(Get(m_player, VName::x), kPx);  // the player itself stands clear of the wall
    }
    DestroyAll(VObject::WALL);
}
