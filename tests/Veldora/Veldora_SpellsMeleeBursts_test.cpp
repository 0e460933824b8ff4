// The particles veldora's melee attacks show, frame by frame from the cast (frame 0), counted on a
// particle system that keeps every particle: no enemy stands near, so no hit bleeds into it.
#include <utility>

#include "Veldora/VeldoraSpellsBench.h"

namespace {

// (frame, particles made in it) for every frame that made any.
using Bursts = std::vector<std::pair<int32_t, double>>;

Bursts Gusts(int32_t passes)
{
    Bursts out;
    for (int32_t pass = 0; pass < passes; ++pass)
        for (int32_t gust = 1; gust <= 11; ++gust)
            out.emplace_back(pass * 12 + gust, 1);
    return out;
}
}  // namespace

using VeldoraSpellsMeleeBursts = VeldoraSpellsBench;

TEST_F(VeldoraSpellsMeleeBursts, EachAttackShowsItsParticlesAtItsFrames)
{
    struct Case {
        const char* name;
        int32_t spell;  // -1: the basic attack by the left button
        double weapon;
        Bursts bursts;
    };
    const Case cases[] = {
        // Thunderstrike: 5 + 5 particles at frames 1, 4, 7 and 10.
        {"thunderstrike", VObject::spell_thunderstrike, kSword, {{1, 10}, {4, 10}, {7, 10}, {10, 10}}},
        // Whirlwind: a single gust a frame, eleven a pass; the Windbreaker's pass starts at 12.
        {"whirlwind", VObject::spell_whirlwind, kSword, Gusts(1)},
        {"whirlwind, Windbreaker", VObject::spell_whirlwind, kWindbreaker, Gusts(2)},
        // The swing: its arc of six single particles, all in the cast frame.
        {"swing", -1, kSword, {{0, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_player = BenchPlayer(c.weapon);
        MouseAt(kPx + 200, kPy - 8);
        Bursts bursts;
        {
            StillParticles particles;
            double mana = 0;
            double cooldown = 0;
            if (c.spell < 0)
                CastBasicAttack();
            else
                CastSlotOne(c.spell, &mana, &cooldown);
            double seen = particles.Count();
            if (seen > 0)
                bursts.emplace_back(0, seen);
            for (int32_t frame = 1; frame <= 30; ++frame) {
                BenchStep();
                const double now = particles.Count();
                if (now != seen)
                    bursts.emplace_back(frame, now - seen);
                seen = now;
            }
            EXPECT_EQ(Count(VObject::spell_thunderstrike) + Count(VObject::spell_whirlwind) +
                          Count(VObject::spell_strike),
                      0);
        }
        EXPECT_EQ(bursts, c.bursts);
    }
}
