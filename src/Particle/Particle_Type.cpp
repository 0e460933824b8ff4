// The particle type table: creation with the lowest free id, clearing to the defaults, and the
// setters, which store their arguments as given.
#include "Particle/Particle_Main.h"
#include "Particle/Particle_Records.h"

#include <initializer_list>
#include <vector>

namespace {

// Keeps the particle types in one file-local table, where a type's id is its slot. The setters
// reach a record through ParticleType_Get and change nothing when the id is negative, past the end
// or free. ParticleType_Record also answers for freed slots, so a particle that outlives its type
// still has a record to read. Pointers from either hold only until the next create or
// ParticleType_FreeAll, since both can move or release the records.
CParticleTable<ParticleType> s_types;

// Writes the defaults; the additive flag and colour values 4..6 stay as they were.
void ClearType(ParticleType& type)
{
    ParticleType defaults;
    // The flag has to survive the reset: ParticleType_Destroy clears first and frees afterwards,
    // and the table's Free ignores a slot whose flag is not 1.
    defaults.inUse = type.inUse;
    defaults.additive = type.additive;
    // Indices 3 to 5 are written only by the six-value setters, so after ParticleType_SetColourRGB
    // a clear still leaves greenMax, blueMin and blueMax in place.
    for (int32_t i = 3; i < 6; ++i)
        defaults.colour[i] = type.colour[i];
    type = defaults;
}

// The member pointer picks which range of the record is replaced, and all four of its numbers are
// replaced together.
void SetRange(int32_t type, ParticleRange ParticleType::*range, float min, float max, float increase, float wiggle)
{
    if (ParticleType* t = ParticleType_Get(type))
        t->*range = ParticleRange{min, max, increase, wiggle};
}

}  // namespace

ParticleType* ParticleType_Get(int32_t type)
{
    // The bounds come before the flag because the table's operator[] does no checking of its own.
    if (type < 0 || static_cast<size_t>(type) >= s_types.size() || s_types[type].inUse != 1)
        return nullptr;
    return &s_types[type];
}

const ParticleType* ParticleType_Record(int32_t type)
{
    // Null only outside the table, for example after ParticleType_FreeAll; the particle update
    // then falls back to a default record.
    if (type < 0 || static_cast<size_t>(type) >= s_types.size())
        return nullptr;
    return &s_types[type];
}

int32_t ParticleType_Create()
{
    // A reused slot starts as a new one: nothing of the type that held the id before, not even its
    // additive blending, carries over.
    return static_cast<int32_t>(s_types.Take());
}

void ParticleType_Destroy(int32_t type)
{
    // Destroying an id twice is harmless to the free list, because the second lookup already
    // answers null.
    if (ParticleType* t = ParticleType_Get(type)) {
        ClearType(*t);
        // From here ParticleType_Create may hand the id out again, and particles still carrying it
        // then read the new type's record.
        s_types.Free(static_cast<size_t>(type));
    }
}

bool ParticleType_Exists(int32_t type)
{
    return ParticleType_Get(type) != nullptr;
}

void ParticleType_Clear(int32_t type)
{
    if (ParticleType* t = ParticleType_Get(type))
        ClearType(*t);
}

void ParticleType_FreeAll()
{
    s_types.Clear();
}

void ParticleType_SetShape(int32_t type, int32_t shape)
{
    if (ParticleType* t = ParticleType_Get(type)) {
        t->shape = shape;
        // A shape drops the sprite, while ParticleType_SetSprite leaves the shape stored, so the
        // order of the two calls matters.
        t->sprite = -1;
    }
}

void ParticleType_SetSprite(int32_t type, int32_t sprite, bool animate, bool stretch, bool random)
{
    if (ParticleType* t = ParticleType_Get(type)) {
        t->sprite = sprite;
        t->animate = animate ? 1 : 0;
        t->stretch = stretch ? 1 : 0;
        t->randomFrame = random ? 1 : 0;
    }
}

void ParticleType_SetSize(int32_t type, float min, float max, float increase, float wiggle)
{
    SetRange(type, &ParticleType::size, min, max, increase, wiggle);
}

void ParticleType_SetScale(int32_t type, float xscale, float yscale)
{
    if (ParticleType* t = ParticleType_Get(type)) {
        t->xScale = xscale;
        t->yScale = yscale;
    }
}

void ParticleType_SetLife(int32_t type, int32_t min, int32_t max)
{
    if (ParticleType* t = ParticleType_Get(type)) {
        t->lifeMin = min;
        t->lifeMax = max;
    }
}

// A negative count is a chance: -4 makes one particle with chance 1/4 per particle and step. In
// the step in which a particle dies the death pair is used instead of this one.
void ParticleType_SetStep(int32_t type, int32_t count, int32_t stepType)
{
    if (ParticleType* t = ParticleType_Get(type)) {
        t->stepCount = count;
        t->stepType = stepType;
    }
}

