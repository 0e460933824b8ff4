// The builtins of the parts of a particle system: the management builtins every kind shares, and
// the setters of each kind.
#include "Function/Function_GraphicsArgs.h"
#include "Function/Function_Particle.h"
#include "Particle/Particle_Main.h"

// Create (answers the id, -1 for a bad system), destroy, destroy all, exists (1 or 0) and clear.
#define FUNCTION_PARTICLE_PART_HANDLERS(Kind)                                                                          \
    void F_Part##Kind##Create(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)         \
    {                                                                                                                  \
        Function_SetReal(result, Particle##Kind##_Create(Graphic_Int(args, 0)));                                       \
    }                                                                                                                  \
    void F_Part##Kind##Destroy(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)               \
    {                                                                                                                  \
        Particle##Kind##_Destroy(Graphic_Int(args, 0), Graphic_Int(args, 1));                                          \
    }                                                                                                                  \
    void F_Part##Kind##DestroyAll(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)            \
    {                                                                                                                  \
        Particle##Kind##_DestroyAll(Graphic_Int(args, 0));                                                             \
    }                                                                                                                  \
    void F_Part##Kind##Exists(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)         \
    {                                                                                                                  \
        Function_SetReal(result, Particle##Kind##_Exists(Graphic_Int(args, 0), Graphic_Int(args, 1)) ? 1 : 0);         \
    }                                                                                                                  \
    void F_Part##Kind##Clear(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)                 \
    {                                                                                                                  \
        Particle##Kind##_Clear(Graphic_Int(args, 0), Graphic_Int(args, 1));                                            \
    }

// Each line expands to five complete function definitions, 25 in all, which is why no semicolon
// follows. The kind is pasted into both the builtin's name and the module's, so a new kind needs
// ParticleX_Create, _Destroy, _DestroyAll, _Exists and _Clear with matching spelling, plus
// declarations in the header and rows in the registration table. Create and DestroyAll read one
// argument, the other three read two.
FUNCTION_PARTICLE_PART_HANDLERS(Emitter)
FUNCTION_PARTICLE_PART_HANDLERS(Attractor)
FUNCTION_PARTICLE_PART_HANDLERS(Destroyer)
FUNCTION_PARTICLE_PART_HANDLERS(Deflector)
FUNCTION_PARTICLE_PART_HANDLERS(Changer)

#undef FUNCTION_PARTICLE_PART_HANDLERS

void F_PartEmitterRegion(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Reads args[0] to args[7] without consulting argc, so the registered count of 8 must not drop
    // below that. The system id comes first and the emitter id second, an order the setters of the
    // other kinds follow too. The four values in the middle stay floats, while the last two are
    // converted to integers.
    ParticleEmitter_SetRegion(Graphic_Int(args, 0), Graphic_Int(args, 1), Graphic_Float(args, 2),
                              Graphic_Float(args, 3), Graphic_Float(args, 4), Graphic_Float(args, 5),
                              Graphic_Int(args, 6), Graphic_Int(args, 7));
}

// Takes the same four integers as the stream builtin below; the module function called is the sole
// difference. Since they share one type, a swapped pair would still compile. A script call with
// (0, 2, 1, 50) arrives as system 0, emitter 2, then 1 and 50.
void F_PartEmitterBurst(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ParticleEmitter_Burst(Graphic_Int(args, 0), Graphic_Int(args, 1), Graphic_Int(args, 2), Graphic_Int(args, 3));
}

void F_PartEmitterStream(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Nothing is written to the result, as in the other setters here, so a script learns nothing
    // from the return value about a bad id.
    ParticleEmitter_Stream(Graphic_Int(args, 0), Graphic_Int(args, 1), Graphic_Int(args, 2), Graphic_Int(args, 3));
}

void F_PartAttractorPosition(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The two coordinates are passed as floats and keep their fraction, though a large value can
    // lose precision: 16777217 becomes 16777216.
    ParticleAttractor_SetPosition(Graphic_Int(args, 0), Graphic_Int(args, 1), Graphic_Float(args, 2),
                                  Graphic_Float(args, 3));
}

void F_PartAttractorForce(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Three conversions meet here: floats at 2 and 3, an integer at 4 and a flag at 5. By the
    // family's flag rule 0.5 counts as true and 0.4 as false, so reading the flag as an integer
    // instead would change what 0.5 means.
    ParticleAttractor_SetForce(Graphic_Int(args, 0), Graphic_Int(args, 1), Graphic_Float(args, 2),
                               Graphic_Float(args, 3), Graphic_Int(args, 4), Graphic_Flag(args, 5));
}

void F_PartDestroyerRegion(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Laid out like the emitter's region but with one integer after the four floats instead of
    // two, hence 7 arguments.
    ParticleDestroyer_SetRegion(Graphic_Int(args, 0), Graphic_Int(args, 1), Graphic_Float(args, 2),
                                Graphic_Float(args, 3), Graphic_Float(args, 4), Graphic_Float(args, 5),
                                Graphic_Int(args, 6));
}

void F_PartDeflectorRegion(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // No integer follows the four floats, so this region takes 6 arguments; reading args[6] as the
    // other regions do would go past what a script passes.
    ParticleDeflector_SetRegion(Graphic_Int(args, 0), Graphic_Int(args, 1), Graphic_Float(args, 2),
                                Graphic_Float(args, 3), Graphic_Float(args, 4), Graphic_Float(args, 5));
}

void F_PartDeflectorKind(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // All three are integers under the family's rounding, where a half goes to the even neighbour:
    // 0.5 gives 0 and 1.5 gives 2.
    ParticleDeflector_SetKind(Graphic_Int(args, 0), Graphic_Int(args, 1), Graphic_Int(args, 2));
}

void F_PartDeflectorFriction(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The third value must stay a float: converted like the kind above, a friction of 0.3 would
    // become 0.
    ParticleDeflector_SetFriction(Graphic_Int(args, 0), Graphic_Int(args, 1), Graphic_Float(args, 2));
}

void F_PartChangerRegion(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Same argument layout as the destroyer's region, so a change to one argument order is worth
    // checking against the other.
    ParticleChanger_SetRegion(Graphic_Int(args, 0), Graphic_Int(args, 1), Graphic_Float(args, 2),
                              Graphic_Float(args, 3), Graphic_Float(args, 4), Graphic_Float(args, 5),
                              Graphic_Int(args, 6));
}

void F_PartChangerKind(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Differs from the deflector's kind setter only in the module called; the kind number is
    // passed on without a range check here.
    ParticleChanger_SetKind(Graphic_Int(args, 0), Graphic_Int(args, 1), Graphic_Int(args, 2));
}

void F_PartChangerTypes(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The last two are both particle type ids and go on in script order. Exchanging them would
    // compile and silently reverse their roles.
    ParticleChanger_SetTypes(Graphic_Int(args, 0), Graphic_Int(args, 1), Graphic_Int(args, 2), Graphic_Int(args, 3));
}
