// veldora's Multishot, cast from slot 1 by the bench player towards the mouse: 5 frames after the
// cast a fan of 5 arrows of rangedmg + 4 at the aim + 15, + 7.5, 0, - 7.5 and - 15 degrees, each
// ending at its first enemy; with the Janus bow each arrow has a partner flying the opposite way.
#include <vector>

#include "Veldora/VeldoraProbe.h"
#include "Veldora/VeldoraSpellsBench.h"

namespace {
constexpr double kJanusBow = 30;
}  // namespace

using VeldoraSpellsMultishot = VeldoraSpellsBench;

TEST_F(VeldoraSpellsMultishot, AFanOfFiveArrowsWithMirrorsForTheJanusBow)
{
    struct Case {
        double weapon;
        const char* prefix;
        const char* dirs;
        double hit;  // rangedmg + 4: the Bow's bonus is 1, the Janus bow's 3
        bool mirrored;
    };
    for (const Case& c : {Case{kBow, "multi_", "15,7.5,0,352.5,345", 5, false},
                          Case{kJanusBow, "multi_janus_", "15,195,7.5,187.5,0,180,352.5,172.5,345,165", 7, true}}) {
        SCOPED_TRACE(c.prefix);
        m_player = BenchPlayer(c.weapon);
        CGameInstance* a = BenchMonster(kPx + 100, kPy - 8);
        CGameInstance* k = BenchMonster(kPx - 100, kPy - 8);
        ASSERT_TRUE(a != nullptr && k != nullptr);
        MouseAt(kPx + 200, kPy - 8);
        VeldoraSoundLog sounds;
        double mana = 0;
        double cooldown = 0;
        CastSlotOne(VObject::spell_multishot, &mana, &cooldown);
        int32_t casts = 0;
        for (int32_t sound : sounds.Started())
            casts += sound == VSound::snd_multishot ? 1 : 0;
        std::set<double> seen;
        std::vector<std::string> dirs;
        int32_t fanFrame = 0;
        for (int32_t frame = 1; frame <= 80; ++frame) {
            BenchStep();
            for (CGameInstance* arrow : Born(VObject::o_volley_arrow, &seen)) {
                EXPECT_TRUE(fanFrame == 0 || fanFrame == frame);
                fanFrame = frame;
                dirs.push_back(Num(Get(arrow, VName::direction)));
                EXPECT_EQ(Real(arrow, VSlot::dmg), c.hit);
            }
        }
        EXPECT_EQ(Count(VObject::o_volley_arrow), 0);
        EXPECT_EQ(Count(VObject::spell_multishot), 0);
        EXPECT_EQ(casts, 1);
        EXPECT_EQ(fanFrame, 5);
        const std::string p = c.prefix;
        RecordProperty(p + "dirs", Join(dirs, ","));
        Record(p + "K", Taken(k));
        EXPECT_EQ(Join(dirs, ","), c.dirs);
        // An arrow's mask is a shaft 2 pixels thick: only the arrow at the aim meets A (those at
        // 7.5 degrees pass 6 pixels clear of its box), and only that arrow's mirror meets K.
        EXPECT_EQ(Taken(a), c.hit);
        EXPECT_EQ(Taken(k), c.mirrored ? c.hit : 0);
        if (!c.mirrored) {
            Record(p + "mana", mana);
            Record(p + "cooldown", cooldown);
            Record(p + "A", Taken(a));
            EXPECT_EQ(mana, 3);
            EXPECT_EQ(cooldown, 180);
        }
        DestroyAll(VObject::enemy);
    }
}
