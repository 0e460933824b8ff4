// The particle type builtins.
#include "Function/Function_GraphicsArgs.h"
#include "Function/Function_Particle.h"
#include "Particle/Particle_Main.h"

// Script entry points that make particle types and set their properties. The create builtin
// answers a number, and the other builtins take it as argument 0 to pick the type they act on.
// Values pass straight from args through a Graphic_ conversion to one ParticleType_ call, with no
// range check or stored state at this level. The argument count is not read, so args must hold
// every index used. Only the create and exists builtins write result; a setter gives the script no
// sign of whether it took effect.
void F_PartTypeCreate(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, ParticleType_Create());
}

void F_PartTypeDestroy(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ParticleType_Destroy(Graphic_Int(args, 0));
}

void F_PartTypeClear(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ParticleType_Clear(Graphic_Int(args, 0));
}

void F_PartTypeExists(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Gives 1 or 0, since the script side receives a real and not a bool.
    Function_SetReal(result, ParticleType_Exists(Graphic_Int(args, 0)) ? 1 : 0);
}

void F_PartTypeShape(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ParticleType_SetShape(Graphic_Int(args, 0), Graphic_Int(args, 1));
}

void F_PartTypeSprite(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Indices 2, 3 and 4 are three flags of the same kind, so a swapped pair would still compile;
    // their order must match the parameters of ParticleType_SetSprite.
    ParticleType_SetSprite(Graphic_Int(args, 0), Graphic_Int(args, 1), Graphic_Flag(args, 2), Graphic_Flag(args, 3),
                           Graphic_Flag(args, 4));
}

void F_PartTypeSize(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Four floats follow the type number, the same layout that the speed and direction builtins
    // use.
    ParticleType_SetSize(Graphic_Int(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                         Graphic_Float(args, 4));
}

void F_PartTypeScale(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ParticleType_SetScale(Graphic_Int(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2));
}

void F_PartTypeLife(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Both life values are read as integers, unlike the floats taken for size and speed.
    ParticleType_SetLife(Graphic_Int(args, 0), Graphic_Int(args, 1), Graphic_Int(args, 2));
}

void F_PartTypeStep(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Reads the same three integers as F_PartTypeDeath; only the function called decides which
    // setting of the type changes.
    ParticleType_SetStep(Graphic_Int(args, 0), Graphic_Int(args, 1), Graphic_Int(args, 2));
}

void F_PartTypeDeath(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ParticleType_SetDeath(Graphic_Int(args, 0), Graphic_Int(args, 1), Graphic_Int(args, 2));
}

void F_PartTypeSpeed(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ParticleType_SetSpeed(Graphic_Int(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                          Graphic_Float(args, 4));
}

void F_PartTypeDirection(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ParticleType_SetDirection(Graphic_Int(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2),
                              Graphic_Float(args, 3), Graphic_Float(args, 4));
}

void F_PartTypeOrientation(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Takes the four floats of the direction builtin plus a flag at index 5, so args needs six
    // entries here.
    ParticleType_SetOrientation(Graphic_Int(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2),
                                Graphic_Float(args, 3), Graphic_Float(args, 4), Graphic_Flag(args, 5));
}

void F_PartTypeGravity(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ParticleType_SetGravity(Graphic_Int(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2));
}

void F_PartTypeColorMix(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Has the same arguments as F_PartTypeColor2, a type and two colours; the setter called is
    // what makes them a mix.
    ParticleType_SetColourMix(Graphic_Int(args, 0), Graphic_Colour(args, 1), Graphic_Colour(args, 2));
}

void F_PartTypeColorRgb(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The six values are separate integers and not packed colours, so they go through Graphic_Int
    // and not Graphic_Colour.
    ParticleType_SetColourRGB(Graphic_Int(args, 0), Graphic_Int(args, 1), Graphic_Int(args, 2), Graphic_Int(args, 3),
                              Graphic_Int(args, 4), Graphic_Int(args, 5), Graphic_Int(args, 6));
}

void F_PartTypeColorHsv(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Shares the argument layout of F_PartTypeColorRgb. Nothing is converted to RGB here; the six
    // integers reach the setter as HSV values.
    ParticleType_SetColourHSV(Graphic_Int(args, 0), Graphic_Int(args, 1), Graphic_Int(args, 2), Graphic_Int(args, 3),
                              Graphic_Int(args, 4), Graphic_Int(args, 5), Graphic_Int(args, 6));
}

void F_PartTypeColor1(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ParticleType_SetColour1(Graphic_Int(args, 0), Graphic_Colour(args, 1));
}

void F_PartTypeColor2(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ParticleType_SetColour2(Graphic_Int(args, 0), Graphic_Colour(args, 1), Graphic_Colour(args, 2));
}

void F_PartTypeColor3(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The digit in the name is the number of colours read: three here, at indices 1 to 3, after
    // the type number at index 0.
    ParticleType_SetColour3(Graphic_Int(args, 0), Graphic_Colour(args, 1), Graphic_Colour(args, 2),
                            Graphic_Colour(args, 3));
}

void F_PartTypeAlpha1(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The alpha builtins follow the pattern of the numbered colour builtins, with one, two or
    // three floats in place of colours. No value is clamped here.
    ParticleType_SetAlpha1(Graphic_Int(args, 0), Graphic_Float(args, 1));
}

void F_PartTypeAlpha2(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ParticleType_SetAlpha2(Graphic_Int(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2));
}

void F_PartTypeAlpha3(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ParticleType_SetAlpha3(Graphic_Int(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2),
                           Graphic_Float(args, 3));
}

void F_PartTypeBlend(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Blending is passed on as a flag, so a type can be given one of two settings and not a choice
    // of blend modes.
    ParticleType_SetBlend(Graphic_Int(args, 0), Graphic_Flag(args, 1));
}
