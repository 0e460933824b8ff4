// veldora's Explosive Shot, cast from slot 1 by the bench player towards the mouse: an arrow that
// explodes at the first enemy or wall it touches, or 120 frames after the cast, dealing
// rangedmg + 10 to every enemy within 32 pixels of the blast; with the Explobow the blast throws
// three fragments of a third of that. Its red trail recolours the arrow trails of the spells that
// share the particle type.
#include <cmath>

#include "Particle/Particle_Records.h"
#include "Veldora/VeldoraProbe.h"
#include "Veldora/VeldoraSpellsBench.h"

namespace {
constexpr double kExplobow = 28;
constexpr uint32_t kGreen = 32768;
constexpr uint32_t kRed = 255;
}  // namespace

class VeldoraSpellsExplosive : public VeldoraSpellsBench {
protected:
    // The colour of the newest arrow-trail particle born so far; 0 when there is none.
    static uint32_t NewestTrailColour()
    {
        const ParticleSystem* system = ParticleSystem_Get(static_cast<int32_t>(V_Real(Global(VGlobal::ps_spell))));
        const auto type = static_cast<int32_t>(V_Real(Global(VGlobal::p_volley)));
        if (system == nullptr)
            return 0;
        for (auto it = system->particles.rbegin(); it != system->particles.rend(); ++it)
            if (it->alive != 0 && it->type == type)
                return it->colour;
        return 0;
    }
    // Casts `spell` from slot 1, whatever the slot's cooldown, reads its trail a few frames after
    // its first arrow flies and steps until its objects are gone.
    uint32_t TrailOf(int32_t spell)
    {
        SetElement(m_player, VSlot::cooldown, 1, 0);
        SetSlot(m_player, VSlot::mana, CValue(Slot(m_player, VSlot::maxmana)));
        double mana = 0;
        double cooldown = 0;
        CastSlotOne(spell, &mana, &cooldown);
        EXPECT_GT(mana, 0);
        for (int32_t frame = 0; frame < 8; ++frame)
            BenchStep();
        const uint32_t colour = NewestTrailColour();
        StepUntilGone({spell, VObject::o_volley_arrow}, 200);
        return colour;
    }
};

TEST_F(VeldoraSpellsExplosive, OneBlastAtTheFirstEnemyAndFragmentsWithTheExplobow)
{
    struct Case {
        double weapon;
        const char* prefix;
        double hit;  // rangedmg + 10: the Bow's bonus is 1, the Explobow's 4
        int32_t fragments;
    };
    for (const Case& c : {Case{kBow, "explo_", 11, 0}, Case{kExplobow, "explo_ebow_", 14, 3}}) {
        SCOPED_TRACE(c.prefix);
        m_player = BenchPlayer(c.weapon);
        CGameInstance* a = BenchMonster(kPx + 100, kPy - 8);
        CGameInstance* cm = BenchMonster(kPx + 100, kPy + 12);
        CGameInstance* b = BenchMonster(kPx + 100, kPy + 40);
        ASSERT_TRUE(a != nullptr && cm != nullptr && b != nullptr);
        MouseAt(kPx + 200, kPy - 8);
        VeldoraSoundLog sounds;
        double mana = 0;
        double cooldown = 0;
        CastSlotOne(VObject::spell_explosive_shot, &mana, &cooldown);
        std::set<double> seen;
        ASSERT_EQ(Born(VObject::spell_explosive_shot, &seen).size(), 1u);
        int32_t fragments = 0;
        int32_t explosions = 0;
        int32_t blastFrame = 0;
        for (int32_t frame = 1; frame <= 150; ++frame) {
            BenchStep();
            for (CGameInstance* fragment : Born(VObject::spell_explosive_shot, &seen)) {
                ++fragments;
                EXPECT_EQ(Real(fragment, VSlot::dmg), std::ceil(c.hit / 3));
                EXPECT_EQ(Real(fragment, VSlot::child), 1);
            }
            for (int32_t sound : sounds.Started())
                explosions += sound == VSound::snd_explosion ? 1 : 0;
            if (blastFrame == 0 && Taken(a) > 0)
                blastFrame = frame;
        }
        EXPECT_EQ(Count(VObject::spell_explosive_shot), 0);
        EXPECT_EQ(explosions, 1 + c.fragments);
        // The shaft's tip meets A's box when the shot has come 90 pixels: C lies 22.4 pixels from
        // that blast point, B 49.
        EXPECT_EQ(blastFrame, 8);
        const std::string p = c.prefix;
        Record(p + "fragments", fragments);
        EXPECT_EQ(fragments, c.fragments);
        if (c.weapon == kBow) {
            Record(p + "mana", mana);
            Record(p + "cooldown", cooldown);
            Record(p + "A", Taken(a));
            Record(p + "C", Taken(cm));
            Record(p + "B", Taken(b));
            EXPECT_EQ(mana, 6);
            EXPECT_EQ(cooldown, 360);
            EXPECT_EQ(Taken(a), c.hit);
            EXPECT_EQ(Taken(cm), c.hit);
            EXPECT_EQ(Taken(b), 0);
        }
        DestroyAll(VObject::enemy);
    }
}

TEST_F(VeldoraSpellsExplosive, AShotThatMeetsNothingExplodesAfter120Frames)
{
    m_player = BenchPlayer(kBow);
    MouseAt(kPx + 200, kPy - 8);
    // 10 pixels a frame from the cast frame on: the fuse ends 1200 pixels out. Beside that point,
    // off the shot's path, one monster 32 pixels away and one 33.
    CGameInstance* at32 = BenchMonster(kPx + 1200, kPy - 8 + 32);
    CGameInstance* at33 = BenchMonster(kPx + 1200, kPy - 8 - 33);
    ASSERT_TRUE(at32 != nullptr && at33 != nullptr);
    double mana = 0;
    double cooldown = 0;
    CastSlotOne(VObject::spell_explosive_shot, &mana, &cooldown);
    const int32_t frames = StepUntilGone({VObject::spell_explosive_shot}, 200);
    EXPECT_EQ(frames, 120);
    EXPECT_EQ(Taken(at32), 11);
    EXPECT_EQ(Taken(at33), 0);
}

TEST_F(VeldoraSpellsExplosive, ArrowTrailsTurnRedOnceAnExplosiveShotHasFlown)
{
    m_player = BenchPlayer(kBow);
    MouseAt(kPx + 200, kPy - 8);
    EXPECT_EQ(TrailOf(VObject::spell_multishot), kGreen);
    EXPECT_EQ(TrailOf(VObject::spell_volley), kGreen);
    EXPECT_EQ(TrailOf(VObject::spell_explosive_shot), kRed);
    EXPECT_EQ(TrailOf(VObject::spell_multishot), kRed);
    EXPECT_EQ(TrailOf(VObject::spell_volley), kRed);
}
