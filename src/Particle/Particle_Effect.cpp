// The effect builders: each sets the properties of its types for the size, then makes particles
// in the chosen effect system. Speeds and increases are multiplied by the speed factor f and
// lives divided by it.
#include "Particle/Particle_Effect.h"

#include "Particle/Particle_Main.h"
#include "Particle/Particle_Records.h"
#include "Room/Room_Main.h"
#include "Graphics/Graphics_Interface.h"
#include "Run/Run_State.h"
#include "Support/Support_Random.h"

#include <cmath>

namespace {

// Six explosion types, three for each of nine kinds, and one each for rain and snow.
constexpr int32_t kEffectTypeCount = 35;
constexpr float kBelowDepth = 100000.0f;
constexpr float kAboveDepth = -100000.0f;

// Indices of the first type of each kind among the 35 effect types.
enum EffectTypeIndex : int32_t {
    kTypeExplosion = 0,  // small A, small B, medium A, medium B, large A, large B
    kTypeRing = 6,
    kTypeEllipse = 9,
    kTypeFirework = 12,
    kTypeSmoke = 15,
    kTypeSmokeUp = 18,
    kTypeStar = 21,
    kTypeSpark = 24,
    kTypeFlare = 27,
    kTypeCloud = 30,
    kTypeRain = 33,
    kTypeSnow = 34,
};

// Until `typesMade` is set, the zeros in `types` are not ids to use.
struct EffectState {
    int32_t below = -1;
    int32_t above = -1;
    bool typesMade = false;
    int32_t types[kEffectTypeCount] = {};
};

// Effects of one kind and size share their types. Drawing reads the type record again for each
// particle, so changing a type also changes the look of particles already alive.
EffectState s_effects;

// What one builder works with.
struct Build {
    int32_t system;
    float x, y;
    int32_t size;  // 0, 1, 2
    uint32_t colour;
    // Above 0 and at most 1. At 0.5 a particle moves half as far per step and lives twice as many
    // steps, so it covers about the same distance.
    float f;
    // One of three values by size.
    float Pick(float small, float medium, float large) const { return size == 0 ? small : size == 2 ? large : medium; }
    // A life of N steps at the speed factor, rounded with halves to even.
    int32_t Life(float steps) const { return static_cast<int32_t>(std::nearbyint(steps / f)); }
    // Only for kinds with three types in a row, and the size must be 0 to 2: kTypeStar with size 2
    // is entry 23.
    int32_t Type(int32_t index) const { return s_effects.types[index + size]; }
};

// Checked at every effect, so a system destroyed in the meantime is made again.
void EnsureSystem(int32_t* id, float depth)
{
    if (ParticleSystem_Exists(*id))
        return;
    *id = ParticleSystem_Create();
    // Set only on creation; a depth changed later on a living system stays.
    ParticleSystem_SetDepth(*id, depth);
}

// Twenty coloured particles fly out in all directions around one black core, which is given no
// speed.
void Explosion(const Build& b)
{
    // Explosions have two types per size, so size 2 uses entries 4 and 5.
    const int32_t a = s_effects.types[kTypeExplosion + 2 * b.size];
    const int32_t core = s_effects.types[kTypeExplosion + 2 * b.size + 1];
    const float size = b.Pick(0.1f, 0.3f, 0.4f);
    const float speed = b.Pick(2, 4, 7) * b.f;
    ParticleType_SetShape(a, 10);
    ParticleType_SetSize(a, size, size, b.Pick(0.05f, 0.1f, 0.2f) * b.f, 0);
    ParticleType_SetOrientation(a, 0, 360, 0, 0, false);
    ParticleType_SetDirection(a, 0, 360, 0, 0);
    // At factor 1 a small explosion starts at speed 2 and loses 0.1 per step, leaving 0.5 after 15
    // steps.
    ParticleType_SetSpeed(a, speed, speed, b.Pick(-0.1f, -0.18f, -0.2f) * b.f, 0);
    ParticleType_SetAlpha2(a, 0.6f, 0);
    ParticleType_SetLife(a, b.Life(b.Pick(10, 12, 15)), b.Life(b.Pick(15, 17, 20)));
    ParticleType_SetShape(core, 10);
    ParticleType_SetSize(core, size, size, b.Pick(0.1f, 0.2f, 0.4f) * b.f, 0);
    ParticleType_SetOrientation(core, 0, 360, 0, 0, false);
    ParticleType_SetAlpha2(core, 0.8f, 0);
    const int32_t coreLife = b.Life(b.Pick(15, 17, 20));
    ParticleType_SetLife(core, coreLife, coreLife);
    ParticleSystem_CreateParticlesColour(b.system, b.x, b.y, a, b.colour, 20);
    ParticleSystem_CreateParticlesColour(b.system, b.x, b.y, core, 0, 1);
}

// Ring and ellipse: a ring shape growing from nothing.
void Ring(const Build& b, int32_t type, float increase, float yScale)
{
    ParticleType_SetShape(type, 6);
    ParticleType_SetAlpha2(type, 1, 0);
    // At factor 1 a medium ring grows by 0.25 per step, to a size of about 3.75 after 15 steps,
    // which is 240 units wide.
    ParticleType_SetSize(type, 0, 0, increase * b.f, 0);
    // The ellipse is the same ring shape at half height.
    ParticleType_SetScale(type, 1, yScale);
    ParticleType_SetLife(type, b.Life(b.Pick(10, 13, 18)), b.Life(b.Pick(12, 15, 20)));
    ParticleSystem_CreateParticlesColour(b.system, b.x, b.y, type, b.colour, 1);
}

void Firework(const Build& b)
{
    const int32_t type = s_effects.types[kTypeFirework + 1];
    ParticleType_SetShape(type, 8);
    ParticleType_SetSize(type, 0.1f, 0.2f, 0, 0);
    // The wide range between slowest and fastest fills the burst instead of leaving a hollow ring.
    ParticleType_SetSpeed(type, 0.5f * b.f, b.Pick(3, 6, 8) * b.f, 0, 0);
    ParticleType_SetDirection(type, 0, 360, 0, 0);
    ParticleType_SetAlpha2(type, 1, 0.4f);
    ParticleType_SetLife(type, b.Life(b.Pick(15, 20, 30)), b.Life(b.Pick(25, 30, 40)));
    // Direction 270 is down, so the sparks arc and fall.
    ParticleType_SetGravity(type, b.Pick(0.1f, 0.15f, 0.17f) * b.f, 270);
    ParticleSystem_CreateParticlesColour(b.system, b.x, b.y, type, b.colour,
                                         static_cast<int32_t>(b.Pick(75, 150, 250)));
}

void Smoke(const Build& b, bool rising)
{
    const int32_t type = b.Type(rising ? kTypeSmokeUp : kTypeSmoke);
    ParticleType_SetShape(type, 10);
    ParticleType_SetSize(type, b.Pick(0.2f, 0.4f, 0.4f), b.Pick(0.4f, 0.7f, 1.0f), -0.01f * b.f, 0);
    ParticleType_SetAlpha2(type, 0.4f, 0);
    const int32_t life = b.Life(b.Pick(25, 30, 50));
    ParticleType_SetLife(type, life, life);
    // Still smoke has types of its own, so speeds set here never carry over to it.
    if (rising) {
        ParticleType_SetSpeed(type, b.Pick(3, 5, 6) * b.f, b.Pick(4, 6, 7) * b.f, 0, 0);
        ParticleType_SetDirection(type, 90, 90, 0, 0);
    }
    const int32_t count = static_cast<int32_t>(b.Pick(6, 11, 16));
    const int32_t h = static_cast<int32_t>(b.Pick(5, 15, 30));
    // One call places all its particles at one point, so each puff gets its own call and its own
    // offset.
    for (int32_t i = 0; i < count; ++i) {
        // Subtracting h centres the offset on the effect's point. dy is drawn before dx; swapping
        // them would place the puffs differently for the same random sequence.
        const float dy = static_cast<float>(Random_Int(2 * h) - h);
        const float dx = static_cast<float>(Random_Int(2 * h) - h);
        ParticleSystem_CreateParticlesColour(b.system, b.x + dx, b.y + dy, type, b.colour, 1);
    }
}

// Star, spark and flare: one shrinking, turned particle.
void Twinkle(const Build& b, int32_t type, int32_t shape, float smallMax)
{
    ParticleType_SetShape(type, shape);
    // `smallMax` matters only for the small size. The shrinking matches the life below: 0.4 - 20 *
    // 0.02, 0.75 - 25 * 0.03 and 1.2 - 30 * 0.04 all end at 0. The speed factor cancels out apart
    // from rounding, so change sizes, rates and lives together.
    ParticleType_SetSize(type, b.Pick(0.4f, 0.75f, 1.2f), b.Pick(smallMax, 0.75f, 1.2f),
                         b.Pick(-0.02f, -0.03f, -0.04f) * b.f, 0);
    ParticleType_SetOrientation(type, 0, 360, 0, 0, false);
    const int32_t life = b.Life(b.Pick(20, 25, 30));
    ParticleType_SetLife(type, life, life);
    ParticleSystem_CreateParticlesColour(b.system, b.x, b.y, type, b.colour, 1);
}

void Cloud(const Build& b)
{
    const int32_t type = b.Type(kTypeCloud);
    // With the half height set below, a small cloud is 128 by 64 units.
    const float size = b.Pick(2, 4, 8);
    ParticleType_SetShape(type, 10);
    ParticleType_SetSize(type, size, size, 0, 0);
    ParticleType_SetScale(type, 1, 0.5f);
    // Fades in from nothing and out again, so the cloud neither pops up nor vanishes at once.
    ParticleType_SetAlpha3(type, 0, 0.3f, 0);
    const int32_t life = b.Life(100);
    ParticleType_SetLife(type, life, life);
    ParticleSystem_CreateParticlesColour(b.system, b.x, b.y, type, b.colour, 1);
}

// Rain and snow fall over the whole current room from above its top edge.
void Weather(const Build& b, bool snow)
{
    const CGameRoom* room = Run_CurrentRoom();
    if (room == nullptr)
        return;
    // One type serves all three sizes; the size changes only the number of particles.
    const int32_t type = s_effects.types[snow ? kTypeSnow : kTypeRain];
    const float height = static_cast<float>(room->height);
    // The life follows the room height so that particles can cross it. In a room 600 high at
    // factor 1, rain lives 120 steps at speed 7 and travels 840 units. A lower factor slows the
    // fall but lengthens the life equally.
    const int32_t life = static_cast<int32_t>(std::nearbyint(height * (snow ? 0.5f : 0.2f) / b.f));
    if (snow) {
        ParticleType_SetShape(type, 13);
        ParticleType_SetSize(type, 0.1f, 0.25f, 0, 0);
        ParticleType_SetAlpha1(type, 0.6f);
        ParticleType_SetOrientation(type, 0, 360, 0, 0, false);
        ParticleType_SetSpeed(type, 2.5f * b.f, 3 * b.f, 0, 0);
        // Snow falls within 30 degrees of straight down, and the wiggle makes it sway.
        ParticleType_SetDirection(type, 240, 300, 0, 20);
    } else {
        ParticleType_SetShape(type, 3);
        ParticleType_SetSize(type, 0.2f, 0.3f, 0, 0);
        // Relative orientation turns each drop along its path.
        ParticleType_SetOrientation(type, 0, 0, 0, 0, true);
        ParticleType_SetSpeed(type, 7 * b.f, 7 * b.f, 0, 0);
        ParticleType_SetDirection(type, 260, 260, 0, 0);
        ParticleType_SetAlpha1(type, 0.4f);
    }
    ParticleType_SetLife(type, life, life);
    // One call makes only a few particles, so steady weather needs a call in every step.
    const int32_t count = static_cast<int32_t>(snow ? b.Pick(1, 3, 7) : b.Pick(2, 5, 9));
    const float width = static_cast<float>(room->width);
    for (int32_t i = 0; i < count; ++i) {
        const float y = static_cast<float>(Random_Real(20)) - 30.0f;
        // The range is 1.2 room widths. Rain drifts left as it falls, so it also starts beyond the
        // right edge; snow drifts both ways and starts 60 units further left. A room 800 wide
        // gives 0 to 960 for rain and -60 to 900 for snow.
        const float x = static_cast<float>(Random_Real(1)) * 1.2f * width - (snow ? 60.0f : 0.0f);
        ParticleSystem_CreateParticlesColour(b.system, x, y, type, b.colour, 1);
    }
}

}  // namespace

