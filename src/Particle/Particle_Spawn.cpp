// Spawning particles from a type's ranges, the colour over life and emitter bursts. Every random
// number comes from the engine's generator, so a seeded run repeats.
#include "Particle/Particle_Spawn.h"

#include "Particle/Particle_Main.h"
#include "Particle/Particle_Records.h"
#include "Support/Support_Colour.h"
#include "Support/Support_Random.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns the ranges of a particle type into actual particles, and the rectangle of an emitter into
// positions for them. A burst first settles how many particles fit, then draws a point for each in
// the unit square, maps it to the region and appends one particle there, which is filled by
// Particle_Spawn. Spawning in turn asks Particle_ComputeColour for the start colour, and the same
// function serves later ages. All draws share one generator, so adding, dropping or moving a draw
// changes everything that follows in a seeded run.
float RandomUnit()
{
    return static_cast<float>(Random_Real(1));
}

// One draw of the gaussian rejection loop: x in [-3, 3) accepted with weight exp(-x^2 / 2).
float GaussianTry()
{
    for (;;) {
        const float x = (RandomUnit() - 0.5f) * 6.0f;
        const float e = std::exp(-x * x / 2.0f);
        if (RandomUnit() < e)
            return x;
    }
}

// A channel drawn between two colour values read as unsigned numbers, truncated into a byte.
uint8_t RandomChannel(uint32_t min, uint32_t max)
{
    // The step through int64_t keeps the cast defined for values above 255, which then wrap: 300
    // becomes 44.
    const float value = Particle_RandomInRange(static_cast<float>(min), static_cast<float>(max), 0);
    return static_cast<uint8_t>(static_cast<int64_t>(value));
}

// Tests a point of the unit square around the centre (0.5, 0.5); stretching to the region comes
// later. The point (0.8, 0.8) is inside the ellipse (0.18 <= 0.25) but outside the diamond (0.6 >
// 0.5).
bool InsideUnitShape(int32_t shape, float u, float v)
{
    if (shape == kRegionEllipse)
        return (u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f) <= 0.25f;
    if (shape == kRegionDiamond)
        return std::fabs(u - 0.5f) + std::fabs(v - 0.5f) <= 0.5f;
    return true;
}

}  // namespace

float Particle_RandomInRange(float min, float max, int32_t distribution)
{
    const float range = max - min;
    // Written as a negation so that NaN also ends here. An empty or reversed range answers min and
    // uses up no random number.
    if (!(range > 0.0f))
        return min;
    // Shifts [-3, 3) to [0, 1), so the most likely value, x = 0, lands in the middle of the range.
    if (distribution == 1)
        return min + (GaussianTry() + 3.0f) / 6.0f * range;
    if (distribution == 2) {
        // Moving the negative half up by 6 puts the peak at both ends: 0.3 gives 0.05 of the
        // range, -0.3 becomes 5.7 and gives 0.95.
        float x = GaussianTry();
        if (x < 0.0f)
            x += 6.0f;
        return min + x / 6.0f * range;
    }
    return min + RandomUnit() * range;
}

void Particle_ComputeColour(Particle* p)
{
    const ParticleType* t = ParticleType_Record(p->type);
    if (t == nullptr)
        return;
    // The check on life also keeps the divisions below from dividing by zero. Modes other than 1
    // and 2 leave the colour as it was, so a random start colour is not drawn again with age.
    if (p->age > 0 && p->life > 0) {
        const float life = static_cast<float>(p->life);
        if (t->colourMode == 1) {
            p->colour = Colour_Merge(t->colour[0], t->colour[1], std::fmin(static_cast<float>(p->age) / life, 1.0f));
        } else if (t->colourMode == 2) {
            // Runs from 0 to 2 over the life. With life 100, age 25 gives 0.5 between the first
            // two colours, age 75 gives 1.5 and so 0.5 between the last two.
            const float t2 = 2.0f * static_cast<float>(p->age) / life;
            if (t2 > 2.0f)
                p->colour = Colour_Merge(t->colour[1], t->colour[2], 1.0);
            else if (t2 >= 1.0f)
                p->colour = Colour_Merge(t->colour[1], t->colour[2], t2 - 1.0f);
            else
                p->colour = Colour_Merge(t->colour[0], t->colour[1], t2);
        }
        return;
    }
    switch (t->colourMode) {
    case 0:
    case 1:
    case 2:
        p->colour = t->colour[0];
        break;
    case 3:
    case 4: {
        ColourTriple triple;
        // Separate statements fix the order of the three draws; as call arguments their order
        // would be unspecified.
        const uint8_t first = RandomChannel(t->colour[0], t->colour[1]);
        const uint8_t second = RandomChannel(t->colour[2], t->colour[3]);
        const uint8_t third = RandomChannel(t->colour[4], t->colour[5]);
        if (t->colourMode == 3) {
            Colour_MakeTripleReversed(triple, first, second, third);
            p->colour = Colour_FromTriple(triple);
        } else {
            Colour_MakeTriple(triple, first, second, third);
            p->colour = Colour_FromHSV(triple);
        }
        break;
    }
    case 5:
        p->colour = Colour_Merge(t->colour[0], t->colour[1], RandomUnit());
        break;
    default:
        break;
    }
}