void ParticleType_SetDeath(int32_t type, int32_t count, int32_t deathType)
{
    if (ParticleType* t = ParticleType_Get(type)) {
        t->deathCount = count;
        t->deathType = deathType;
    }
}

// The update adds increase to the particle's speed each step and stops at 0, whereas wiggle only
// offsets that step's movement and does not add up.
void ParticleType_SetSpeed(int32_t type, float min, float max, float increase, float wiggle)
{
    SetRange(type, &ParticleType::speed, min, max, increase, wiggle);
}

void ParticleType_SetDirection(int32_t type, float min, float max, float increase, float wiggle)
{
    SetRange(type, &ParticleType::direction, min, max, increase, wiggle);
}

void ParticleType_SetOrientation(int32_t type, float min, float max, float increase, float wiggle, bool relative)
{
    SetRange(type, &ParticleType::orientation, min, max, increase, wiggle);
    if (ParticleType* t = ParticleType_Get(type))
        t->orientationRelative = relative ? 1 : 0;
}

// Direction is in degrees with y growing downwards: 270 gives a sine of -1, so the amount is added
// to the vertical motion. An amount of 0 skips gravity.
void ParticleType_SetGravity(int32_t type, float amount, float direction)
{
    if (ParticleType* t = ParticleType_Get(type)) {
        t->gravityAmount = amount;
        t->gravityDirection = direction;
    }
}

namespace {

// Fills the colour values from index 0 without a bounds check, so a list must not be longer than
// the array. Values past the end of a shorter list keep what they held.
void SetColours(int32_t type, int32_t mode, std::initializer_list<uint32_t> values)
{
    ParticleType* t = ParticleType_Get(type);
    if (t == nullptr)
        return;
    t->colourMode = mode;
    int32_t i = 0;
    for (uint32_t value : values)
        t->colour[i++] = value;
}

}  // namespace

void ParticleType_SetColour1(int32_t type, uint32_t c)
{
    SetColours(type, 0, {c});
}

void ParticleType_SetColour2(int32_t type, uint32_t c1, uint32_t c2)
{
    SetColours(type, 1, {c1, c2});
}

void ParticleType_SetColour3(int32_t type, uint32_t c1, uint32_t c2, uint32_t c3)
{
    SetColours(type, 2, {c1, c2, c3});
}

// Stored as min and max pairs in the order red, green, blue. The casts are needed because a braced
// list refuses to narrow int32_t to uint32_t; a negative bound wraps, -1 becoming 4294967295.
void ParticleType_SetColourRGB(int32_t type, int32_t redMin, int32_t redMax, int32_t greenMin, int32_t greenMax,
                               int32_t blueMin, int32_t blueMax)
{
    SetColours(type, 3,
               {static_cast<uint32_t>(redMin), static_cast<uint32_t>(redMax), static_cast<uint32_t>(greenMin),
                static_cast<uint32_t>(greenMax), static_cast<uint32_t>(blueMin), static_cast<uint32_t>(blueMax)});
}

void ParticleType_SetColourHSV(int32_t type, int32_t hueMin, int32_t hueMax, int32_t satMin, int32_t satMax,
                               int32_t valMin, int32_t valMax)
{
    SetColours(type, 4,
               {static_cast<uint32_t>(hueMin), static_cast<uint32_t>(hueMax), static_cast<uint32_t>(satMin),
                static_cast<uint32_t>(satMax), static_cast<uint32_t>(valMin), static_cast<uint32_t>(valMax)});
}

void ParticleType_SetColourMix(int32_t type, uint32_t c1, uint32_t c2)
{
    SetColours(type, 5, {c1, c2});
}

void ParticleType_SetAlpha1(int32_t type, float a)
{
    ParticleType_SetAlpha3(type, a, a, a);
}

// The middle value is the mean, which makes the fade one straight line: from 1 to 0 it is 0.5, and
// at a quarter of the life the update blends 1 and 0.5 equally to 0.75.
void ParticleType_SetAlpha2(int32_t type, float a1, float a3)
{
    ParticleType_SetAlpha3(type, a1, (a1 + a3) / 2.0f, a3);
}

void ParticleType_SetAlpha3(int32_t type, float a1, float a2, float a3)
{
    if (ParticleType* t = ParticleType_Get(type)) {
        t->alpha1 = a1;
        t->alpha2 = a2;
        t->alpha3 = a3;
    }
}

void ParticleType_SetBlend(int32_t type, bool additive)
{
    if (ParticleType* t = ParticleType_Get(type))
        t->additive = additive ? 1 : 0;
}
