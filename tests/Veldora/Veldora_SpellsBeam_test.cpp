// veldora's Rainbow Beam, cast from slot 1 by the bench player towards the mouse: five hits of
// magicdmg + 1 with a push of 1 in its second, 256 pixels long or cut at the nearest wall; the
// Candy Cane halves its cost; a beam whose caster is gone ends.
#include "Veldora/VeldoraProbe.h"
#include "Veldora/VeldoraSpellsBench.h"

using VeldoraSpellsRainbow = VeldoraSpellsBench;

TEST_F(VeldoraSpellsRainbow, FiveTicksHitWhatTheBeamCoversUpToTheWall)
{
    CGameInstance* a = BenchMonster(kPx + 100, kPy - 8);
    CGameInstance* b = BenchMonster(kPx + 300, kPy - 8);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    m_player = BenchPlayer(kStaff);
    const double hit = Real(m_player, VSlot::magicdmg) + 1;
    MouseAt(kPx + 200, kPy - 8);
    VeldoraSoundLog sounds;
    double mana = 0;
    double cooldown = 0;
    CastSlotOne(VObject::spell_rainbow, &mana, &cooldown);
    int32_t casts = 0;
    for (int32_t sound : sounds.Started())
        casts += sound == VSound::snd_rainbow ? 1 : 0;
    std::vector<double> taken;  // A's damage after each frame
    for (int32_t frame = 1; frame <= 62; ++frame) {
        BenchStep();
        taken.push_back(Taken(a));
        if (frame == 20) {
            CGameInstance* beam = Live(VObject::spell_rainbow).at(0);
            EXPECT_EQ(Real(beam, VSlot::range), 256);
            EXPECT_EQ(Get(beam, VName::image_xscale), 128);
            EXPECT_EQ(Get(beam, VName::image_angle), 0);
        }
    }
    EXPECT_EQ(Count(VObject::spell_rainbow), 0);
    RecordProperty("rainbow_mana", Num(mana));
    RecordProperty("rainbow_cooldown", Num(cooldown));
    Record("rainbow_A", Taken(a));
    Record("rainbow_B", Taken(b));
    Record("rainbow_speed_A", Real(a, VSlot::SPEED));
    EXPECT_EQ(mana, 2);
    EXPECT_EQ(cooldown, 60);
    EXPECT_EQ(casts, 1);
    EXPECT_EQ(Taken(a), 5 * hit);  // the sixth tick never comes
    EXPECT_EQ(Taken(b), 0);        // past the beam's 256 pixels
    EXPECT_EQ(Real(a, VSlot::SPEED), -1);
    // Hits 10, 20, ..., 50 frames after the cast (the cast frame counts as frame 0).
    for (int32_t tick = 1; tick <= 5; ++tick) {
        EXPECT_EQ(taken[10 * tick - 2], (tick - 1) * hit) << tick;
        EXPECT_EQ(taken[10 * tick - 1], tick * hit) << tick;
    }

    // A wall cuts the beam where its box begins; what lies behind it takes nothing.
    DestroyAll(VObject::enemy);
    CGameInstance* c = BenchMonster(kPx + 200, kPy - 8);
    ASSERT_NE(Game_InstanceCreate(static_cast<float>(kPx + 128), static_cast<float>(kPy - 24), VObject::obj_wall1), 0);
    SetSlot(m_player, VSlot::mana, CValue(Slot(m_player, VSlot::maxmana)));
    CastSlotOne(VObject::spell_rainbow, &mana, &cooldown);
    double range = -1;
    for (int32_t frame = 1; frame <= 62; ++frame) {
        BenchStep();
        if (frame == 20)
            range = Real(Live(VObject::spell_rainbow).at(0), VSlot::range);
    }
    Record("rainbow_range", range);
    Record("rainbow_wall_C", Taken(c));
    EXPECT_EQ(range, 128);
    EXPECT_EQ(Taken(c), 0);
    DestroyAll(VObject::WALL);
}

TEST_F(VeldoraSpellsRainbow, CandyCaneHalvesTheCostAndABeamWithoutItsCasterEnds)
{
    m_player = BenchPlayer(kCandyCane);
    MouseAt(kPx + 200, kPy - 8);
    SetSlot(m_player, VSlot::mana, 1.0);  // only the Candy Cane's holder can cast with 1 left
    double mana = 0;
    double cooldown = 0;
    CastSlotOne(VObject::spell_rainbow, &mana, &cooldown);
    Record("rainbow_cane_mana", mana);
    EXPECT_EQ(mana, 1);
    ASSERT_EQ(Count(VObject::spell_rainbow), 1);
    CGameInstance* beam = Live(VObject::spell_rainbow).at(0);
    // The caster gone, the beam ends at its next End Step rather than firing from the corner.
    SetSlot(beam, VSlot::papi, -4.0);
    BenchStep();
    EXPECT_EQ(Count(VObject::spell_rainbow), 0);

    m_player = BenchPlayer(kStaff);
    SetSlot(m_player, VSlot::mana, 1.0);
    CastSlotOne(VObject::spell_rainbow, &mana, &cooldown);
    EXPECT_EQ(mana, 0);
    EXPECT_EQ(cooldown, 0);
    EXPECT_EQ(Count(VObject::spell_rainbow), 0);
}
