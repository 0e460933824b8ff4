// The parts of a system (emitters, attractors, destroyers, deflectors, changers): one set of
// management operations for all five kinds, ids local to the system, the lowest free slot reused,
// and the setters of each kind.
#include "Particle/Particle_Main.h"
#include "Particle/Particle_Records.h"

#include <vector>

namespace {

// Gives the five kinds of parts one implementation of lookup, creation, destruction and clearing,
// chosen at compile time by a pointer to the member table of ParticleSystem. An outside call names
// a system and a part id; the system is looked up first, then its table, and only then is a record
// changed. The macro turns the shared operations into plain functions for each kind, and the
// setters after it fill the fields that differ. No state lives here: everything is kept in the
// system's own tables, so the same id means different parts in different systems or kinds.
template <typename Part> using PartList = CParticleTable<Part> ParticleSystem::*;

// The table is a template argument, so each kind gets its own set of static functions and no
// object of this type is needed. The record type and the member pointer must belong together,
// which PartList enforces when compiling.
template <typename Part, PartList<Part> List> struct Parts {
    // Answers nullptr for a system not in use, an id outside the table or a free slot, so the
    // setters need no other check. They use the pointer at once and do not keep it.
    static Part* Find(int32_t system, int32_t id)
    {
        ParticleSystem* ps = ParticleSystem_Get(system);
        if (ps == nullptr)
            return nullptr;
        CParticleTable<Part>& list = ps->*List;
        // The order matters: the sign is tested before the cast, and the range before list[id] is
        // read. With 3 slots, id 2 is read and id 3 is refused.
        if (id < 0 || static_cast<size_t>(id) >= list.size() || list[id].inUse != 1)
            return nullptr;
        return &list[id];
    }
    // The -1 for a missing system can be handed on to the other operations, which ignore negative
    // ids.
    static int32_t Create(int32_t system)
    {
        ParticleSystem* ps = ParticleSystem_Get(system);
        return ps != nullptr ? static_cast<int32_t>((ps->*List).Take()) : -1;
    }
    // A negative id must stop here, because the cast would turn -1 into the largest size_t. Other
    // ids go to the table's Free as they are.
    static void Destroy(int32_t system, int32_t id)
    {
        ParticleSystem* ps = ParticleSystem_Get(system);
        if (ps != nullptr && id >= 0)
            (ps->*List).Free(static_cast<size_t>(id));
    }
    // Empties one kind only; the system's other parts, its particles and its settings stay.
    static void DestroyAll(int32_t system)
    {
        if (ParticleSystem* ps = ParticleSystem_Get(system))
            (ps->*List).Clear();
    }
    static bool Exists(int32_t system, int32_t id) { return Find(system, id) != nullptr; }
    // Puts the part back to the defaults of its record while its id stays taken.
    static void Clear(int32_t system, int32_t id)
    {
        if (Part* part = Find(system, id)) {
            *part = Part{};
            // A default record has inUse 0. Without this line Find would no longer see the part,
            // although its slot was never given back to the table.
            part->inUse = 1;
        }
    }
};

using Emitters = Parts<ParticleEmitter, &ParticleSystem::emitters>;
using Attractors = Parts<ParticleAttractor, &ParticleSystem::attractors>;
using Destroyers = Parts<ParticleDestroyer, &ParticleSystem::destroyers>;
using Deflectors = Parts<ParticleDeflector, &ParticleSystem::deflectors>;
using Changers = Parts<ParticleChanger, &ParticleSystem::changers>;

// A template because the region kinds share field names but no base type. The bounds are stored as
// given, without sorting them.
template <typename Part> void SetRegion(Part* part, float xmin, float xmax, float ymin, float ymax)
{
    part->xMin = xmin;
    part->xMax = xmax;
    part->yMin = ymin;
    part->yMax = ymax;
}

}  // namespace

// The management operations of each kind.
#define PARTICLE_PART_OPERATIONS(Prefix, Kind)                                                                         \
    int32_t Prefix##_Create(int32_t system)                                                                            \
    {                                                                                                                  \
        return Kind::Create(system);                                                                                   \
    }                                                                                                                  \
    void Prefix##_Destroy(int32_t system, int32_t id)                                                                  \
    {                                                                                                                  \
        Kind::Destroy(system, id);                                                                                     \
    }                                                                                                                  \
    void Prefix##_DestroyAll(int32_t system)                                                                           \
    {                                                                                                                  \
        Kind::DestroyAll(system);                                                                                      \
    }                                                                                                                  \
    bool Prefix##_Exists(int32_t system, int32_t id)                                                                   \
    {                                                                                                                  \
        return Kind::Exists(system, id);                                                                               \
    }                                                                                                                  \
    void Prefix##_Clear(int32_t system, int32_t id)                                                                    \
    {                                                                                                                  \
        Kind::Clear(system, id);                                                                                       \
    }

