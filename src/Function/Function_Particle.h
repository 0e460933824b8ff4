// The builtins of the "Particle.." family: particle types, systems, particles, the parts of a
// system (emitters, attractors, destroyers, deflectors, changers) and the effects. Each is a thin
// wrapper over one operation of the particle module; bad ids do nothing and answer the default (0,
// or -1 for the part creators). Registered in their fixed order by InitParticleFunctions
// (Function_ParticleRegister.cpp); the "_colour" spellings and the short aliases share handlers.
// Ids, counts, shapes, kinds, lives and colours are rounded (halves to even), flags are true at
// 0.5 and above, other numbers reach the module as floats.
#pragma once

#include "Function/Function_Args.h"

// Types.
FUNCTION_BUILTIN(F_PartTypeCreate);
FUNCTION_BUILTIN(F_PartTypeDestroy);
FUNCTION_BUILTIN(F_PartTypeClear);
FUNCTION_BUILTIN(F_PartTypeExists);
FUNCTION_BUILTIN(F_PartTypeShape);
FUNCTION_BUILTIN(F_PartTypeSprite);
FUNCTION_BUILTIN(F_PartTypeSize);
FUNCTION_BUILTIN(F_PartTypeScale);
FUNCTION_BUILTIN(F_PartTypeLife);
FUNCTION_BUILTIN(F_PartTypeStep);
FUNCTION_BUILTIN(F_PartTypeDeath);
FUNCTION_BUILTIN(F_PartTypeSpeed);
FUNCTION_BUILTIN(F_PartTypeDirection);
FUNCTION_BUILTIN(F_PartTypeOrientation);
FUNCTION_BUILTIN(F_PartTypeGravity);
FUNCTION_BUILTIN(F_PartTypeColorMix);
FUNCTION_BUILTIN(F_PartTypeColorRgb);
FUNCTION_BUILTIN(F_PartTypeColorHsv);
FUNCTION_BUILTIN(F_PartTypeColor1);
FUNCTION_BUILTIN(F_PartTypeColor2);
FUNCTION_BUILTIN(F_PartTypeColor3);
FUNCTION_BUILTIN(F_PartTypeAlpha1);
FUNCTION_BUILTIN(F_PartTypeAlpha2);
FUNCTION_BUILTIN(F_PartTypeAlpha3);
FUNCTION_BUILTIN(F_PartTypeBlend);

// Systems and their particles.
FUNCTION_BUILTIN(F_PartSystemCreate);
FUNCTION_BUILTIN(F_PartSystemDestroy);
FUNCTION_BUILTIN(F_PartSystemClear);
FUNCTION_BUILTIN(F_PartSystemExists);
FUNCTION_BUILTIN(F_PartSystemDrawOrder);
FUNCTION_BUILTIN(F_PartSystemDepth);
FUNCTION_BUILTIN(F_PartSystemPosition);
FUNCTION_BUILTIN(F_PartSystemAutomaticUpdate);
FUNCTION_BUILTIN(F_PartSystemAutomaticDraw);
FUNCTION_BUILTIN(F_PartSystemUpdate);
FUNCTION_BUILTIN(F_PartSystemDrawit);
FUNCTION_BUILTIN(F_PartParticlesCreate);
FUNCTION_BUILTIN(F_PartParticlesCreateColor);
FUNCTION_BUILTIN(F_PartParticlesClear);
FUNCTION_BUILTIN(F_PartParticlesCount);

// The parts of a system: five management builtins per kind, then the kind's setters.
#define FUNCTION_PARTICLE_PART_BUILTINS(Kind)                                                                          \
    FUNCTION_BUILTIN(F_Part##Kind##Create);                                                                            \
    FUNCTION_BUILTIN(F_Part##Kind##Destroy);                                                                           \
    FUNCTION_BUILTIN(F_Part##Kind##DestroyAll);                                                                        \
    FUNCTION_BUILTIN(F_Part##Kind##Exists);                                                                            \
    FUNCTION_BUILTIN(F_Part##Kind##Clear)
FUNCTION_PARTICLE_PART_BUILTINS(Emitter);
FUNCTION_PARTICLE_PART_BUILTINS(Attractor);
FUNCTION_PARTICLE_PART_BUILTINS(Destroyer);
FUNCTION_PARTICLE_PART_BUILTINS(Deflector);
FUNCTION_PARTICLE_PART_BUILTINS(Changer);
#undef FUNCTION_PARTICLE_PART_BUILTINS
FUNCTION_BUILTIN(F_PartEmitterRegion);
FUNCTION_BUILTIN(F_PartEmitterBurst);
FUNCTION_BUILTIN(F_PartEmitterStream);
FUNCTION_BUILTIN(F_PartAttractorPosition);
FUNCTION_BUILTIN(F_PartAttractorForce);
FUNCTION_BUILTIN(F_PartDestroyerRegion);
FUNCTION_BUILTIN(F_PartDeflectorRegion);
FUNCTION_BUILTIN(F_PartDeflectorKind);
FUNCTION_BUILTIN(F_PartDeflectorFriction);
FUNCTION_BUILTIN(F_PartChangerRegion);
FUNCTION_BUILTIN(F_PartChangerKind);
FUNCTION_BUILTIN(F_PartChangerTypes);

// Effects.
FUNCTION_BUILTIN(F_EffectCreateBelow);
FUNCTION_BUILTIN(F_EffectCreateAbove);
FUNCTION_BUILTIN(F_EffectClear);
