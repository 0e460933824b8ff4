// The particle builtins of the physics family: single particles, region deletes, flags, drawing,
// the count and the data records.
#include <algorithm>
#include <cstdio>

#include "Buffer/Buffer_Table.h"
#include "Function/Function_Data_Structures_Call.h"
#include "Function/Function_Game.h"
#include "Function/Function_Physics.h"
#include "Function/Function_PhysicsParticle.h"
#include "Graphics/Graphics_Interface.h"
#include "Physics/Particle/Physics_ParticleShape.h"
#include "Physics/Physics_Fixture.h"
#include "Physics/Physics_World.h"
#include "Support/Support_DSList.h"
#include "Support/Support_DSListTable.h"

// Turns script calls about particles into calls on the current physics world. Each builtin first
// goes through PhysicsParticle_Start, which checks the arguments, puts a default in the result and
// returns the world, or null when the builtin must stop. The builtin then rounds, truncates or
// narrows the doubles it was given and passes them to the world, overwriting the default only when
// it has a value to answer. Failures are reported at the point where they are found, so a caller
// that gets null just returns.
CPhysicsWorld* PhysicsParticle_Start(ScriptValue* result, int32_t argc, const ScriptValue* args, int32_t count,
                                     double* values, double fallback, uint32_t finite, const char* shown)
{
    if (!Function_NumberArgs(argc, args, count, values))
        return nullptr;
    // The default goes in before the world and finite checks, so a failure in either still leaves
    // a defined answer. Only a failed argument check, above, leaves the result untouched.
    Function_SetReal(result, fallback);
    CPhysicsWorld* world = PhysicsFunction_World();
    if (world == nullptr) {
        char prefix[96];
        // Without `shown` the prefix is the running builtin's own name; snprintf cuts a longer one
        // to 95 characters and a terminator.
        std::snprintf(prefix, sizeof prefix, "%s()", shown != nullptr ? shown : Function_Name());
        PhysicsFunction_ReportAfter(prefix, kPhysicsNoWorld);
        return nullptr;
    }
    for (int32_t i = 0; i < count; ++i) {
        // The shift binds tighter than the &, so this tests bit i of the mask. Checking one
        // argument at a time makes the loop stop at the first bad one, giving one report even when
        // several are not finite.
        if ((finite >> i & 1u) != 0 && !PhysicsFunction_Finite(values, i, 1))
            return nullptr;
    }
    return world;
}

IBuffer* PhysicsParticle_Buffer(double id)
{
    IBuffer* buffer = Buffer_Get(Game_Round(id));
    if (buffer == nullptr)
        PhysicsFunction_Report("Illegal Buffer Index");
    return buffer;
}

uint32_t PhysicsParticle_Flags(double value)
{
    // Truncation drops the fraction, so 3.9 gives 3, and -1 becomes a word with all 32 bits set.
    return static_cast<uint32_t>(Game_Trunc(value));
}

namespace {

// A colour word argument, rounded.
uint32_t ColourWord(double value)
{
    // Unlike a flag word, 255.7 becomes 256 here, not 255.
    return static_cast<uint32_t>(Game_Round(value));
}

}  // namespace

// (flags, x, y, x velocity, y velocity, colour, alpha, category): the new particle's index.
FUNCTION_BUILTIN(F_PhysicsParticleCreate)
{
    double v[8];
    // The mask is 0x1E | 0x40 = 0x5E: position, velocity and alpha must be finite, while flags,
    // colour and category are not checked for it.
    CPhysicsWorld* world =
        PhysicsParticle_Start(result, argc, args, 8, v, -1, PhysicsParticle_Args(1, 4) | PhysicsParticle_Args(6, 1));
    if (world == nullptr)
        return;
    // Positions and velocities are narrowed to float, but the alpha is handed over as the double
    // it was read as.
    const int32_t index = world->CreateParticle(PhysicsParticle_Flags(v[0]), Game_Float(v[1]), Game_Float(v[2]),
                                                Game_Float(v[3]), Game_Float(v[4]), ColourWord(v[5]), v[6],
                                                Game_Round(v[7]));
    Function_SetReal(result, index);
}

FUNCTION_BUILTIN(F_PhysicsParticleDelete)
{
    double v[1];
    // Nothing replaces the default, so the script gets 0 whether the world was there or not.
    if (CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 1, v))
        world->DeleteParticle(Game_Round(v[0]));
}

FUNCTION_BUILTIN(F_PhysicsParticleDeleteRegionCircle)
{
    double v[3];
    // Mask 7: all three values must be finite before the world is asked to delete anything.
    if (CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 3, v, 0, PhysicsParticle_Args(0, 3)))
        world->DeleteParticleRegionCircle(Game_Float(v[0]), Game_Float(v[1]), Game_Float(v[2]));
}

FUNCTION_BUILTIN(F_PhysicsParticleDeleteRegionBox)
{
    double v[4];
    if (CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 4, v, 0, PhysicsParticle_Args(0, 4)))
        world->DeleteParticleRegionBox(Game_Float(v[0]), Game_Float(v[1]), Game_Float(v[2]), Game_Float(v[3]));
}

