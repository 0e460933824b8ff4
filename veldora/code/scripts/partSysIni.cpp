// The script partSysIni: the particle system of every effect and its 20 particle types, each kept
// in a global. Runs at every start of the game room, so it first frees what an earlier run made.
#include "Veldora_CallNamed.h"
#include "Veldora_Code.h"
#include "Veldora_ParticleTypes.h"

namespace {

// GameMaker draws lower depths later, so the effects appear over everything with a depth above
// -10000.
constexpr double kSystemDepth = -10000;
// Additive blending makes overlapping particles brighten each other.
constexpr double kAdditive = 1;

CValue Real(double value)
{
    return CValue(value);
}

// Works from the handles still held in the globals, so it must run before they are overwritten.
// Particle types last until they are destroyed; without this, each room start would leave another
// full set behind.
void FreeEarlierRun(CGameInstance* self, CGameInstance* other)
{
    const CValue system(Global(VGlobal::ps_spell));
    if (V_True(CallNamed("part_system_exists", self, other, {system}).Value()))
        CallNamed("part_system_destroy", self, other, {system});
    // Each type is tested by itself, so one that is already gone does not stop the rest from being
    // freed.
    for (const ParticleTypeRow& row : kParticleTypes) {
        const CValue type(Global(row.global));
        if (V_True(CallNamed("part_type_exists", self, other, {type}).Value()))
            CallNamed("part_type_destroy", self, other, {type});
    }
}

// The colour or alpha setter for `count` values (1 to 3), with the type first.
void SetStages(const NameRef& one, const NameRef& two, const NameRef& three, const CValue& type, int32_t count,
               const double (&values)[3], CGameInstance* self, CGameInstance* other)
{
    // Any other count makes no call and leaves the engine's default in place. With a count of 2,
    // the particle fades from values[0] to values[1] over its life and values[2] is ignored.
    if (count == 1)
        Call(one, self, other, {type, Real(values[0])});
    else if (count == 2)
        Call(two, self, other, {type, Real(values[0]), Real(values[1])});
    else if (count == 3)
        Call(three, self, other, {type, Real(values[0]), Real(values[1]), Real(values[2])});
}

void MakeType(const ParticleTypeRow& row, CGameInstance* self, CGameInstance* other)
{
    const CValue type = Call(VFunc::part_type_create, self, other);
    // This is the global that FreeEarlierRun reads at the next start.
    SetGlobal(row.global, type);
    Call(VFunc::part_type_sprite, self, other,
         {type, Real(row.sprite), Real(row.animate), Real(row.stretch), Real(row.randomFrame)});
    // Life is a range in steps; each particle draws its own length between the two numbers.
    Call(VFunc::part_type_life, self, other, {type, Real(row.life[0]), Real(row.life[1])});
    // Minimum, maximum, change per step and wiggle; direction and size follow the same pattern.
    // The flag separates a row that sets nothing from one that really wants zeros.
    if (row.hasSpeed)
        Call(VFunc::part_type_speed, self, other,
             {type, Real(row.speed[0]), Real(row.speed[1]), Real(row.speed[2]), Real(row.speed[3])});
    if (row.hasDirection)
        Call(VFunc::part_type_direction, self, other,
             {type, Real(row.direction[0]), Real(row.direction[1]), Real(row.direction[2]), Real(row.direction[3])});
    // The fifth number tells the engine whether the angle is relative to the particle's direction
    // of travel.
    if (row.hasOrientation)
        Call(VFunc::part_type_orientation, self, other,
             {type, Real(row.orientation[0]), Real(row.orientation[1]), Real(row.orientation[2]),
              Real(row.orientation[3]), Real(row.orientation[4])});
    // Skipping the call keeps the default size of 1, whereas passing zeros would make the
    // particles invisible.
    if (row.hasSize)
        Call(VFunc::part_type_size, self, other,
             {type, Real(row.size[0]), Real(row.size[1]), Real(row.size[2]), Real(row.size[3])});
    if (row.hasScale)
        Call(VFunc::part_type_scale, self, other, {type, Real(row.scale[0]), Real(row.scale[1])});
    SetStages(VFunc::part_type_color1, VFunc::part_type_color2, VFunc::part_type_color3, type, row.colourCount,
              row.colours, self, other);
    SetStages(VFunc::part_type_alpha1, VFunc::part_type_alpha2, VFunc::part_type_alpha3, type, row.alphaCount,
              row.alphas, self, other);
    Call(VFunc::part_type_blend, self, other, {type, Real(kAdditive)});
}

}  // namespace

ScriptValue* cvl_Script_partSysIni(CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t /*argc*/,
                                   ScriptValue** /*args*/)
{
    // Comes first because the calls below replace the handles it needs.
    FreeEarlierRun(self, other);
    const CValue system = Call(VFunc::part_system_create, self, other);
    SetGlobal(VGlobal::ps_spell, system);
    Call(VFunc::part_system_depth, self, other, {system, Real(kSystemDepth)});
    // Types do not belong to a system in GameMaker; the two meet only when particles are created.
    for (const ParticleTypeRow& row : kParticleTypes)
        MakeType(row, self, other);
    return result;
}
