// veldora's Powershot, cast from slot 1 by the bench player towards the mouse: at the cast a hit
// box deals rangedmg + 4 to every enemy on a strip 256 pixels long, cut where the line first
// enters a wall; the arrow that flies on only shows. The Powerbow makes each hit push by 8.
#include "Veldora/VeldoraProbe.h"
#include "Veldora/VeldoraSpellsBench.h"

namespace {
constexpr double kPowerbow = 29;
}  // namespace

using VeldoraSpellsPower = VeldoraSpellsBench;

TEST_F(VeldoraSpellsPower, TheStripHitsAtOnceWhatLiesWithinItsReach)
{
    struct Case {
        double weapon;
        const char* prefix;
        double hit;  // rangedmg + 4: the Bow's bonus is 1, the Powerbow's 3
        double push;
    };
    for (const Case& c : {Case{kBow, "power_", 5, 0}, Case{kPowerbow, "power_pb_", 7, -8}}) {
        SCOPED_TRACE(c.prefix);
        m_player = BenchPlayer(c.weapon);
        CGameInstance* a = BenchMonster(kPx + 200, kPy - 8);
        CGameInstance* b = BenchMonster(kPx + 300, kPy - 8);
        ASSERT_TRUE(a != nullptr && b != nullptr);
        MouseAt(kPx + 200, kPy - 8);
        VeldoraSoundLog sounds;
        double mana = 0;
        double cooldown = 0;
        CastSlotOne(VObject::spell_piercing_arrow, &mana, &cooldown);
        int32_t shots = 0;
        for (int32_t sound : sounds.Started())
            shots += sound == VSound::snd_powershot ? 1 : 0;
        EXPECT_EQ(shots, 1);
        // All the damage within the cast frame; the hit box is gone with it.
        EXPECT_EQ(Taken(a), c.hit);
        EXPECT_EQ(Count(VObject::o_spellhitbox_piercing_arrow), 0);
        // The arrow flies its 120 frames over B without hurting it.
        const int32_t frames = StepUntilGone({VObject::spell_piercing_arrow}, 200);
        EXPECT_EQ(frames, 120);
        const std::string p = c.prefix;
        Record(p + "A", Taken(a));
        EXPECT_EQ(Taken(a), c.hit);
        EXPECT_EQ(Taken(b), 0);
        if (c.weapon == kBow) {
            Record(p + "mana", mana);
            Record(p + "cooldown", cooldown);
            Record(p + "B", Taken(b));
            EXPECT_EQ(mana, 6);
            EXPECT_EQ(cooldown, 300);
        } else {
            Record(p + "speed_A", Real(a, VSlot::SPEED));
        }
        EXPECT_EQ(Real(a, VSlot::SPEED), c.push);
        DestroyAll(VObject::enemy);
    }
}

TEST_F(VeldoraSpellsPower, TheNearestWallCutsTheStripWhereverItStandsInTheList)
{
    m_player = BenchPlayer(kBow);
    // The farther wall first: the first wall in the list is not the one the line meets first.
    for (double dx : {200.0, 120.0})
        ASSERT_NE(Game_InstanceCreate(static_cast<float>(kPx + dx), static_cast<float>(kPy - 24), VObject::obj_wall1),
                  0);
    CGameInstance* d = BenchMonster(kPx + 100, kPy - 8);
    CGameInstance* e = BenchMonster(kPx + 170, kPy - 8);
    ASSERT_TRUE(d != nullptr && e != nullptr);
    MouseAt(kPx + 200, kPy - 8);
    double mana = 0;
    double cooldown = 0;
    CastSlotOne(VObject::spell_piercing_arrow, &mana, &cooldown);
    // The strip ends 120 pixels out, where the line enters the nearer wall's box: D lies on it,
    // E (its box from 165 pixels out) beyond it.
    const int32_t frames = StepUntilGone({VObject::spell_piercing_arrow}, 200);
    EXPECT_LT(frames, 10);  // the arrow ends at that wall too
    Record("power_wall_D", Taken(d));
    Record("power_wall_E", Taken(e));
    EXPECT_EQ(Taken(d), 5);
    EXPECT_EQ(Taken(e), 0);
    DestroyAll(VObject::WALL);
}
