// veldora's refused casts: a spell whose cost the player's mana does not cover is made and
// destroyed in the same step. Nothing of it stays or shows, no enemy is hurt, no sound starts, no
// mana is taken, the slot stays ready, and the particle emitter its Create made is freed again.
#include <algorithm>
#include <vector>

#include "Particle/Particle_Main.h"
#include "Veldora/VeldoraProbe.h"
#include "Veldora/VeldoraSpellsBench.h"

namespace {

constexpr double kBow = 21;
constexpr int32_t kAll = -3;

// The emitters in use in a particle system: ids are reused lowest first, so every live one lies
// below the number ever in use at once, far fewer than this bound here.
int32_t Emitters(int32_t system)
{
    constexpr int32_t kBound = 1024;
    int32_t count = 0;
    for (int32_t id = 0; id < kBound; ++id)
        count += ParticleEmitter_Exists(system, id) ? 1 : 0;
    return count;
}

struct RefusedCase {
    int32_t spell;
    double cost;
    double weapon;
};

using VeldoraSpellsRefused = VeldoraSpellsBench;

TEST_F(VeldoraSpellsRefused, ARefusedCastLeavesNothingBehind)
{
    // One mana short of each spell's cost.
    const RefusedCase kCases[] = {
        {VObject::spell_frost_blitz, 8, kStaff},     {VObject::spell_rainbow, 2, kStaff},
        {VObject::spell_magic_missile, 5, kStaff},   {VObject::spell_lightning, 7, kStaff},
        {VObject::spell_shield_toss, 3, kSword},     {VObject::spell_slam, 4, kSword},
        {VObject::spell_thunderstrike, 7, kSword},   {VObject::spell_whirlwind, 4, kSword},
        {VObject::spell_piercing_arrow, 6, kBow},    {VObject::spell_volley, 5, kBow},
        {VObject::spell_multishot, 3, kBow},         {VObject::spell_explosive_shot, 6, kBow},
    };
    // Enemies on the cast point, close ahead, and under the mouse.
    std::vector<CGameInstance*> near = {BenchMonster(kPx, kPy - 8), BenchMonster(kPx + 40, kPy - 8),
                                        BenchMonster(kPx + 200, kPy - 8)};
    for (CGameInstance* monster : near)
        ASSERT_NE(monster, nullptr);
    MouseAt(kPx + 200, kPy - 8);
    const int32_t system = static_cast<int32_t>(V_Real(Global(VGlobal::ps_spell)));
    for (const RefusedCase& row : kCases) {
        SCOPED_TRACE(testing::Message() << "spell object " << row.spell);
        m_player = BenchPlayer(row.weapon);
        BenchStep();
        SetSlot(m_player, VSlot::mana, row.cost - 1);
        ParticleSystem_ClearParticles(system);
        const int32_t instances = Count(kAll);
        const int32_t emitters = Emitters(system);
        VeldoraSoundLog sounds;
        double mana = -1;
        double cooldown = -1;
        CastSlotOne(row.spell, &mana, &cooldown);
        EXPECT_EQ(mana, 0);
        EXPECT_EQ(cooldown, 0);
        EXPECT_EQ(Count(row.spell), 0);
        EXPECT_EQ(Count(kAll), instances);
        EXPECT_EQ(Emitters(system), emitters);
        // The frames after it stay as quiet: nothing was left to act later.
        for (int32_t frame = 0; frame < 10; ++frame)
            BenchStep();
        EXPECT_EQ(Count(kAll), instances);
        EXPECT_EQ(Emitters(system), emitters);
        EXPECT_EQ(ParticleSystem_ParticleCount(system), 0);
        EXPECT_TRUE(sounds.Started().empty());
        for (CGameInstance* monster : near)
            EXPECT_EQ(Taken(monster), 0);
        // With the mana it lacked, the same key casts it: the cases above were refusals. What
        // the cast made goes again before the next row.
        const std::vector<CGameInstance*> before = Live(kAll);
        SetSlot(m_player, VSlot::mana, row.cost);
        CastSlotOne(row.spell, &mana, &cooldown);
        EXPECT_EQ(mana, row.cost);
        EXPECT_GT(cooldown, 0);
        for (CGameInstance* made : Live(kAll))
            if (std::find(before.begin(), before.end(), made) == before.end())
                Game_InstanceDestroy(made);
        for (CGameInstance* monster : near)
            SetSlot(monster, VSlot::hp, 1000.0);
    }
}

}  // namespace
