// The particle actions: one particle system of their own, made when first needed, with 16 type
// slots and 16 emitter slots that the actions' type and emitter numbers name. A number outside
// 0..15 names no slot and the action does nothing. A slot whose type or emitter was destroyed by
// other code (part_type_destroy, part_system_destroy) counts as empty.
#include "Code/Code_Error.h"
#include "Function/Function_Action.h"
#include "Function/Function_ActionScore.h"
#include "Function/Function_GraphicsArgs.h"
#include "Particle/Particle_Main.h"

namespace {

constexpr int32_t kEmptySlot = -1;
constexpr int32_t kLinearDistribution = 0;

struct ActionParticles {
    int32_t system = kEmptySlot;
    int32_t types[kActionParticleSlots];
    int32_t emitters[kActionParticleSlots];
};
ActionParticles s_particles;

bool InParticleSlotRange(int32_t n)
{
    return n >= 0 && n < kActionParticleSlots;
}

// Argument i as a slot number; false when it names no slot.
bool ParticleSlotArg(const ScriptValue* args, int32_t i, int32_t* n)
{
    *n = Graphic_Int(args, i);
    return InParticleSlotRange(*n);
}

void EmptyParticleSlots()
{
    for (int32_t n = 0; n < kActionParticleSlots; ++n) {
        s_particles.types[n] = kEmptySlot;
        s_particles.emitters[n] = kEmptySlot;
    }
}

// The system, made first when there is none.
int32_t NeededParticleSystem()
{
    if (!ParticleSystem_Exists(s_particles.system))
        s_particles.system = ParticleSystem_Create();
    return s_particles.system;
}

// The type of slot n, or -1 when the slot is empty.
int32_t SlotType(int32_t n)
{
    const int32_t type = s_particles.types[n];
    return type != kEmptySlot && ParticleType_Exists(type) ? type : kEmptySlot;
}

// The emitter of slot n, or -1 when the slot is empty.
int32_t SlotEmitter(int32_t n)
{
    const int32_t emitter = s_particles.emitters[n];
    return emitter != kEmptySlot && ParticleEmitter_Exists(s_particles.system, emitter) ? emitter : kEmptySlot;
}

// The type slot set-up of every type action: the system and the slot's type, each made when
// missing. -1 when argument 0 names no slot.
int32_t TypeForArg(const ScriptValue* args)
{
    int32_t n = 0;
    if (!ParticleSlotArg(args, 0, &n))
        return kEmptySlot;
    NeededParticleSystem();
    if (SlotType(n) == kEmptySlot)
        s_particles.types[n] = ParticleType_Create();
    return s_particles.types[n];
}

// The emitter of argument 0 and the type of argument 1 for a burst or a stream; false after the
// report when the emitter slot is empty, false silently when a number names no slot.
bool EmitterAndType(const ScriptValue* args, int32_t* emitter, int32_t* type)
{
    int32_t e = 0, t = 0;
    if (!ParticleSlotArg(args, 0, &e) || !ParticleSlotArg(args, 1, &t))
        return false;
    *emitter = SlotEmitter(e);
    if (*emitter == kEmptySlot) {
        Error_ShowAction("The particle emitter must first be created.", false);
        return false;
    }
    *type = SlotType(t);
    return true;
}

}  // namespace

void Action_ResetParticleSlots()
{
    s_particles.system = kEmptySlot;
    EmptyParticleSlots();
}

int32_t Action_ParticleSystem()
{
    return s_particles.system;
}

int32_t Action_ParticleTypeSlot(int32_t n)
{
    return InParticleSlotRange(n) ? s_particles.types[n] : kEmptySlot;
}

int32_t Action_ParticleEmitterSlot(int32_t n)
{
    return InParticleSlotRange(n) ? s_particles.emitters[n] : kEmptySlot;
}

// (depth): the system made when missing, then emptied and every slot emptied; types made earlier
// stay in the type table.
FUNCTION_BUILTIN(F_ActionPartsystCreate)
{
    const int32_t system = NeededParticleSystem();
    ParticleSystem_Clear(system);
    ParticleSystem_SetDepth(system, static_cast<float>(Graphic_Int(args, 0)));
    EmptyParticleSlots();
}

FUNCTION_BUILTIN(F_ActionPartsystDestroy)
{
    if (s_particles.system == kEmptySlot)
        return;
    ParticleSystem_Destroy(s_particles.system);
    s_particles.system = kEmptySlot;
}

FUNCTION_BUILTIN(F_ActionPartsystClear)
{
    if (s_particles.system != kEmptySlot)
        ParticleSystem_ClearParticles(s_particles.system);
}

// (type, shape, size min, size max, colour start, colour end).
FUNCTION_BUILTIN(F_ActionParttypeCreateOld)
{
    const int32_t type = TypeForArg(args);
    if (type == kEmptySlot)
        return;
    ParticleType_SetShape(type, Graphic_Int(args, 1));
    ParticleType_SetSize(type, Graphic_Float(args, 2), Graphic_Float(args, 3), 0.0f, 0.0f);
    ParticleType_SetColour2(type, Graphic_Colour(args, 4), Graphic_Colour(args, 5));
}