// For a type not in use the particle is left untouched, so callers check the type before
// appending.
void Particle_Spawn(float x, float y, int32_t type, Particle* p)
{
    const ParticleType* t = ParticleType_Get(type);
    if (t == nullptr)
        return;
    *p = Particle{};
    p->alive = 1;
    p->type = type;
    p->x = p->xPrevious = x;
    p->y = p->yPrevious = y;
    p->speed = Particle_RandomInRange(t->speed.min, t->speed.max, 0);
    p->direction = Particle_RandomInRange(t->direction.min, t->direction.max, 0);
    p->orientation = Particle_RandomInRange(t->orientation.min, t->orientation.max, 0);
    const float life = Particle_RandomInRange(static_cast<float>(t->lifeMin), static_cast<float>(t->lifeMax), 0);
    p->life = static_cast<int32_t>(std::trunc(life));
    p->age = 0;
    // Needs type, life and age set already, and must stay between the draws of life and size to
    // keep the order of the random numbers.
    Particle_ComputeColour(p);
    p->alpha = t->alpha1;
    p->size = Particle_RandomInRange(t->size.min, t->size.max, 0);
    // A type without random frames uses one random number fewer per particle.
    p->frameOffset = t->randomFrame ? Random_Int(10000) : 0;
    p->wigglePhase = Random_Int(100000);
}

void ParticleEmitter_Burst(int32_t system, int32_t emitter, int32_t type, int32_t number)
{
    ParticleSystem* ps = ParticleSystem_Get(system);
    if (ps == nullptr || emitter < 0 || static_cast<size_t>(emitter) >= ps->emitters.size() ||
        ps->emitters[emitter].inUse != 1)
        return;
    // Widened before the negation, since INT32_MIN negated does not fit an int32_t. A number of -5
    // makes one particle in about one call of five.
    int64_t count = number;
    if (count < 0) {
        // One particle with chance 1/n.
        const int64_t n = std::min<int64_t>(-count, INT32_MAX);
        if (Random_Int(static_cast<int32_t>(n)) != 0)
            return;
        count = 1;
    }
    if (count == 0)
        return;
    if (ParticleType_Get(type) == nullptr) {
        // The creation message, once for the whole burst.
        ParticleSystem_CreateParticles(system, 0, 0, type, 1);
        return;
    }
    const ParticleEmitter e = ps->emitters[emitter];
    int64_t made = 0;
    // Asked once for the whole burst, so a refusal is reported once and no positions are drawn for
    // particles that cannot be made.
    ParticleSystem_ReportRefused(system, ParticleSystem_Fit(*ps, count, &made));
    for (int64_t i = 0; i < made; ++i) {
        float u = 0.0f;
        float v = 0.0f;
        do {
            u = Particle_RandomInRange(0.0f, 1.0f, e.distribution);
            v = Particle_RandomInRange(0.0f, 1.0f, e.distribution);
            if (e.distribution == 2 && e.shape != kRegionLine) {
                // Gather along the edges rather than in the corners.
                if (RandomUnit() < 0.5f)
                    u = RandomUnit();
                else
                    v = RandomUnit();
            }
        } while (!InsideUnitShape(e.shape, u, v));
        const float x = e.xMin + (e.xMax - e.xMin) * u;
        // A line uses u for both axes and so runs from (xMin, yMin) to (xMax, yMax): in a region
        // of 100 by 50 starting at 0, u = 0.5 gives (50, 25).
        const float y = e.yMin + (e.yMax - e.yMin) * (e.shape == kRegionLine ? u : v);
        ParticleSystem_Append(ps, x, y, type, 1);
    }
}
