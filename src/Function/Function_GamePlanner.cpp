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

// What the last argument asks to avoid: the _object forms name an object or instance; the plain
// forms give the check-all flag, with every instance as the target.
struct Avoid {
    int32_t object;
    bool checkAll;
};

Avoid AvoidArg(double last, bool byObject)
{
    return byObject ? Avoid{Game_Round(last), true} : Avoid{TARGET_ALL, Game_Flag(last)};
}

using Step = bool (*)(CGameInstance*, float, float, float, int32_t, bool);

// (x, y, step size, check all) or (x, y, step size, object).
void StepCall(ScriptValue* result, CGameInstance* self, int32_t argc, ScriptValue* args, Step step, bool byObject)
{
    double a[4];
    if (!Function_NumberArgs(argc, args, 4, a) || self == nullptr)
        return;
    const Avoid avoid = AvoidArg(a[3], byObject);
    Function_SetReal(result,
                     step(self, Game_Float(a[0]), Game_Float(a[1]), Game_Float(a[2]), avoid.object, avoid.checkAll));
}

// (path, x, y, step size, check all or object); the potential forms have the factor before the
// last argument.
void PathCall(ScriptValue* result, CGameInstance* self, int32_t argc, ScriptValue* args, bool potential, bool byObject)
{
    double a[6];
    const int32_t count = potential ? 6 : 5;
    if (!Function_NumberArgs(argc, args, count, a) || self == nullptr)
        return;
    const int32_t path = Game_Round(a[0]);
    if (!PathGiven(path))
        return;
    const Avoid avoid = AvoidArg(a[count - 1], byObject);
    const float x = Game_Float(a[1]), y = Game_Float(a[2]), stepSize = Game_Float(a[3]);
    const bool found =
        potential ? Motion_PotentialPath(self, path, x, y, stepSize, Game_Float(a[4]), avoid.object, avoid.checkAll)
                  : Motion_LinearPath(self, path, x, y, stepSize, avoid.object, avoid.checkAll);
    Function_SetReal(result, found);
}

}  // namespace

void F_MpLinearStep(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    StepCall(result, self, argc, args, Motion_LinearStep, false);
}

void F_MpLinearPath(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    PathCall(result, self, argc, args, false, false);
}

void F_MpLinearStepObject(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    StepCall(result, self, argc, args, Motion_LinearStep, true);
}

void F_MpLinearPathObject(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    PathCall(result, self, argc, args, false, true);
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
    PathCall(result, self, argc, args, true, false);
}

void F_MpPotentialStepObject(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    StepCall(result, self, argc, args, Motion_PotentialStep, true);
}

void F_MpPotentialPathObject(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    PathCall(result, self, argc, args, true, true);
}
