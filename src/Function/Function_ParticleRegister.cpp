// Registration of the "Particle.." family in its fixed order, each builtin with its argument
// count: 90 names for 80 handlers.
#include "Code/Code_Function.h"
#include "Function/Function_Particle.h"
#include "Function/Function_DataInterface.h"

namespace {

// One row of the table: a script name, the function that runs for it and the number of arguments.
// It holds only plain values, which lets the whole table be a compile-time constant.
struct ParticleBuiltin {
    // Points at a string literal, which lives as long as the program, so nothing has to free it.
    const char* name;
    // Several rows may hold the same handler. A handler receives no name, so it cannot tell which
    // spelling the script used.
    BuiltinHandler handler;
    // Must cover the highest argument the handler reads, because the part handlers index args
    // without looking at argc. For example, part_emitter_region reads up to args[7] and so has 8.
    int32_t argCount;
};

// Rows are registered from top to bottom, so inserting or moving one shifts the position of those
// after it. Aliases repeat the handler and must repeat its count: part_type_color3,
// part_type_color, part_type_colour3 and part_type_colour all run F_PartTypeColor3 with 4. Ten
// such extra names over 80 handlers make the 90 rows.
constexpr ParticleBuiltin kParticleBuiltins[] = {
    // Types.
    {"part_type_create", F_PartTypeCreate, 0},
    {"part_type_destroy", F_PartTypeDestroy, 1},
    {"part_type_clear", F_PartTypeClear, 1},
    {"part_type_exists", F_PartTypeExists, 1},
    {"part_type_shape", F_PartTypeShape, 2},
    {"part_type_sprite", F_PartTypeSprite, 5},
    {"part_type_size", F_PartTypeSize, 5},
    {"part_type_scale", F_PartTypeScale, 3},
    {"part_type_life", F_PartTypeLife, 3},
    {"part_type_step", F_PartTypeStep, 3},
    {"part_type_death", F_PartTypeDeath, 3},
    {"part_type_speed", F_PartTypeSpeed, 5},
    {"part_type_direction", F_PartTypeDirection, 5},
    {"part_type_orientation", F_PartTypeOrientation, 6},
    {"part_type_gravity", F_PartTypeGravity, 3},
    {"part_type_color_mix", F_PartTypeColorMix, 3},
    {"part_type_colour_mix", F_PartTypeColorMix, 3},
    {"part_type_color_rgb", F_PartTypeColorRgb, 7},
    {"part_type_colour_rgb", F_PartTypeColorRgb, 7},
    {"part_type_color_hsv", F_PartTypeColorHsv, 7},
    {"part_type_colour_hsv", F_PartTypeColorHsv, 7},
    {"part_type_color1", F_PartTypeColor1, 2},
    {"part_type_colour1", F_PartTypeColor1, 2},
    {"part_type_color2", F_PartTypeColor2, 3},
    {"part_type_colour2", F_PartTypeColor2, 3},
    {"part_type_color3", F_PartTypeColor3, 4},
    {"part_type_color", F_PartTypeColor3, 4},
    {"part_type_colour3", F_PartTypeColor3, 4},
    {"part_type_colour", F_PartTypeColor3, 4},
    {"part_type_alpha1", F_PartTypeAlpha1, 2},
    {"part_type_alpha2", F_PartTypeAlpha2, 3},
    {"part_type_alpha3", F_PartTypeAlpha3, 4},
    {"part_type_alpha", F_PartTypeAlpha3, 4},
    {"part_type_blend", F_PartTypeBlend, 2},
    // Systems.
    {"part_system_create", F_PartSystemCreate, 0},
    {"part_system_destroy", F_PartSystemDestroy, 1},
    {"part_system_clear", F_PartSystemClear, 1},
    {"part_system_exists", F_PartSystemExists, 1},
    {"part_system_draw_order", F_PartSystemDrawOrder, 2},
    {"part_system_depth", F_PartSystemDepth, 2},
    {"part_system_position", F_PartSystemPosition, 3},
    {"part_system_automatic_update", F_PartSystemAutomaticUpdate, 2},
    {"part_system_automatic_draw", F_PartSystemAutomaticDraw, 2},
    {"part_system_update", F_PartSystemUpdate, 1},
    {"part_system_drawit", F_PartSystemDrawit, 1},
    // Particles.
    {"part_particles_create", F_PartParticlesCreate, 5},
    {"part_particles_create_color", F_PartParticlesCreateColor, 6},
    {"part_particles_create_colour", F_PartParticlesCreateColor, 6},
    {"part_particles_clear", F_PartParticlesClear, 1},
    {"part_particles_count", F_PartParticlesCount, 1},
    // Emitters.
    {"part_emitter_create", F_PartEmitterCreate, 1},
    {"part_emitter_destroy", F_PartEmitterDestroy, 2},
    {"part_emitter_destroy_all", F_PartEmitterDestroyAll, 1},
    {"part_emitter_exists", F_PartEmitterExists, 2},
    {"part_emitter_clear", F_PartEmitterClear, 2},
    {"part_emitter_region", F_PartEmitterRegion, 8},
    {"part_emitter_burst", F_PartEmitterBurst, 4},
    {"part_emitter_stream", F_PartEmitterStream, 4},
    // Attractors.
    {"part_attractor_create", F_PartAttractorCreate, 1},
    {"part_attractor_destroy", F_PartAttractorDestroy, 2},
    {"part_attractor_destroy_all", F_PartAttractorDestroyAll, 1},
    {"part_attractor_exists", F_PartAttractorExists, 2},
    {"part_attractor_clear", F_PartAttractorClear, 2},
    {"part_attractor_position", F_PartAttractorPosition, 4},
    {"part_attractor_force", F_PartAttractorForce, 6},
    // Destroyers.
    {"part_destroyer_create", F_PartDestroyerCreate, 1},
    {"part_destroyer_destroy", F_PartDestroyerDestroy, 2},
    {"part_destroyer_destroy_all", F_PartDestroyerDestroyAll, 1},
    {"part_destroyer_exists", F_PartDestroyerExists, 2},
    {"part_destroyer_clear", F_PartDestroyerClear, 2},
    {"part_destroyer_region", F_PartDestroyerRegion, 7},
    // Deflectors.
    {"part_deflector_create", F_PartDeflectorCreate, 1},
    {"part_deflector_destroy", F_PartDeflectorDestroy, 2},
    {"part_deflector_destroy_all", F_PartDeflectorDestroyAll, 1},
    {"part_deflector_exists", F_PartDeflectorExists, 2},
    {"part_deflector_clear", F_PartDeflectorClear, 2},
    {"part_deflector_region", F_PartDeflectorRegion, 6},
    {"part_deflector_kind", F_PartDeflectorKind, 3},
    {"part_deflector_friction", F_PartDeflectorFriction, 3},
    // Changers.
    {"part_changer_create", F_PartChangerCreate, 1},
    {"part_changer_destroy", F_PartChangerDestroy, 2},
    {"part_changer_destroy_all", F_PartChangerDestroyAll, 1},
    {"part_changer_exists", F_PartChangerExists, 2},
    {"part_changer_clear", F_PartChangerClear, 2},
    {"part_changer_region", F_PartChangerRegion, 7},
    {"part_changer_kind", F_PartChangerKind, 3},
    {"part_changer_types", F_PartChangerTypes, 4},
    // Effects.
    {"effect_create_below", F_EffectCreateBelow, 5},
    {"effect_create_above", F_EffectCreateAbove, 5},
    {"effect_clear", F_EffectClear, 0},
};

// Dividing the table's size by that of one row gives the number of rows at compile time. Adding a
// row makes it 91 and stops the build until the number is changed on purpose. A wrong handler, a
// wrong count, a repeated name or a changed order goes unnoticed by this check.
static_assert(sizeof kParticleBuiltins / sizeof kParticleBuiltins[0] == 90, "the family registers 90 names");

}  // namespace

// Keeps no record of having run, so a second call would hand all 90 names to Code_Function_Add
// again.
void InitParticleFunctions()
{
    // Walking the array front to back is what turns the order of the rows into the order of
    // registration; sorting or grouping the table would change it. Rows are taken by reference,
    // and the name, handler and count go on unchanged.
    for (const ParticleBuiltin& builtin : kParticleBuiltins)
        Code_Function_Add(builtin.name, builtin.handler, builtin.argCount);
}