// (type, shape, sprite, size min, size max, size increase): the sprite animated, not stretched.
FUNCTION_BUILTIN(F_ActionParttypeCreate)
{
    const int32_t type = TypeForArg(args);
    if (type == kEmptySlot)
        return;
    ParticleType_SetShape(type, Graphic_Int(args, 1));
    ParticleType_SetSprite(type, Graphic_Int(args, 2), true, false, false);
    ParticleType_SetSize(type, Graphic_Float(args, 3), Graphic_Float(args, 4), Graphic_Float(args, 5), 0.0f);
}

// (type, changing, colour 1, colour 2, alpha start, alpha end): changing over the life, or (0) a
// random mix of the two colours.
FUNCTION_BUILTIN(F_ActionParttypeColor)
{
    const int32_t type = TypeForArg(args);
    if (type == kEmptySlot)
        return;
    const uint32_t first = Graphic_Colour(args, 2), second = Graphic_Colour(args, 3);
    if (Graphic_Int(args, 1) != 0)
        ParticleType_SetColour2(type, first, second);
    else
        ParticleType_SetColourMix(type, first, second);
    ParticleType_SetAlpha2(type, Graphic_Float(args, 4), Graphic_Float(args, 5));
}

FUNCTION_BUILTIN(F_ActionParttypeLife)
{
    const int32_t type = TypeForArg(args);
    if (type != kEmptySlot)
        ParticleType_SetLife(type, Graphic_Int(args, 1), Graphic_Int(args, 2));
}

// (type, speed min, speed max, direction min, direction max, friction).
FUNCTION_BUILTIN(F_ActionParttypeSpeed)
{
    const int32_t type = TypeForArg(args);
    if (type == kEmptySlot)
        return;
    ParticleType_SetSpeed(type, Graphic_Float(args, 1), Graphic_Float(args, 2), -Graphic_Float(args, 5), 0.0f);
    ParticleType_SetDirection(type, Graphic_Float(args, 3), Graphic_Float(args, 4), 0.0f, 0.0f);
}

// (type, amount, direction).
FUNCTION_BUILTIN(F_ActionParttypeGravity)
{
    const int32_t type = TypeForArg(args);
    if (type != kEmptySlot)
        ParticleType_SetGravity(type, Graphic_Float(args, 1), Graphic_Float(args, 2));
}

// (type, step type, step count, death type, death count): an empty slot passes no type (-1).
FUNCTION_BUILTIN(F_ActionParttypeSecondary)
{
    int32_t step = 0, death = 0;
    if (!ParticleSlotArg(args, 1, &step) || !ParticleSlotArg(args, 3, &death))
        return;
    const int32_t type = TypeForArg(args);
    if (type == kEmptySlot)
        return;
    ParticleType_SetStep(type, Graphic_Int(args, 2), SlotType(step));
    ParticleType_SetDeath(type, Graphic_Int(args, 4), SlotType(death));
}

// (emitter, shape, x min, x max, y min, y max): the system and the slot's emitter, each made when
// missing, then the region with a linear distribution.
FUNCTION_BUILTIN(F_ActionPartemitCreate)
{
    int32_t n = 0;
    if (!ParticleSlotArg(args, 0, &n))
        return;
    const int32_t system = NeededParticleSystem();
    if (SlotEmitter(n) == kEmptySlot)
        s_particles.emitters[n] = ParticleEmitter_Create(system);
    ParticleEmitter_SetRegion(system, s_particles.emitters[n], Graphic_Float(args, 2), Graphic_Float(args, 3),
                              Graphic_Float(args, 4), Graphic_Float(args, 5), Graphic_Int(args, 1),
                              kLinearDistribution);
}

FUNCTION_BUILTIN(F_ActionPartemitDestroy)
{
    int32_t n = 0;
    if (!ParticleSlotArg(args, 0, &n) || s_particles.emitters[n] == kEmptySlot)
        return;
    ParticleEmitter_Destroy(s_particles.system, s_particles.emitters[n]);
    s_particles.emitters[n] = kEmptySlot;
}

// (emitter, type, number).
FUNCTION_BUILTIN(F_ActionPartemitBurst)
{
    int32_t emitter = kEmptySlot, type = kEmptySlot;
    if (EmitterAndType(args, &emitter, &type))
        ParticleEmitter_Burst(s_particles.system, emitter, type, Graphic_Int(args, 2));
}

// (emitter, type, number per step).
FUNCTION_BUILTIN(F_ActionPartemitStream)
{
    int32_t emitter = kEmptySlot, type = kEmptySlot;
    if (EmitterAndType(args, &emitter, &type))
        ParticleEmitter_Stream(s_particles.system, emitter, type, Graphic_Int(args, 2));
}
