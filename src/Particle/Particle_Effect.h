// The twelve ready-made effects in three sizes, built from two particle systems of their own (one
// drawn below every instance, one above) and 35 particle types made with the first effect.
#pragma once

#include <cstdint>

enum EffectKind : int32_t {
    kEffectExplosion = 0,
    kEffectRing,
    kEffectEllipse,
    kEffectFirework,
    kEffectSmoke,
    kEffectSmokeUp,
    kEffectStar,
    kEffectSpark,
    kEffectFlare,
    kEffectCloud,
    kEffectRain,
    kEffectSnow,
};

// Starts an effect of kind 0..11 at (x, y), size 0 small, 2 large, anything else medium, in the
// effect colour (0x00BBGGRR). Another kind makes nothing; rain and snow cover the current room
// and make nothing without one.
void Effect_Create(bool below, int32_t kind, float x, float y, int32_t size, uint32_t colour);
// Effect_Clear, declared with the graphics services, removes the particles of both effect
// systems (every room start).
// The factor that keeps effects' speeds at higher frame rates: 1, unless both the room speed and
// the measured frame rate are above 30.
float Effect_SpeedFactor();
// Forgets the effect systems and types (the particle module's start and end).
void Effect_Reset();
// The effect systems (-1 before the first effect).
int32_t Effect_BelowSystem();
int32_t Effect_AboveSystem();