// (list): the points are the pairs (value 2i, value 2i + 1) of a ds_list, an odd last value left
// out; the world takes the first 8.
FUNCTION_BUILTIN(F_PhysicsParticleDeleteRegionPoly)
{
    double v[1];
    CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 1, v);
    if (world == nullptr)
        return;
    // The list is looked up only after the world is known to exist, so without a world the
    // missing-world report comes first and a bad list id is not mentioned.
    const CDS_List* list = Ds_ListTable().Get(Game_Round(v[0]));
    if (list == nullptr) {
        PhysicsFunction_Report(kDsNoSuchIndex);
        return;
    }
    PhysicsPoint points[kParticlePolygonMax];
    // Whole pairs only, capped to the array above: 5 values give 2 points, 19 give 9 pairs cut to
    // 8, and an empty list gives 0 points, with the world still called.
    const int32_t count = std::min(list->Size() / 2, kParticlePolygonMax);
    for (int32_t i = 0; i < count; ++i) {
        points[i] = {Game_Float(Value_NumberAsReal(list->Get(2 * i))),
                     Game_Float(Value_NumberAsReal(list->Get(2 * i + 1)))};
    }
    world->DeleteParticleRegionPoly(points, count);
}

FUNCTION_BUILTIN(F_PhysicsParticleSetFlags)
{
    double v[2];
    // The particle index is rounded but the flags are truncated: (2.6, 2.6) addresses particle 3
    // with flags 2.
    if (CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 2, v))
        world->SetParticleFlags(Game_Round(v[0]), PhysicsParticle_Flags(v[1]));
}

FUNCTION_BUILTIN(F_PhysicsParticleSetCategoryFlags)
{
    double v[2];
    if (CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 2, v))
        world->SetParticleCategoryFlags(Game_Round(v[0]), PhysicsParticle_Flags(v[1]));
}

// (type mask, category, sprite, subimage): nothing, silently, for a sprite that does not exist.
FUNCTION_BUILTIN(F_PhysicsParticleDraw)
{
    double v[4];
    // The no-world report uses this name, not the registered physics_particle_draw; the extended
    // draw below shares it.
    CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 4, v, 0, 0, "physics_particles_draw");
    // The sprite id is rounded the same way for the test and for the call, so the sprite checked
    // is the one drawn.
    if (world != nullptr && Sprite_Get(Game_Round(v[2])) != nullptr)
        world->DrawParticles(PhysicsParticle_Flags(v[0]), Game_Round(v[1]), Game_Round(v[2]), Game_Round(v[3]));
}

// (type mask, category, sprite, subimage, x scale, y scale, angle in degrees, colour, alpha).
FUNCTION_BUILTIN(F_PhysicsParticleDrawExt)
{
    double v[9];
    // Bits 4 to 6 and 8, or 0x170: both scales, the angle and the alpha. The colour at 7 lies
    // between them and is left out, hence two ranges.
    const uint32_t finite = PhysicsParticle_Args(4, 3) | PhysicsParticle_Args(8, 1);
    CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 9, v, 0, finite, "physics_particles_draw");
    if (world == nullptr || Sprite_Get(Game_Round(v[2])) == nullptr)
        return;
    // The angle is turned into radians in double and narrowed afterwards: 90 becomes about 1.5708.
    world->DrawParticlesExt(PhysicsParticle_Flags(v[0]), Game_Round(v[1]), Game_Round(v[2]), Game_Round(v[3]),
                            Game_Float(v[4]), Game_Float(v[5]), Game_Float(v[6] * PHYSICS_PI / 180),
                            ColourWord(v[7]), v[8]);
}

FUNCTION_BUILTIN(F_PhysicsParticleCount)
{
    // No arguments are read, but an array needs at least one element, and the start function wants
    // a pointer.
    double v[1];
    // An existing world with no particles answers 0, which a script can tell from the -1 for no
    // world.
    if (CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 0, v, -1))
        Function_SetReal(result, world->Particles().Count());
}

// The data builtins answer -1 whether they wrote or not.
FUNCTION_BUILTIN(F_PhysicsParticleGetData)
{
    double v[2];
    CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 2, v, -1, 0, "physics_particle_data");
    if (world == nullptr)
        return;
    // The buffer is looked up only once there is a world; a bad id is reported and the -1 stays.
    if (IBuffer* buffer = PhysicsParticle_Buffer(v[0]))
        world->GetParticleData(buffer, static_cast<uint32_t>(Game_Round(v[1])));
}

FUNCTION_BUILTIN(F_PhysicsParticleGetDataParticle)
{
    double v[3];
    CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 3, v, -1);
    if (world == nullptr)
        return;
    // The particle index comes first here, so the buffer id is argument 1 and the last argument is
    // argument 2.
    if (IBuffer* buffer = PhysicsParticle_Buffer(v[1]))
        world->GetParticleDataParticle(Game_Round(v[0]), buffer, static_cast<uint32_t>(Game_Round(v[2])));
}