float Effect_SpeedFactor()
{
    const CGameRoom* room = Run_CurrentRoom();
    const int32_t speed = room != nullptr ? room->speed : 0;
    const int32_t fps = g_Run.fps;
    // No room counts as speed 0 and gives 1. Past this line both divisors are above 30.
    if (speed <= 30 || fps <= 30)
        return 1.0f;
    // While the game nearly keeps its speed, the room speed decides: 60 at 60 frames gives 0.5.
    // When it falls behind, the measured rate does: 60 at 40 frames gives 0.75.
    if (static_cast<float>(speed) / static_cast<float>(fps) < 1.2f)
        return 30.0f / static_cast<float>(speed);
    return 30.0f / static_cast<float>(fps);
}

void Effect_Create(bool below, int32_t kind, float x, float y, int32_t size, uint32_t colour)
{
    // Both systems and all types must be ready before the Build is filled, since it copies the
    // system id and the builders look up the types.
    EnsureSystem(&s_effects.below, kBelowDepth);
    EnsureSystem(&s_effects.above, kAboveDepth);
    if (!s_effects.typesMade) {
        for (int32_t& type : s_effects.types)
            type = ParticleType_Create();
        s_effects.typesMade = true;
    }
    // Any other size becomes 1, which keeps type lookups within the three entries of a kind.
    const Build b{below ? s_effects.below : s_effects.above, x,      y,
                  size == 0 || size == 2 ? size : 1,         colour, Effect_SpeedFactor()};
    switch (kind) {
    case kEffectExplosion:
        Explosion(b);
        break;
    case kEffectRing:
        Ring(b, b.Type(kTypeRing), b.Pick(0.15f, 0.25f, 0.4f), 1);
        break;
    case kEffectEllipse:
        Ring(b, b.Type(kTypeEllipse), b.Pick(0.2f, 0.35f, 0.6f), 0.5f);
        break;
    case kEffectFirework:
        Firework(b);
        break;
    case kEffectSmoke:
        Smoke(b, false);
        break;
    case kEffectSmokeUp:
        Smoke(b, true);
        break;
    case kEffectStar:
        Twinkle(b, b.Type(kTypeStar), 4, 0.3f);  // a small star always starts at 0.4
        break;
    case kEffectSpark:
        Twinkle(b, b.Type(kTypeSpark), 9, 0.4f);
        break;
    case kEffectFlare:
        Twinkle(b, b.Type(kTypeFlare), 8, 0.4f);
        break;
    case kEffectCloud:
        Cloud(b);
        break;
    case kEffectRain:
        Weather(b, false);
        break;
    case kEffectSnow:
        Weather(b, true);
        break;
    default:
        break;
    }
}

// The systems and types stay for the next effect. Before the first effect the ids are -1 and the
// calls do nothing.
void Effect_Clear()
{
    ParticleSystem_ClearParticles(s_effects.below);
    ParticleSystem_ClearParticles(s_effects.above);
}

void Effect_Reset()
{
    // Only the ids are dropped; nothing is destroyed here, and the next effect makes new systems
    // and types.
    s_effects = EffectState{};
}

// The id is not checked here; a system destroyed since then is replaced only by the next
// Effect_Create.
int32_t Effect_BelowSystem()
{
    return s_effects.below;
}

int32_t Effect_AboveSystem()
{
    return s_effects.above;
}
