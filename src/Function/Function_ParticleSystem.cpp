// The particle system, particle and effect builtins.
#include "Function/Function_GraphicsArgs.h"
#include "Function/Function_Particle.h"
#include "Particle/Particle_Effect.h"
#include "Particle/Particle_Main.h"
#include "Graphics/Graphics_Interface.h"

// Script entry points for particle systems, the particles put into them and the effects. Each
// builtin reads its arguments from args by position, converts them with the Graphic_ helpers and
// makes a single call into the particle code, which holds the state. The number answered by the
// create builtin is what the other system builtins take as argument 0. The argument count is left
// unnamed and unread, so args must already hold every index a builtin uses. The create, exists and
// count builtins write result; the rest leave it as the caller set it.
void F_PartSystemCreate(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, ParticleSystem_Create());
}

void F_PartSystemDestroy(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ParticleSystem_Destroy(Graphic_Int(args, 0));
}

void F_PartSystemClear(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ParticleSystem_Clear(Graphic_Int(args, 0));
}

void F_PartSystemExists(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // A script result is stored as a real, so the bool is turned into 1 or 0 first.
    Function_SetReal(result, ParticleSystem_Exists(Graphic_Int(args, 0)) ? 1 : 0);
}

void F_PartSystemDrawOrder(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Argument 1 is read as a flag, so a script can choose between two orders only.
    ParticleSystem_SetDrawOrder(Graphic_Int(args, 0), Graphic_Flag(args, 1));
}

void F_PartSystemDepth(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ParticleSystem_SetDepth(Graphic_Int(args, 0), Graphic_Float(args, 1));
}

void F_PartSystemPosition(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ParticleSystem_SetPosition(Graphic_Int(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2));
}

void F_PartSystemAutomaticUpdate(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ParticleSystem_SetAutoUpdate(Graphic_Int(args, 0), Graphic_Flag(args, 1));
}

void F_PartSystemAutomaticDraw(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ParticleSystem_SetAutoDraw(Graphic_Int(args, 0), Graphic_Flag(args, 1));
}

void F_PartSystemUpdate(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The automatic update flag is not consulted here, so each script call asks for an update of
    // its own.
    ParticleSystem_Update(Graphic_Int(args, 0));
}

void F_PartSystemDrawit(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ParticleSystem_Draw(Graphic_Int(args, 0));
}

void F_PartParticlesCreate(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ParticleSystem_CreateParticles(Graphic_Int(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2),
                                   Graphic_Int(args, 3), Graphic_Int(args, 4));
}

void F_PartParticlesCreateColor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The colour sits at index 4 and moves the last integer to index 5; in F_PartParticlesCreate
    // that integer is at index 4.
    ParticleSystem_CreateParticlesColour(Graphic_Int(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2),
                                         Graphic_Int(args, 3), Graphic_Colour(args, 4), Graphic_Int(args, 5));
}

void F_PartParticlesClear(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ParticleSystem_ClearParticles(Graphic_Int(args, 0));
}

void F_PartParticlesCount(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Function_SetReal(result, ParticleSystem_ParticleCount(Graphic_Int(args, 0)));
}

void F_EffectCreateBelow(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The leading true is all that separates this call from F_EffectCreateAbove, so the argument
    // positions in the two must stay in step.
    Effect_Create(true, Graphic_Int(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Int(args, 3),
                  Graphic_Colour(args, 4));
}

void F_EffectCreateAbove(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Effect_Create(false, Graphic_Int(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Int(args, 3),
                  Graphic_Colour(args, 4));
}

void F_EffectClear(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    // No argument is read, so a script cannot limit the clearing to one effect.
    Effect_Clear();
}