// Each line defines five functions and takes no semicolon. A new kind needs its alias above and a
// line here.
PARTICLE_PART_OPERATIONS(ParticleEmitter, Emitters)
PARTICLE_PART_OPERATIONS(ParticleAttractor, Attractors)
PARTICLE_PART_OPERATIONS(ParticleDestroyer, Destroyers)
PARTICLE_PART_OPERATIONS(ParticleDeflector, Deflectors)
PARTICLE_PART_OPERATIONS(ParticleChanger, Changers)

#undef PARTICLE_PART_OPERATIONS

void ParticleEmitter_SetRegion(int32_t system, int32_t emitter, float xmin, float xmax, float ymin, float ymax,
                               int32_t shape, int32_t distribution)
{
    // Shape and distribution are stored unchecked. In a burst, an unknown shape fills the whole
    // rectangle and an unknown distribution counts as linear.
    if (ParticleEmitter* e = Emitters::Find(system, emitter)) {
        SetRegion(e, xmin, xmax, ymin, ymax);
        e->shape = shape;
        e->distribution = distribution;
    }
}

// Only records the type and number; no particle is made by this call, and the type need not exist
// yet.
void ParticleEmitter_Stream(int32_t system, int32_t emitter, int32_t type, int32_t number)
{
    if (ParticleEmitter* e = Emitters::Find(system, emitter)) {
        e->streamType = type;
        e->streamNumber = number;
    }
}

void ParticleAttractor_SetPosition(int32_t system, int32_t attractor, float x, float y)
{
    if (ParticleAttractor* a = Attractors::Find(system, attractor)) {
        a->x = x;
        a->y = y;
    }
}

// Replaces all four values together. A new attractor is additive until this call says otherwise.
void ParticleAttractor_SetForce(int32_t system, int32_t attractor, float force, float distance, int32_t kind,
                                bool additive)
{
    if (ParticleAttractor* a = Attractors::Find(system, attractor)) {
        a->force = force;
        a->distance = distance;
        a->kind = kind;
        a->additive = additive ? 1 : 0;
    }
}

void ParticleDestroyer_SetRegion(int32_t system, int32_t destroyer, float xmin, float xmax, float ymin, float ymax,
                                 int32_t shape)
{
    if (ParticleDestroyer* d = Destroyers::Find(system, destroyer)) {
        SetRegion(d, xmin, xmax, ymin, ymax);
        d->shape = shape;
    }
}

// Unlike the other regions this one has no shape to choose.
void ParticleDeflector_SetRegion(int32_t system, int32_t deflector, float xmin, float xmax, float ymin, float ymax)
{
    if (ParticleDeflector* d = Deflectors::Find(system, deflector))
        SetRegion(d, xmin, xmax, ymin, ymax);
}

void ParticleDeflector_SetKind(int32_t system, int32_t deflector, int32_t kind)
{
    if (ParticleDeflector* d = Deflectors::Find(system, deflector))
        d->kind = kind;
}

// Leaves region and kind alone; friction is 0 until set.
void ParticleDeflector_SetFriction(int32_t system, int32_t deflector, float friction)
{
    if (ParticleDeflector* d = Deflectors::Find(system, deflector))
        d->friction = friction;
}

void ParticleChanger_SetRegion(int32_t system, int32_t changer, float xmin, float xmax, float ymin, float ymax,
                               int32_t shape)
{
    if (ParticleChanger* c = Changers::Find(system, changer)) {
        SetRegion(c, xmin, xmax, ymin, ymax);
        c->shape = shape;
    }
}

// The type ids are not looked up, so they may be set before the types exist. Both are -1, which is
// no valid type id, until this call.
void ParticleChanger_SetTypes(int32_t system, int32_t changer, int32_t fromType, int32_t toType)
{
    if (ParticleChanger* c = Changers::Find(system, changer)) {
        c->fromType = fromType;
        c->toType = toType;
    }
}

// Independent of the region and the types, so the three changer setters may come in any order.
void ParticleChanger_SetKind(int32_t system, int32_t changer, int32_t kind)
{
    if (ParticleChanger* c = Changers::Find(system, changer))
        c->kind = kind;
}
