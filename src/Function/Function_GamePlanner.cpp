// The step planners of the calling instance: straight steps and potential-field steps toward a
// goal, and the paths they build. The plain forms avoid solid instances (or all instances when
// asked); the _object forms avoid only the instances of one object or one instance.
#include "Code/Code_Error.h"
#include "Function/Function_Game.h"
#include "Motion/Motion_Planner.h"
#include "Path/Path_Main.h"
#include "Run/Run_Commands.h"

namespace {

// A missing path is reported (not fatal) and nothing is planned.
bool PathGiven(int32_t path)
{
    if (Path_Exists(path))
        return true;
    Error_ShowAction("Trying to assign to a non-existing path.", false);
    return false;
}

using Step = bool (*)(CGameInstance*, float, float, float, int32_t, bool);

// (x, y, step size, check all) or (x, y, step size, object).
void StepCall(ScriptValue* result, CGameInstance* self, int32_t argc, ScriptValue* args, Step step, bool byObject)
{
    double a[4];
    if (!Function_NumberArgs(argc, args, 4, a) || self == nullptr)
        return;
    const int32_t object = byObject ? Game_Round(a[3]) : TARGET_ALL;
    const bool checkAll = byObject ? true : Game_Flag(a[3]);
    Function_SetReal(result, step(self, Game_Float(a[0]), Game_Float(a[1]), Game_Float(a[2]), object, checkAll));
}

// (path, x, y, step size, check all) or (path, x, y, step size, object).
void LinearPathCall(ScriptValue* result, CGameInstance* self, int32_t argc, ScriptValue* args, bool byObject)
{
    double a[5];
    if (!Function_NumberArgs(argc, args, 5, a) || self == nullptr)
        return;
    const int32_t path = Game_Round(a[0]);
    if (!PathGiven(path))
        return;
    const int32_t object = byObject ? Game_Round(a[4]) : TARGET_ALL;
    const bool checkAll = byObject ? true : Game_Flag(a[4]);
    Function_SetReal(
        result, Motion_LinearPath(self, path, Game_Float(a[1]), Game_Float(a[2]), Game_Float(a[3]), object, checkAll));
}

// (path, x, y, step size, factor, check all) or (..., factor, object).
void PotentialPathCall(ScriptValue* result, CGameInstance* self, int32_t argc, ScriptValue* args, bool byObject)
{
    double a[6];
    if (!Function_NumberArgs(argc, args, 6, a) || self == nullptr)
        return;
    const int32_t path = Game_Round(a[0]);
    if (!PathGiven(path))
        return;
    const int32_t object = byObject ? Game_Round(a[5]) : TARGET_ALL;
    const bool checkAll = byObject ? true : Game_Flag(a[5]);
    Function_SetReal(result, Motion_PotentialPath(self, path, Game_Float(a[1]), Game_Float(a[2]), Game_Float(a[3]),
                                                  Game_Float(a[4]), object, checkAll));
}

}  // namespace

void F_MpLinearStep(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    StepCall(result, self, argc, args, Motion_LinearStep, false);
}

void F_MpLinearPath(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    LinearPathCall(result, self, argc, args, false);
}

void F_MpLinearStepObject(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    StepCall(result, self, argc, args, Motion_LinearStep, true);
}

void F_MpLinearPathObject(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    LinearPathCall(result, self, argc, args, true);
}

void F_MpPotentialSettings(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[4];
    if (Function_NumberArgs(argc, args, 4, a))
        Motion_PotentialSettings(Game_Float(a[0]), Game_Float(a[1]), Game_Float(a[2]), Game_Flag(a[3]));
}

void F_MpPotentialStep(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    StepCall(result, self, argc, args, Motion_PotentialStep, false);
}

void F_MpPotentialPath(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    PotentialPathCall(result, self, argc, args, false);
}

void F_MpPotentialStepObject(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    StepCall(result, self, argc, args, Motion_PotentialStep, true);
}

void F_MpPotentialPathObject(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    PotentialPathCall(result, self, argc, args, true);
}
